#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "text/number_format.h"

namespace {

using Formatter = std::string (*)(const double&, const int32_t&);

struct ModeTexts {
    double value;
    const char* label;
    int32_t digits;
    const char* standard;
    const char* fixed;
    const char* scientific;
    const char* engineering;
};

// A mode whose text is null is not checked.
void expectModes(const std::vector<ModeTexts>& rows)
{
    const auto expectText = [](const Formatter format, const ModeTexts& row, const char* text) {
        if (text != nullptr) {
            EXPECT_EQ(format(row.value, row.digits), text);
        }
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " with " + std::to_string(row.digits) + " digits");
        expectText(formatStandard, row, row.standard);
        expectText(formatFixed, row, row.fixed);
        expectText(formatScientific, row, row.scientific);
        expectText(formatEngineering, row, row.engineering);
    }
}

struct OneText {
    Formatter format;
    const char* mode;
    double value;
    int32_t digits;
    const char* text;
};

void expectTexts(const std::vector<OneText>& rows)
{
    for (const auto& row : rows) {
        std::ostringstream label;
        label.precision(17);
        label << row.mode << " " << row.digits << " of " << row.value;
        EXPECT_EQ(row.format(row.value, row.digits), row.text) << label.str();
    }
}

}  // namespace

TEST(NumberFormat, FourModesWithNineDigits)
{
    expectModes({
        {1234.5678, "1234.5678", 9, "1234.5678", "1234.567800000", "1.23456780E+03", "1.23456780E+03"},
        {0.000123, "0.000123", 9, "0.000123", "0.000123000", "1.23000000E-04", "123.000000E-06"},
        {1e20, "1e20", 9, "1E+20", "1.00000000E+20", "1.00000000E+20", "100.000000E+18"},
        {-0.5, "-0.5", 9, "-0.5", "-0.500000000", "-5.00000000E-01", "-500.000000E-03"},
        {0.0, "0", 9, "0.", "0.000000000", "0.00000000E+00", "0.00000000E+00"},
        {100.0, "100", 9, "100.", "100.000000000", "1.00000000E+02", "100.000000E+00"},
        {12345.0, "12345", 9, "12345.", "12345.000000000", "1.23450000E+04", "12.3450000E+03"},
        {2.0 / 3.0, "2/3", 9, "0.666666667", "0.666666667", "6.66666667E-01", "666.666667E-03"},
    });
}

TEST(NumberFormat, FourModesWithThreeDigits)
{
    expectModes({
        {1234.5678, "1234.5678", 3, "1.23E+03", "1234.568", "1.23E+03", "1.23E+03"},
        {0.000123, "0.000123", 3, "0.000123", "0.000", "1.23E-04", "123E-06"},
        {12345.0, "12345", 3, "1.23E+04", "12345.000", "1.23E+04", "12.3E+03"},
        {1e20, "1e20", 3, "1E+20", "1.00E+20", "1.00E+20", "100E+18"},
    });
}

// With one or two Eng digits the mantissa is rounded at its last significant
// place and filled with zeros up to the point.
TEST(NumberFormat, FewDigits)
{
    expectTexts({
        {formatEngineering, "Eng", 1234.5678, 1, "1E+03"},
        {formatEngineering, "Eng", 1234.5678, 2, "1.2E+03"},
        {formatFixed, "Fix", 1234.5678, 0, "1235."},
        {formatStandard, "Std", 1234.5678, 1, "1E+03"},
        {formatEngineering, "Eng", 0.000123, 1, "100E-06"},
        {formatEngineering, "Eng", 0.000123, 2, "120E-06"},
        {formatFixed, "Fix", 0.000123, 0, "0."},
        {formatStandard, "Std", 0.000123, 1, "0.0001"},
        {formatEngineering, "Eng", 50.0, 1, "50E+00"},
        {formatEngineering, "Eng", 50.0, 2, "50E+00"},
        {formatFixed, "Fix", 50.0, 0, "50."},
        {formatStandard, "Std", 50.0, 1, "5E+01"},
        {formatEngineering, "Eng", 123.0, 1, "100E+00"},
        {formatEngineering, "Eng", 123.0, 2, "120E+00"},
        {formatFixed, "Fix", 123.0, 0, "123."},
        {formatStandard, "Std", 123.0, 1, "1E+02"},
        {formatEngineering, "Eng", 999.6, 1, "1E+03"},
        {formatEngineering, "Eng", 999.6, 2, "1.0E+03"},
        {formatFixed, "Fix", 999.6, 0, "1000."},
        {formatStandard, "Std", 999.6, 1, "1E+03"},
        {formatEngineering, "Eng", 0.0, 1, "0E+00"},
        {formatEngineering, "Eng", 0.0, 2, "0.0E+00"},
        {formatFixed, "Fix", 0.0, 0, "0"},
        {formatStandard, "Std", 0.0, 1, "0."},
        {formatEngineering, "Eng", 1e20, 1, "100E+18"},
        {formatEngineering, "Eng", 1e20, 2, "100E+18"},
        {formatFixed, "Fix", 1e20, 0, "PRECISION ERROR"},
        {formatStandard, "Std", 1e20, 1, "1E+20"},
    });
}

// Integer digits and decimals of Fix together make 15 at most; from 10^15 on
// the value turns to Sci with the same count.
TEST(NumberFormat, FixedKeepsFifteenDigits)
{
    expectTexts({
        {formatFixed, "Fix", 123456789012.345678, 9, "123456789012.346"},
        {formatFixed, "Fix", -123456789012.345678, 9, "-123456789012.346"},
        {formatFixed, "Fix", 99999999999999.0, 9, "99999999999999.0"},
        {formatFixed, "Fix", 999999999999999.0, 9, "999999999999999."},
        {formatFixed, "Fix", 1e15, 9, "1.00000000E+15"},
        {formatFixed, "Fix", -1e15, 2, "-1.0E+15"},
        {formatFixed, "Fix", 1e15, 0, "PRECISION ERROR"},
        {formatFixed, "Fix", 1e-20, 3, "0.000"},
        {formatFixed, "Fix", 1e-20, 0, "0."},
        {formatFixed, "Fix", -0.0, 2, "-0.00"},
        {formatFixed, "Fix", -0.0, 0, "-0"},
    });
}

// Ten-ness reached by rounding carries into the exponent; exponents of three
// digits are not cut, negative zero keeps its sign.
TEST(NumberFormat, ScientificRoundingAndExponents)
{
    expectTexts({
        {formatScientific, "Sci", 9.99999, 3, "1.00E+01"},
        {formatScientific, "Sci", 0.0999999, 3, "1.00E-01"},
        {formatEngineering, "Eng", 99999.9, 3, "100E+03"},
        {formatEngineering, "Eng", 999999.0, 4, "1.000E+06"},
        {formatScientific, "Sci", 1e100, 2, "1.0E+100"},
        {formatScientific, "Sci", 1.5e-300, 2, "1.5E-300"},
        {formatScientific, "Sci", std::numeric_limits<double>::max(), 3, "1.80E+308"},
        {formatEngineering, "Eng", std::numeric_limits<double>::max(), 3, "180E+306"},
        {formatScientific, "Sci", -0.0, 3, "-0.00E+00"},
        {formatScientific, "Sci", 1.0, 1, "1E+00"},
        {formatScientific, "Sci", 1.0, 15, "1.00000000000000E+00"},
        {formatEngineering, "Eng", 1e-5, 3, "10.0E-06"},
        {formatEngineering, "Eng", -12345.0, 1, "-10E+03"},
    });
}

// The mantissa digits are those of the double's exact decimal value rounded to
// the count, halves away from zero; the texts below were worked out with exact
// decimal arithmetic. Whole numbers and short decimals must not lose a unit in
// the last place (4 is not 3.99999999999999), a double just above a half
// rounds up and one just below rounds down, a double that is exactly a half
// rounds away from zero, and a carry raises the exponent.
TEST(NumberFormat, MantissasRoundTheExactValue)
{
    // Std, and Fix below 10^15, are the library's own conversions and are not
    // checked here; from 10^15 on Fix shows the Sci text.
    const char* const unchecked = nullptr;
    expectModes({
        {4.0, "4", 15, unchecked, unchecked, "4.00000000000000E+00", "4.00000000000000E+00"},
        {40.0, "40", 15, unchecked, unchecked, "4.00000000000000E+01", "40.0000000000000E+00"},
        {75792.0, "75792", 15, unchecked, unchecked, "7.57920000000000E+04", "75.7920000000000E+03"},
        {123456789012345.0, "123456789012345", 15, unchecked, unchecked, "1.23456789012345E+14",
         "123.456789012345E+12"},
        {999999999999999.0, "999999999999999", 15, unchecked, unchecked, "9.99999999999999E+14",
         "999.999999999999E+12"},
        {9007199254740992.0, "2^53", 15, unchecked, "9.00719925474099E+15", "9.00719925474099E+15",
         "9.00719925474099E+15"},
        {1e23, "1e23, whose double lies below it", 15, unchecked, "1.00000000000000E+23", "1.00000000000000E+23",
         "100.000000000000E+21"},
        {std::numeric_limits<double>::max(), "the largest double", 15, unchecked, "1.79769313486232E+308",
         "1.79769313486232E+308", "179.769313486232E+306"},
        // Just above the half: 8.14395000000000024..., 0.0728550000000000030...
        {8.14395, "8.14395", 5, unchecked, unchecked, "8.1440E+00", "8.1440E+00"},
        {0.072855, "0.072855", 4, unchecked, unchecked, "7.286E-02", "72.86E-03"},
        {0.45, "0.45", 1, unchecked, unchecked, "5E-01", "500E-03"},
        {0.99995, "0.99995", 4, unchecked, unchecked, "1.000E+00", "1.000E+00"},
        {999.9995, "999.9995", 6, unchecked, unchecked, "1.00000E+03", "1.00000E+03"},
        // Just below the half: 0.149999999999999994..., 9.99949999999999938...
        {0.15, "0.15", 1, unchecked, unchecked, "1E-01", "100E-03"},
        {2.675, "2.675", 3, unchecked, unchecked, "2.67E+00", "2.67E+00"},
        {9.9995, "9.9995", 4, unchecked, unchecked, "9.999E+00", "9.999E+00"},
        {99999.95, "99999.95", 6, unchecked, unchecked, "9.99999E+04", "99.9999E+03"},
        {7.95e23, "7.95e23", 2, unchecked, "7.9E+23", "7.9E+23", "790E+21"},
        // Exactly a half
        {0.125, "0.125", 2, unchecked, unchecked, "1.3E-01", "130E-03"},
        {-0.125, "-0.125", 2, unchecked, unchecked, "-1.3E-01", "-130E-03"},
        {2.5, "2.5", 1, unchecked, unchecked, "3E+00", "3E+00"},
        {0.4375, "0.4375", 3, unchecked, unchecked, "4.38E-01", "438E-03"},
        {999999999999998.5, "999999999999998.5", 15, unchecked, unchecked, "9.99999999999999E+14",
         "999.999999999999E+12"},
        {999999999999999.5, "999999999999999.5", 15, unchecked, unchecked, "1.00000000000000E+15",
         "1.00000000000000E+15"},
    });
}

// The smallest doubles keep their digits.
TEST(NumberFormat, SubnormalValuesKeepTheirDigits)
{
    expectTexts({
        {formatScientific, "Sci", 1e-310, 9, "1.00000000E-310"},
        {formatScientific, "Sci", std::numeric_limits<double>::denorm_min(), 9, "4.94065646E-324"},
        {formatEngineering, "Eng", std::numeric_limits<double>::denorm_min(), 3, "4.94E-324"},
        {formatEngineering, "Eng", -2.5e-320, 4, "-25.00E-321"},
        {formatFixed, "Fix", 1e-310, 2, "0.00"},
    });
}

TEST(NumberFormat, CountsBelowTheMinimum)
{
    for (const int32_t digits : {0, -1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(formatStandard(1.5, digits), "PRECISION ERROR");
        EXPECT_EQ(formatScientific(1.5, digits), "PRECISION ERROR");
        EXPECT_EQ(formatEngineering(1.5, digits), "PRECISION ERROR");
    }
    EXPECT_EQ(formatFixed(1.5, -1), "PRECISION ERROR");
    EXPECT_EQ(formatFixed(1.5, 0), "2.");
}

// Negative powers are products of squared 0.1, not quotients: 10^-3 is
// 0.1 * 0.01, which lies one unit above the double nearest 0.001.
TEST(NumberFormat, PowerOfTenBySquaring)
{
    EXPECT_EQ(powerOfTen(0), 1.0);
    EXPECT_EQ(powerOfTen(1), 10.0);
    EXPECT_EQ(powerOfTen(5), 100000.0);
    EXPECT_EQ(powerOfTen(22), 1e22);
    EXPECT_EQ(powerOfTen(-1), 0.1);
    EXPECT_EQ(powerOfTen(-2), 0.1 * 0.1);
    EXPECT_EQ(powerOfTen(-3), 0.1 * (0.1 * 0.1));
    EXPECT_NE(powerOfTen(-3), 0.001);
    EXPECT_EQ(powerOfTen(400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(powerOfTen(-400), 0.0);
    EXPECT_EQ(powerOfTen(std::numeric_limits<int32_t>::min()), 0.0);
}

TEST(NumberFormat, TerminatingDecimals)
{
    for (const int64_t q : {1, 2, 4, 5, 8, 10, 16, 20, 25, 40, 125, 1000})
        EXPECT_TRUE(hasTerminatingDecimal(RationalValue(1, q))) << q;
    for (const int64_t q : {3, 6, 7, 12, 15}) EXPECT_FALSE(hasTerminatingDecimal(RationalValue(1, q))) << q;
    // The "not a number" 0/0 ends too, and answers false.
    EXPECT_FALSE(hasTerminatingDecimal(RationalValue(0, 0)));
}

TEST(NumberFormat, RationalStreamOutput)
{
    const auto text = [](const RationalValue& r) {
        std::ostringstream out;
        out << r;
        return out.str();
    };
    EXPECT_EQ(text(RationalValue(-7, 2)), "-7/2");
    EXPECT_EQ(text(RationalValue(5, 1)), "5");
    EXPECT_EQ(text(RationalValue(1, 0)), "ERROR");
    EXPECT_EQ(text(RationalValue(INT64_C(-9223372036854775807) - 1, 3)), "-9223372036854775808/3");
}
