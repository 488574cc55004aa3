/*
 * Checks how StringEngine draws complex and real numbers as text. The plain form is rectangular,
 * "re + i im"; with Euler on, the form is polar, "modulus exp(+i angle)". Both are tested under
 * the floating display modes and the degree, radian and grad angle modes. The expectTexts rows
 * give a label, the element, the expected text, and optionally a Configure and an angle mode.
 * Separate tests pin the argument padding, flags and the Euler setting staying untouched even on a
 * throw, the errors for unknown modes, and that drawing takes nothing from the element pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/processor/general_processor.h"
#include "support/drained_pool.h"
#include "text/rendering_test_support.h"

using namespace tarvik_test;

namespace {

// Both parts are Floating, so the text shows Floating forms such as "5." or "0.".
ElementPtr floatingComplex(double re, double im) { return complex(floating(re), floating(im)); }

}  // namespace

// An imaginary part of one is shown as a bare "i", other parts follow the "i" ("i4"), and a
// negative part becomes " - i". An Integer zero real part is dropped but a Floating one is kept
// ("0. + i2"). A -0.0 imaginary part keeps its minus sign, and Rational parts are shown as
// decimals. Only the Fix and Sci rows give the unit part digits.
TEST(ComplexRendering, RealAndImaginaryParts)
{
    expectTexts({
        {"0 + 1i", complex(0, 1), "i"},
        {"3 + 4i", complex(3, 4), "3 + i4"},
        {"3 - 1i", complex(3, -1), "3 - i"},
        {"0 + 2i", complex(0, 2), "i2"},
        {"0 - 1i", complex(0, -1), "-i"},
        {"1.5 + 2.5i", floatingComplex(1.5, 2.5), "1.5 + i2.5"},
        {"a Floating zero real part is shown", complex(floating(0.0), integer(2)), "0. + i2"},
        {"-0.0 imaginary part", floatingComplex(1.0, -0.0), "1. - i0."},
        {"Rational parts", complex(rational(1, 2), rational(-3, 4)), "0.5 - i0.75"},
        {"Fix shows the unit", complex(3, -1), "3.00 - i1.00", floatingMode(FloatingMode::Fix, 2)},
        {"Sci shows the unit", complex(0, 1), "i1.0E+00", floatingMode(FloatingMode::Sci, 2)},
    });
}

TEST(ComplexRendering, EulerFormOfComplexNumbers)
{
    // The true argument selects pi-radian, so radian angles are written as a multiple of Pi.
    const Configure piRadian = euler(true);
    expectTexts({
        {"3.0 + 4.0i, degree", floatingComplex(3, 4), "5. exp(+i 53.130102d)", euler()},
        {"3.0 - 4.0i, degree", floatingComplex(3, -4), "5. exp(-i 53.130102d)", euler()},
        {"3.0 + 4.0i, radian", floatingComplex(3, 4), "5. exp(+i0.92729522)", euler(), AngleMode::Radian},
        {"3.0 + 4.0i, radian, pi-radian", floatingComplex(3, 4), "5. exp(+i0.29516724 Pi)", piRadian,
         AngleMode::Radian},
        // With Integer parts the modulus is the exact Integer 5.
        {"3 + 4i, degree", complex(3, 4), "5 exp(+i 53.130102d)", euler()},
        {"0 + 1i, grad", complex(0, 1), "1 exp(+i100.000000g)", euler(), AngleMode::Grad},
        {"-1 + 0.0i, degree", complex(integer(-1), floating(0.0)), "1. exp(+i180.000000d)", euler()},
        {"1 + 1i, degree", complex(1, 1), "1.41421356 exp(+i 45.000000d)", euler()},
        {"an angle below 1 is not padded", floatingComplex(100, 1), "100.005 exp(+i0.572939d)", euler()},
        {"Fix 3 shows one decimal fewer", floatingComplex(3, 4), "5.000 exp(+i 53.1d)",
         both(euler(), floatingMode(FloatingMode::Fix, 3))},
        // Zero has no argument, so it stays in Re/Im form with plain parts.
        {"0.0 + 0.0i", floatingComplex(0, 0), "0. + i0.", euler()},
        // So does a modulus beyond the floating range.
        {"1.5e308 + 1.5e308i", floatingComplex(1.5e308, 1.5e308), "1.5E+308 + i1.5E+308", euler()},
        {"inside a tuple", row({complex(3, 4)}), "[5 exp(+i 53.130102d)]", euler()},
    });
}

// A real number takes the Euler form of its magnitude, with angle 0 when positive and a half turn
// when negative: 180d, 3.14159265 or 1.00000000 Pi in radian, and 200g. Zero has no argument and
// keeps a rectangular text. The magnitude of kInt64Min is 2^63, one past the largest Integer, so
// it is shown as a Floating.
TEST(ComplexRendering, EulerFormOfRealNumbers)
{
    expectTexts({
        {"Integer 5, degree", integer(5), "5 exp(+i  0.000000d)", euler()},
        {"Integer -5, degree", integer(-5), "5 exp(+i180.000000d)", euler()},
        {"Floating 2.5, degree", floating(2.5), "2.5 exp(+i  0.000000d)", euler()},
        {"Integer -5, radian", integer(-5), "5 exp(+i3.14159265)", euler(), AngleMode::Radian},
        {"Integer -5, radian, pi-radian", integer(-5), "5 exp(+i1.00000000 Pi)", euler(true), AngleMode::Radian},
        {"Integer 5, radian", integer(5), "5 exp(+i0.00000000)", euler(), AngleMode::Radian},
        {"Integer 5, radian, pi-radian", integer(5), "5 exp(+i0.00000000 Pi)", euler(true), AngleMode::Radian},
        {"Integer -5, grad", integer(-5), "5 exp(+i200.000000g)", euler(), AngleMode::Grad},
        {"Integer 5, grad", integer(5), "5 exp(+i  0.000000g)", euler(), AngleMode::Grad},
        {"Rational -1/4, degree", rational(-1, 4), "0.25 exp(+i180.000000d)", euler()},
        {"Integer 0", integer(0), "-i0", euler()},
        {"Floating 0.0, Std", floating(0.0), "0. - i0", euler()},
        {"smallest Integer: its magnitude is a Floating", integer(kInt64Min), "9.22337204E+18 exp(+i180.000000d)",
         euler()},
        {"Integer 5 in Fix 2", integer(5), "5.00 exp(+i  0.d)", both(euler(), floatingMode(FloatingMode::Fix, 2))},
    });
}

// The argument is right-aligned on three integer places outside radian mode;
// a rounding that carries to the next power of ten counts as one more digit.
TEST(ComplexRendering, ArgumentText)
{
    // Calls the argument formatter directly, so the padding can be checked apart from the modulus.
    engine::StringEngine engine;
    const auto argument = [&](const ElementPtr& angle, int32_t angleMode) {
        return engine.complexArgumentToString(angleMode, angle);
    };
    // 9.999999999 rounds to 10.000000, which has two integer digits, so only one padding space is
    // left.
    EXPECT_EQ(argument(floating(9.999999999), AngleMode::Degree), " 10.000000");
    EXPECT_EQ(argument(floating(9.5), AngleMode::Degree), "  9.500000");
    // An angle between 0 and 1, here 0.5 grad, is written without padding, while zero itself gets
    // two spaces.
    EXPECT_EQ(argument(rational(1, 2), AngleMode::Grad), "0.500000");
    EXPECT_EQ(argument(floating(0.0), AngleMode::Degree), "  0.000000");
    // Radian angles take eight decimals and no padding.
    EXPECT_EQ(argument(integer(0), AngleMode::Radian), "0.00000000");
    EXPECT_EQ(argument(integer(359), AngleMode::Degree), "359.000000");

    // Each display setting below is checked against the exact text it must give, including the
    // unknown mode 7, which does not throw here.
    FloatingDisplay& display = engine.floatingDisplay();
    display.setMode(FloatingMode::Fix);
    display.setFixedDigits(2);
    EXPECT_EQ(argument(integer(0), AngleMode::Degree), "  0.");
    EXPECT_EQ(argument(integer(45), AngleMode::Degree), " 45.");
    display.setFixedDigits(0);
    EXPECT_EQ(argument(integer(0), AngleMode::Radian), "0.");
    display.setMode(FloatingMode::Sci);
    display.setScientificDigits(3);
    EXPECT_EQ(argument(integer(180), AngleMode::Degree), "180.");
    display.setMode(FloatingMode::Eng);
    EXPECT_EQ(argument(integer(180), AngleMode::Radian), "180.00000000");
    display.setMode(7);
    EXPECT_EQ(argument(integer(45), AngleMode::Degree), " 45.");

    // A String angle is rejected with a TechnicalError that carries both the message and the name
    // of the throwing function.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { argument(string("45"), AngleMode::Degree); },
                                                      "Unexpected type!",
                                                      "engine::StringEngine::complexArgumentToString"));
}

// The padding counts the integer digits of the angle rounded to eight digits
// (Std 9) from its exact value: a double just above the half of the eighth
// digit carries, one just below does not (so 9.99999995, whose double lies
// below, keeps the two spaces of a one-digit angle although its six decimals
// read 10.000000).
TEST(ComplexRendering, ArgumentPaddingRoundsTheExactValue)
{
    engine::StringEngine engine;
    // Each row pairs a double with its expected text. The trailing notes give the start of the
    // double's exact decimal value, which decides the carry.
    const struct {
        double angle;
        const char* text;
    } rows[] = {
        {99.9999995, "100.000000"},         // 99.99999950000000126...
        {9.999999950000001, " 10.000000"},  // 9.99999995000000119...
        {0.999999995, "  1.000000"},        // 0.99999999500000003...
        {9.99999995, "  10.000000"},        // 9.99999994999999941...
        {99.99999949999999, " 99.999999"},  // 99.9999994999999870...
    };
    for (const auto& row : rows)
        EXPECT_EQ(engine.complexArgumentToString(AngleMode::Degree, floating(row.angle)), row.text) << row.angle;
}

// The renderers calculate on a processor of their own: drawing leaves the
// reported flags alone, and the Euler setting is as it was, also after a throw.
TEST(ComplexRendering, RenderingChangesNoFlagAndNoSetting)
{
    // Euler is switched on, then three renderings stress the arithmetic. The magnitude of
    // kInt64Min overflows Integer, the modulus of 1.5e308 + 1.5e308i overflows Floating, and zero
    // has no argument.
    engine::StringEngine engine;
    engine.setEuler(true);
    engine::processor.clearFlags();
    engine.elementToString(AngleMode::Degree, integer(kInt64Min));
    engine.elementToString(AngleMode::Degree, floatingComplex(1.5e308, 1.5e308));
    engine.elementToString(AngleMode::Radian, floatingComplex(0, 0));
    // None of the calculation or overflow flags may appear on the shared processor afterwards.
    for (const int32_t flag : {engine::ERR_CALC, engine::INT_OF, engine::FLT_OF, engine::RAT_OF})
        EXPECT_FALSE(engine::processor.hasFlag(flag)) << flag;
    EXPECT_TRUE(engine.isEuler());

    // Angle mode 3 is unknown and throws from the Euler renderer; the Euler setting must survive
    // the throw.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { engine.elementToString(3, complex(3, 4)); },
                                                      "Unknown angle mode",
                                                      "engine::StringEngine::complexToEulerString"));
    EXPECT_TRUE(engine.isEuler());
    // Floating display mode 4 is unknown, so rendering 5 throws, and Euler still stays on.
    engine.floatingDisplay().setMode(4);
    EXPECT_THROW(engine.elementToString(AngleMode::Degree, integer(5)), engine::TechnicalError);
    EXPECT_TRUE(engine.isEuler());
}

// An imaginary part of -1, drawn as a bare "-i" in the default mode, still reaches the
// display-mode check and throws.
TEST(ComplexRendering, UnknownModeWithAUnitImaginaryPart)
{
    engine::StringEngine engine;
    engine.floatingDisplay().setMode(4);
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] { engine.elementToString(AngleMode::Degree, complex(0, -1)); }, "Unknown floating display mode",
        "engine::StringEngine::complexToReImString"));
}

// The polar and rectangular forms are drawn from plain numbers: drawing takes
// no block from the element pool, whatever it draws.
TEST(ComplexRendering, DrawingMakesNoElement)
{
    // Values covering every sign quadrant, unit and zero parts, Rational parts, -0.0, overflowing
    // moduli and kInt64Min, both as complex and as real numbers.
    const std::vector<ElementPtr> values = {
        complex(3, 4),
        complex(-3, -4),
        complex(0, 1),
        complex(5, 0),
        complex(rational(3, 4), integer(1)),
        complex(rational(-1, 3), rational(2, 7)),
        floatingComplex(3, 4),
        floatingComplex(-1, -0.0),
        floatingComplex(0, 0),
        floatingComplex(1.5e308, 1.5e308),
        complex(kInt64Min, 1),
        integer(-5),
        integer(0),
        integer(kInt64Min),
        rational(-1, 4),
        floating(-0.0),
        floating(2.5),
    };
    engine::StringEngine engine;
    // stillDrained() must still hold after all 204 renderings: two Euler settings, two pi-radian
    // settings, three angle modes and 17 values.
    tarvik_test::DrainedPool pool;
    for (const bool euler : {false, true}) {
        for (const bool piRadian : {false, true}) {
            engine.setEuler(euler);
            engine.setPiRadian(piRadian);
            for (const int32_t angleMode : {AngleMode::Degree, AngleMode::Radian, AngleMode::Grad})
                for (const ElementPtr& value : values) engine.elementToString(angleMode, value);
        }
    }
    EXPECT_TRUE(pool.stillDrained());
}
