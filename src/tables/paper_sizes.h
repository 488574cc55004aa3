#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "tables/lazy_table.h"
#include "tables/table_literal.h"

// Lower-case paper-size keyword to its exact length (mm or inch) and description.
extern const tables::LazyTable<std::string, DescribedElement> paperSizes;

// Every keyword of paperSizes, read without building the table.
std::span<const std::string_view> paperSizeKeywords();
// How many entries paperSizes holds, counted without building it.
std::size_t paperSizeCount();
