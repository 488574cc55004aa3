#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/processor/transcendental_test_support.h"

// The real functions against correctly rounded values from a 200-bit reference
// (tools/accuracy --emit-reference): ordinary operands, large angles, operands
// near zeros and poles, and those that the plain formulas got plainly wrong.
// Each part is to be within 2 units in the last place, and a value that is
// exactly zero is to be exactly zero.

using namespace tarvik_test;

namespace {

ElementPtr F(double v) { return floating(v); }
ElementPtr I(int64_t v) { return integer(v); }
ElementPtr R(int64_t n, int64_t d) { return rational(n, d); }

ReferenceValue reference(const char* label, Call call, std::vector<double> parts)
{
    return {label, std::move(call), std::move(parts)};
}

#define U(operation, x, ...) reference(#operation " " #x, unary(&GeneralProcessor::operation, x), {__VA_ARGS__})
#define B(operation, x, y, ...) \
    reference(#operation " " #x ", " #y, binary(&GeneralProcessor::operation, x, y), {__VA_ARGS__})

const std::vector<ReferenceValue>& referenceValues()
{
    static const std::vector<ReferenceValue> values = {
#include "engine/processor/accuracy_reference_values.inc"
    };
    return values;
}

#undef U
#undef B

}  // namespace

TEST(AccuracyReference, EveryPartIsWithinTwoUnitsInTheLastPlace) { expectReferenceValues(referenceValues()); }
