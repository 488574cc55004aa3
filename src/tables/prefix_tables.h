#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/elements/element.h"

// Number of an SI or binary prefix: 0 to 9 below one, 10 for no prefix, 11 to 20
// above one, 21 to 28 binary.
using PrefixId = int32_t;

// A prefix factor is exact wherever a signed 64-bit integer carries it.
struct PrefixFactor {
    enum class Kind { Integer, Reciprocal, Floating };

    Kind kind;
    int64_t integer;  // the Integer value, or the denominator of the Rational 1/integer
    double floating;
};

constexpr PrefixFactor integerFactor(const int64_t& value) { return {PrefixFactor::Kind::Integer, value, 0.0}; }
constexpr PrefixFactor reciprocalFactor(const int64_t& denominator)
{
    return {PrefixFactor::Kind::Reciprocal, denominator, 0.0};
}
constexpr PrefixFactor floatingFactor(const double& value) { return {PrefixFactor::Kind::Floating, 0, value}; }

// One row per prefix. The upper-case name is the name code; its first four letters
// name the multiplying and dividing operators.
struct PrefixDefinition {
    const char* symbol;
    const char* name;
    const char* factorText;
    PrefixFactor factor;
};

// In the order of the prefix numbers, without 10.
inline constexpr std::array<PrefixDefinition, 28> prefixDefinitions{{
    {"y", "Yocto", "1.0E-24", floatingFactor(1e-24)},
    {"z", "Zepto", "1.0E-21", floatingFactor(1e-21)},
    {"a", "Atto", "1.0E-18", reciprocalFactor(INT64_C(1000000000000000000))},
    {"f", "Femto", "1.0E-15", reciprocalFactor(INT64_C(1000000000000000))},
    {"p", "Pico", "1.0E-12", reciprocalFactor(INT64_C(1000000000000))},
    {"n", "Nano", "1.0E-09", reciprocalFactor(INT64_C(1000000000))},
    {"u", "Micro", "1.0E-06", reciprocalFactor(INT64_C(1000000))},
    {"m", "Milli", "1.0E-03", reciprocalFactor(INT64_C(1000))},
    {"c", "Centi", "1.0E-02", reciprocalFactor(INT64_C(100))},
    {"d", "Deci", "1.0E-01", reciprocalFactor(INT64_C(10))},
    {"da", "Deca", "1.0E+01", integerFactor(INT64_C(10))},
    {"h", "Hecto", "1.0E+02", integerFactor(INT64_C(100))},
    {"k", "Kilo", "1.0E+03", integerFactor(INT64_C(1000))},
    {"M", "Mega", "1.0E+06", integerFactor(INT64_C(1000000))},
    {"G", "Giga", "1.0E+09", integerFactor(INT64_C(1000000000))},
    {"T", "Tera", "1.0E+12", integerFactor(INT64_C(1000000000000))},
    {"P", "Peta", "1.0E+15", integerFactor(INT64_C(1000000000000000))},
    {"E", "Exa", "1.0E+18", integerFactor(INT64_C(1000000000000000000))},
    {"Z", "Zetta", "1.0E+21", floatingFactor(1e21)},
    {"Y", "Yotta", "1.0E+24", floatingFactor(1e24)},
    {"Ki", "Kibi", "1024^1", integerFactor(INT64_C(1024))},
    {"Mi", "Mebi", "1024^2", integerFactor(INT64_C(1048576))},
    {"Gi", "Gibi", "1024^3", integerFactor(INT64_C(1073741824))},
    {"Ti", "Tebi", "1024^4", integerFactor(INT64_C(1099511627776))},
    {"Pi", "Pebi", "1024^5", integerFactor(INT64_C(1125899906842624))},
    {"Ei", "Exbi", "1024^6", integerFactor(INT64_C(1152921504606846976))},
    // The nearest doubles to these 15-digit decimals, not the exact powers of two.
    {"Zi", "Zebi", "1024^7", floatingFactor(1.18059162071741e21)},
    {"Yi", "Yobi", "1024^8", floatingFactor(1.20892581961463e24)},
}};

// "KILO" for "Kilo".
std::string prefixNameCode(const PrefixDefinition& prefix);

// "Kilo: 1.0E+03".
std::string prefixTitle(const PrefixDefinition& prefix);

// Factor element of each prefix symbol (case-sensitive: "m" and "M" differ).
extern const std::map<std::string, engine::ElementPtr> prefixValues;

// Title of each prefix name code; "ONE" (no prefix) has none.
extern const std::map<std::string, std::string> prefixTitles;
