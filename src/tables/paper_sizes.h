#pragma once

#include <map>
#include <string>

#include "tables/table_literal.h"

// Lower-case paper-size keyword to its exact length (mm or inch) and description.
extern const std::map<std::string, DescribedElement> paperSizes;
