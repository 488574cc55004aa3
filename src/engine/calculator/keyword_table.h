#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "engine/operators/stack_operator.h"

namespace engine {

// A keyword of the calculator and the factory of its operator class.
struct KeywordEntry {
    std::string_view keyword;
    std::shared_ptr<StackOperator> (*makeOperator)();
    // Whether its operator only takes entries away (ONLY_REMOVES in the catalogue).
    bool onlyRemovesEntries;
};

// A family of related keywords under its name, as the word reference groups them.
struct KeywordFamily {
    std::string_view name;
    std::span<const KeywordEntry> entries;
};

// How many keywords the table holds, known to the compiler.
inline constexpr std::size_t keywordTableSize = 315;

// Every keyword of the calculator, made from the rows of the operator
// catalogue in their order: family by family, each class's keywords together.
extern const std::span<const KeywordEntry> keywordTable;

// The same keywords, family by family.
extern const std::span<const KeywordFamily> keywordFamilies;

// The entry of a keyword of the table, or null.
const KeywordEntry* findKeywordEntry(std::string_view keyword);

}  // namespace engine
