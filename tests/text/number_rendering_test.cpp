/*
 * Checks the text the string engine gives Integer, Floating and Rational elements under the
 * floating display modes and the rational settings. Most cases go through expectTexts, which draws
 * each case on a fresh engine. The last two tests call the engine directly. One calls
 * floatingToString on non-finite values. The other stores an out-of-range floating mode and
 * expects elementToString to throw a TechnicalError for every numeric kind.
 */
#include <gtest/gtest.h>

#include <limits>

#include "text/rendering_test_support.h"

using namespace tarvik_test;

TEST(NumberRendering, IntegersAndFloatings)
{
    // Integers follow the floating digits too. In Sci 3, 12345 keeps three significant digits,
    // 1.23, with exponent 4. In Eng 4 the largest Integer keeps 9.223 with exponent 18, a multiple
    // of three. In Std the Integer extremes come out in full, 19 digits, rather than rounded to
    // the default nine.
    expectTexts({
        {"Integer 42", integer(42), "42"},
        {"Integer -7 in Fix 2", integer(-7), "-7.00", floatingMode(FloatingMode::Fix, 2)},
        {"Integer 12345 in Sci 3", integer(12345), "1.23E+04", floatingMode(FloatingMode::Sci, 3)},
        {"largest Integer in Std, digit by digit", integer(kInt64Max), "9223372036854775807"},
        {"smallest Integer in Std", integer(kInt64Min), "-9223372036854775808"},
        {"largest Integer in Eng 4", integer(kInt64Max), "9.223E+18", floatingMode(FloatingMode::Eng, 4)},
        {"Floating 42.0", floating(42.0), "42."},
        {"Floating -0.0", floating(-0.0), "-0."},
        {"Floating 2.5 in Eng 3", floating(2.5), "2.50E+00", floatingMode(FloatingMode::Eng, 3)},
        {"Floating 1e20 in Fix 0", floating(1e20), "PRECISION ERROR", floatingMode(FloatingMode::Fix, 0)},
    });
}

TEST(NumberRendering, Rationals)
{
    const Configure fractions = rationals(RationalDisplay::ForceFractional);
    const Configure mixed = rationals(RationalDisplay::ForceFractional, FractionStyle::Mixed);
    // With default settings 1/3 is a nine-digit decimal. AutoDecimal gives a decimal only when it
    // ends, as it does for 1/4 and for -7/40 (-0.175), but not for 1/3. The mixed style joins the
    // whole part and the rest with a dot: 7/2 is 3 and 1/2, so 3.1/2, while a proper fraction has
    // no whole part. For -kInt64Max/2 the whole part is 4611686018427387903 with remainder 1,
    // since twice that plus one is 9223372036854775807.
    expectTexts({
        {"1/3", rational(1, 3), "0.333333333"},
        {"1/3 with FF", rational(1, 3), "1/3", fractions},
        {"1/4 with AD", rational(1, 4), "0.25", rationals(RationalDisplay::AutoDecimal)},
        {"1/3 with AD", rational(1, 3), "1/3", rationals(RationalDisplay::AutoDecimal)},
        {"-7/40 with AD", rational(-7, 40), "-0.175", rationals(RationalDisplay::AutoDecimal)},
        {"-7/2 with FF", rational(-7, 2), "-7/2", fractions},
        {"7/2 with FF and mixed style", rational(7, 2), "3.1/2", mixed},
        {"-7/2 with FF and mixed style", rational(-7, 2), "-3.1/2", mixed},
        {"1/2 with FF and mixed style", rational(1, 2), "1/2", mixed},
        {"-1/2 with FF and mixed style", rational(-1, 2), "-1/2", mixed},
        {"1/3 with AD and mixed style, a fraction", rational(4, 3), "1.1/3",
         rationals(RationalDisplay::AutoDecimal, FractionStyle::Mixed)},
        {"the most negative numerator in mixed style", rational(-kInt64Max, 2), "-4611686018427387903.1/2", mixed},
        {"an unknown rational display is fractional", rational(1, 4), "1/4", rationals(7)},
        // Outside Std the fraction settings do not apply.
        {"1/3 with FF in Fix 3", rational(1, 3), "0.333", both(fractions, floatingMode(FloatingMode::Fix, 3))},
        {"1/4 in Eng", rational(1, 4), "250.000000E-03", both(fractions, floatingMode(FloatingMode::Eng, 9))},
        {"1/3 with FD in Std 4", rational(1, 3), "0.3333", floatingMode(FloatingMode::Std, 4)},
    });
}

// Infinities and not-a-number arrive only by direct calls.
TEST(NumberRendering, NonFiniteFloatingsCalledDirectly)
{
    engine::StringEngine engine;
    const double inf = std::numeric_limits<double>::infinity();
    // Called directly, floatingToString draws infinities and NaN as words, whereas elementToString
    // turns an infinite Floating into Technical error.
    EXPECT_EQ(engine.floatingToString(AngleMode::Degree, floating(inf)), "+INFINITY");
    EXPECT_EQ(engine.floatingToString(AngleMode::Degree, floating(-inf)), "-INFINITY");
    EXPECT_EQ(engine.floatingToString(AngleMode::Degree, floating(std::numeric_limits<double>::quiet_NaN())),
              "ERROR (NaN)");
}

TEST(NumberRendering, UnknownFloatingModeIsATechnicalError)
{
    engine::StringEngine engine;
    engine.floatingDisplay().setMode(4);
    // The Integer and the Rational must also fail with the floatingToString context, so all three
    // kinds reach that renderer under an unknown mode.
    for (const ElementPtr& x : {floating(1.5), integer(3), rational(1, 3)}) {
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { engine.elementToString(AngleMode::Degree, x); },
                                                          "Unknown floating display mode",
                                                          "engine::StringEngine::floatingToString"))
            << describe(x);
    }
}
