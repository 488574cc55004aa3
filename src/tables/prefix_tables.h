#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/elements/element.h"
#include "tables/lazy_table.h"
#include "tables/table_literal.h"

// Number of an SI or binary prefix: 0 to 9 below one, 10 for no prefix, 11 to 20
// above one, 21 to 28 binary.
using PrefixId = int32_t;

// One row per prefix. The upper-case name is the name code; the code stem names
// the multiplying and dividing operators.
struct PrefixDefinition {
    const char* symbol;
    const char* name;
    const char* codeStem;
    const char* factorText;
    tables::ElementLiteral factor;
};

// In the order of the prefix numbers, without 10.
inline constexpr std::array<PrefixDefinition, 28> prefixDefinitions{{
#define PREFIX_ROW(Name, CodeStem, symbol, word, factorText, factor) {symbol, #Name, #CodeStem, factorText, factor},
#include "tables/prefix_definitions.def"
#undef PREFIX_ROW
}};

// "KILO" for "Kilo".
std::string prefixNameCode(const PrefixDefinition& prefix);

// "Kilo: 1.0E+03".
std::string prefixTitle(const PrefixDefinition& prefix);

// Factor element of each prefix symbol (case-sensitive: "m" and "M" differ).
extern const tables::LazyTable<std::string, engine::ElementPtr> prefixValues;

// Title of each prefix name code; "ONE" (no prefix) has none.
extern const tables::LazyTable<std::string, std::string> prefixTitles;
