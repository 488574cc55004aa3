/*
 * Checks prefixValues, which maps a prefix symbol to a factor element, and prefixTitles, which
 * maps an upper-case name to a title. Each factor must have the listed type, and then the exact
 * value: an Integer's value, a Rational's numerator and denominator, or a Floating's full bit
 * pattern. Powers of ten from 10^-18 to 10^-1 are Rational 1/10^n, and those from 10 to 10^18 are
 * Integer, as are 1024^1 to 1024^6. Factors out of int64 range are Floating: 10^±21, 10^±24, and
 * 1024^7 = 2^70 and 1024^8 = 2^80.
 */
#include "tables/prefix_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::as;
using engine::ElementType;

// Fields that a case does not use stay 0.
struct ExpectedFactor {
    const char* symbol;
    int32_t type;
    int64_t numerator;    // Integer value or Rational numerator
    int64_t denominator;  // Rational denominator
    uint64_t bits;        // bit pattern of a Floating
};

TEST(PrefixTables, FactorsHaveExactTypesAndValues)
{
    // Twenty-eight symbols: twenty decimal prefixes and eight binary ones.
    const std::vector<ExpectedFactor> cases = {
        {"y", ElementType::Floating, 0, 0, UINT64_C(0x3af357c299a88ea7)},
        {"z", ElementType::Floating, 0, 0, UINT64_C(0x3b92e3b40a0e9b4f)},
        {"a", ElementType::Rational, 1, INT64_C(1000000000000000000), 0},
        {"f", ElementType::Rational, 1, INT64_C(1000000000000000), 0},
        {"p", ElementType::Rational, 1, INT64_C(1000000000000), 0},
        {"n", ElementType::Rational, 1, INT64_C(1000000000), 0},
        {"u", ElementType::Rational, 1, INT64_C(1000000), 0},
        {"m", ElementType::Rational, 1, INT64_C(1000), 0},
        {"c", ElementType::Rational, 1, INT64_C(100), 0},
        {"d", ElementType::Rational, 1, INT64_C(10), 0},
        {"da", ElementType::Integer, INT64_C(10), 0, 0},
        {"h", ElementType::Integer, INT64_C(100), 0, 0},
        {"k", ElementType::Integer, INT64_C(1000), 0, 0},
        {"M", ElementType::Integer, INT64_C(1000000), 0, 0},
        {"G", ElementType::Integer, INT64_C(1000000000), 0, 0},
        {"T", ElementType::Integer, INT64_C(1000000000000), 0, 0},
        {"P", ElementType::Integer, INT64_C(1000000000000000), 0, 0},
        {"E", ElementType::Integer, INT64_C(1000000000000000000), 0, 0},
        {"Z", ElementType::Floating, 0, 0, UINT64_C(0x444b1ae4d6e2ef50)},
        {"Y", ElementType::Floating, 0, 0, UINT64_C(0x44ea784379d99db4)},
        {"Ki", ElementType::Integer, INT64_C(1024), 0, 0},
        {"Mi", ElementType::Integer, INT64_C(1048576), 0, 0},
        {"Gi", ElementType::Integer, INT64_C(1073741824), 0, 0},
        {"Ti", ElementType::Integer, INT64_C(1099511627776), 0, 0},
        {"Pi", ElementType::Integer, INT64_C(1125899906842624), 0, 0},
        {"Ei", ElementType::Integer, INT64_C(1152921504606846976), 0, 0},
        {"Zi", ElementType::Floating, 0, 0, UINT64_C(0x444ffffffffffff6)},
        {"Yi", ElementType::Floating, 0, 0, UINT64_C(0x44f0000000000003)},
    };
    // Equal sizes, plus every listed symbol being found, mean prefixValues holds no extra symbol.
    EXPECT_EQ(prefixValues.size(), cases.size());
    for (const ExpectedFactor& expected : cases) {
        SCOPED_TRACE(expected.symbol);
        const auto found = prefixValues.find(expected.symbol);
        ASSERT_NE(found, prefixValues.end());
        const engine::ElementPtr& factor = found->second;
        // Rejects a null factor before type() is called on it.
        ASSERT_TRUE(factor);
        ASSERT_EQ(factor->type(), expected.type);
        if (expected.type == ElementType::Integer) {
            EXPECT_EQ(as<engine::Integer>(factor).getValue(), expected.numerator);
        } else if (expected.type == ElementType::Rational) {
            EXPECT_EQ(as<engine::Rational>(factor).getValue().getNumerator(), expected.numerator);
            EXPECT_EQ(as<engine::Rational>(factor).getValue().getDenominator(), expected.denominator);
        } else {
            // Compares all 64 bits, so the factor must be exactly the listed double, not merely
            // close to it.
            EXPECT_EQ(std::bit_cast<uint64_t>(as<engine::Floating>(factor).getValue()), expected.bits);
        }
    }
}

TEST(PrefixTables, BinaryFloatingFactorsAreTheDecimalsNotThePowersOfTwo)
{
    const double zebi = as<engine::Floating>(prefixValues.at("Zi")).getValue();
    const double yobi = as<engine::Floating>(prefixValues.at("Yi")).getValue();
    // 0x1p70 is 2^70 = 1024^7 and 0x1p80 is 2^80 = 1024^8. The stored Zi lies below the first and
    // Yi lies above the second, so neither is the exact power of two.
    EXPECT_LT(zebi, 0x1p70);
    EXPECT_GT(yobi, 0x1p80);
}

TEST(PrefixTables, SymbolsAreCaseSensitive)
{
    // Kilo is "k" and kibi is "Ki", so neither "K" nor "ki" matches, and neither does "DA" for
    // deca.
    EXPECT_EQ(prefixValues.count("K"), 0u);
    EXPECT_EQ(prefixValues.count("ki"), 0u);
    EXPECT_EQ(prefixValues.count("DA"), 0u);
    // The two symbols differ only in case: "m" is milli, the Rational 1/1000, and "M" is mega, the
    // Integer 1000000.
    EXPECT_EQ(prefixValues.at("m")->type(), ElementType::Rational);
    EXPECT_EQ(prefixValues.at("M")->type(), ElementType::Integer);
}

TEST(PrefixTables, TitlesAreExact)
{
    // Decimal titles are written as 1.0E followed by a signed two-digit exponent, and binary
    // titles as 1024^n.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"YOCTO", "Yocto: 1.0E-24"}, {"ZEPTO", "Zepto: 1.0E-21"}, {"ATTO", "Atto: 1.0E-18"},
        {"FEMTO", "Femto: 1.0E-15"}, {"PICO", "Pico: 1.0E-12"},   {"NANO", "Nano: 1.0E-09"},
        {"MICRO", "Micro: 1.0E-06"}, {"MILLI", "Milli: 1.0E-03"}, {"CENTI", "Centi: 1.0E-02"},
        {"DECI", "Deci: 1.0E-01"},   {"DECA", "Deca: 1.0E+01"},   {"HECTO", "Hecto: 1.0E+02"},
        {"KILO", "Kilo: 1.0E+03"},   {"MEGA", "Mega: 1.0E+06"},   {"GIGA", "Giga: 1.0E+09"},
        {"TERA", "Tera: 1.0E+12"},   {"PETA", "Peta: 1.0E+15"},   {"EXA", "Exa: 1.0E+18"},
        {"ZETTA", "Zetta: 1.0E+21"}, {"YOTTA", "Yotta: 1.0E+24"}, {"KIBI", "Kibi: 1024^1"},
        {"MEBI", "Mebi: 1024^2"},    {"GIBI", "Gibi: 1024^3"},    {"TEBI", "Tebi: 1024^4"},
        {"PEBI", "Pebi: 1024^5"},    {"EXBI", "Exbi: 1024^6"},    {"ZEBI", "Zebi: 1024^7"},
        {"YOBI", "Yobi: 1024^8"},
    };
    EXPECT_EQ(prefixTitles.size(), expected.size());
    for (const auto& [code, title] : expected) {
        const auto found = prefixTitles.find(code);
        ASSERT_NE(found, prefixTitles.end()) << code;
        EXPECT_EQ(found->second, title) << code;
    }
    // There is no entry for the factor one.
    EXPECT_EQ(prefixTitles.count("ONE"), 0u);
}

}  // namespace
