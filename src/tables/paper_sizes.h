#pragma once

#include <string>

#include "tables/lazy_table.h"
#include "tables/table_literal.h"

// Lower-case paper-size keyword to its exact length (mm or inch) and description.
extern const tables::LazyTable<std::string, DescribedElement> paperSizes;
