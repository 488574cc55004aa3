#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/elements/element.h"
#include "tables/table_literal.h"

// Number of an SI or binary prefix: 0 to 9 below one, 10 for no prefix, 11 to 20
// above one, 21 to 28 binary.
using PrefixId = int32_t;

// One row per prefix. The upper-case name is the name code; its first four letters
// name the multiplying and dividing operators.
struct PrefixDefinition {
    const char* symbol;
    const char* name;
    const char* factorText;
    tables::ElementLiteral factor;  // exact wherever a signed 64-bit integer carries it
};

// In the order of the prefix numbers, without 10.
inline constexpr std::array<PrefixDefinition, 28> prefixDefinitions{{
    {"y", "Yocto", "1.0E-24", tables::floating(1e-24)},
    {"z", "Zepto", "1.0E-21", tables::floating(1e-21)},
    {"a", "Atto", "1.0E-18", tables::exact(1, INT64_C(1000000000000000000))},
    {"f", "Femto", "1.0E-15", tables::exact(1, INT64_C(1000000000000000))},
    {"p", "Pico", "1.0E-12", tables::exact(1, INT64_C(1000000000000))},
    {"n", "Nano", "1.0E-09", tables::exact(1, INT64_C(1000000000))},
    {"u", "Micro", "1.0E-06", tables::exact(1, INT64_C(1000000))},
    {"m", "Milli", "1.0E-03", tables::exact(1, INT64_C(1000))},
    {"c", "Centi", "1.0E-02", tables::exact(1, INT64_C(100))},
    {"d", "Deci", "1.0E-01", tables::exact(1, INT64_C(10))},
    {"da", "Deca", "1.0E+01", tables::exact(INT64_C(10))},
    {"h", "Hecto", "1.0E+02", tables::exact(INT64_C(100))},
    {"k", "Kilo", "1.0E+03", tables::exact(INT64_C(1000))},
    {"M", "Mega", "1.0E+06", tables::exact(INT64_C(1000000))},
    {"G", "Giga", "1.0E+09", tables::exact(INT64_C(1000000000))},
    {"T", "Tera", "1.0E+12", tables::exact(INT64_C(1000000000000))},
    {"P", "Peta", "1.0E+15", tables::exact(INT64_C(1000000000000000))},
    {"E", "Exa", "1.0E+18", tables::exact(INT64_C(1000000000000000000))},
    {"Z", "Zetta", "1.0E+21", tables::floating(1e21)},
    {"Y", "Yotta", "1.0E+24", tables::floating(1e24)},
    {"Ki", "Kibi", "1024^1", tables::exact(INT64_C(1024))},
    {"Mi", "Mebi", "1024^2", tables::exact(INT64_C(1048576))},
    {"Gi", "Gibi", "1024^3", tables::exact(INT64_C(1073741824))},
    {"Ti", "Tebi", "1024^4", tables::exact(INT64_C(1099511627776))},
    {"Pi", "Pebi", "1024^5", tables::exact(INT64_C(1125899906842624))},
    {"Ei", "Exbi", "1024^6", tables::exact(INT64_C(1152921504606846976))},
    // The nearest doubles to these 15-digit decimals, not the exact powers of two.
    {"Zi", "Zebi", "1024^7", tables::floating(1.18059162071741e21)},
    {"Yi", "Yobi", "1024^8", tables::floating(1.20892581961463e24)},
}};

// "KILO" for "Kilo".
std::string prefixNameCode(const PrefixDefinition& prefix);

// "Kilo: 1.0E+03".
std::string prefixTitle(const PrefixDefinition& prefix);

// Factor element of each prefix symbol (case-sensitive: "m" and "M" differ).
extern const std::map<std::string, engine::ElementPtr> prefixValues;

// Title of each prefix name code; "ONE" (no prefix) has none.
extern const std::map<std::string, std::string> prefixTitles;
