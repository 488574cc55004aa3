#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/lazy_table.h"
#include "tables/table_literal.h"

// Keyword (lower case) to constant ID; several keywords may name one ID.
extern const tables::LazyTable<std::string, int32_t> constantIds;

// Constant ID (group * 0x100 + ordinal) to its value and description.
extern const tables::LazyTable<int32_t, DescribedElement> constants;

// Every keyword of constantIds, read without building the table: enough for
// a quick test of whether a word can name a constant.
std::span<const std::string_view> constantKeywords();
// How many entries constants holds, counted without building it.
std::size_t constantCount();
