#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/elements/element.h"
#include "tables/lazy_table.h"

// A unit relative to the base unit of its dimension: v in this unit is
// (v - offset) * factor in the base unit. The member order makes the
// destructor release offset, then factor, then name.
struct UnitRecord {
    std::string name;
    uint32_t dimension;
    engine::ElementPtr factor;
    engine::ElementPtr offset;
};

// Both tables are built on their first reading: most runs convert nothing.

// Unit ID (dimension code in the bits above the low 8, ordinal from 1) to its record.
const tables::LazyTable<uint32_t, UnitRecord>& units();

// Lower-case unit symbol to unit ID.
const tables::LazyTable<std::string, int32_t>& unitIds();
// How many entries units() holds, counted without building it.
std::size_t unitCount();

// The display name of a unit, or "UNKNOWN" for an ID without a record.
const std::string& unitName(const uint32_t& unit);

// Converts value from one unit to another of the same dimension. Returns true
// on failure (different dimensions, unknown unit, failed arithmetic) and then
// leaves result as it was. Overflow flags never reach the global processor.
bool convertUnit(engine::ElementPtr& result, const engine::ElementPtr& value, const uint32_t& fromUnit,
                 const uint32_t& toUnit);
