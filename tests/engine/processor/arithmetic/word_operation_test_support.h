#pragma once

// Helpers for the tests of the two-operand word operations (arithmetic and
// bitwise logic), which share the pairing rule.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/processor_test_support.h"

namespace tarvik_test {

using WordOperation = engine::ElementPtr (engine::GeneralProcessor::*)(const engine::ElementPtr&,
                                                                       const engine::ElementPtr&);

struct NamedOperation {
    const char* name;
    WordOperation operation;
};

inline const NamedOperation& findOperation(const std::vector<NamedOperation>& table, const char* name)
{
    for (const auto& named : table)
        if (std::string(named.name) == name) return named;
    throw std::invalid_argument(name);
}

inline std::string contextOf(const char* name) { return std::string("engine::GeneralProcessor::") + name; }

// Runs one operation on a fresh processor and checks that it built a new
// element equal to the expected one without raising a flag.
inline void expectNewResult(const NamedOperation& op, const engine::ElementPtr& a, const engine::ElementPtr& b,
                            const engine::ElementPtr& expected)
{
    SCOPED_TRACE(std::string(op.name) + "(" + describe(a) + ", " + describe(b) + ")");
    engine::GeneralProcessor p;
    const engine::ElementPtr result = (p.*op.operation)(a, b);
    EXPECT_EQ(describe(result), describe(expected));
    EXPECT_NE(result, a);
    EXPECT_NE(result, b);
    EXPECT_EQ(p.getFlags(), 0);
}

// Result width of every pair of word widths, indexed by 8, 16, 32, 64 in order.
using WidthTable = int[4][4];
inline constexpr int kWordWidths[4] = {8, 16, 32, 64};
inline constexpr WidthTable kWiderWidth = {{8, 16, 32, 64}, {16, 16, 32, 64}, {32, 32, 32, 64}, {64, 64, 64, 64}};
inline constexpr WidthTable kNarrowerWidth = {{8, 8, 8, 8}, {8, 16, 16, 16}, {8, 16, 32, 32}, {8, 16, 32, 64}};

inline void expectResultWidths(const NamedOperation& op, const WidthTable& expected)
{
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            SCOPED_TRACE(std::string(op.name) + " " + std::to_string(kWordWidths[i]) + " with " +
                         std::to_string(kWordWidths[j]));
            engine::GeneralProcessor p;
            const engine::ElementPtr result = (p.*op.operation)(engine::makeBinaryWord(kWordWidths[i], 0x5A),
                                                                engine::makeBinaryWord(kWordWidths[j], 0x3C));
            EXPECT_EQ(result->type(), engine::makeBinaryWord(expected[i][j], 0)->type());
        }
    }
}

}  // namespace tarvik_test
