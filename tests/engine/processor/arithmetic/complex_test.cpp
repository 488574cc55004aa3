#include <gtest/gtest.h>

#include <random>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

struct ComplexCase {
    const char* name;
    Operation operation;
    ElementPtr a;
    ElementPtr b;
    std::string expected;
};

}  // namespace

TEST(ComplexParts, RealAndImaginaryPartsAreTheVeryElements)
{
    GeneralProcessor p;
    const ElementPtr three = integer(3);
    const ElementPtr four = integer(4);
    const ElementPtr z = complex(three, four);
    EXPECT_EQ(p.re(z), three);
    EXPECT_EQ(p.im(z), four);
    for (const auto& [operation, context] :
         std::vector<std::pair<GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&), const char*>>{
             {&GeneralProcessor::re, "engine::GeneralProcessor::re"},
             {&GeneralProcessor::im, "engine::GeneralProcessor::im"}}) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*operation)(integer(5)); }, "BAD_TYPE", context));
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(nullptr); }, "NULLPTR", context));
    }
}

TEST(ComplexParts, Conjugate)
{
    GeneralProcessor p;
    EXPECT_EQ(describe(p.conj(complex(3, 4))), "Complex(Integer 3, Integer -4)");
    EXPECT_EQ(describe(p.conj(complex(floating(1.0), rational(-1, 2)))), "Complex(Floating 1, Rational 1/2)");
    for (const auto& real : {floating(2.5), integer(-7), rational(1, 3)}) EXPECT_EQ(p.conj(real), real);
    const char* context = "engine::GeneralProcessor::conj";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.conj(boolean(true)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.conj(infinity(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.conj(nullptr); }, "NULLPTR", context));
}

// Through the generic operations, which hand a rejected pair with a Complex to these forms.
TEST(ComplexArithmetic, ExactPartsStayExact)
{
    const auto add = &GeneralProcessor::add;
    const auto sub = &GeneralProcessor::sub;
    const auto mul = &GeneralProcessor::mul;
    const auto div = &GeneralProcessor::div;
    const std::vector<ComplexCase> cases{
        {"(1+2i)+(3-2i)", add, complex(1, 2), complex(3, -2), "Integer 4"},
        {"(1+2i)+5", add, complex(1, 2), integer(5), "Complex(Integer 6, Integer 2)"},
        {"1/2+(1+2i)", add, rational(1, 2), complex(1, 2), "Complex(Rational 3/2, Integer 2)"},
        {"(1+2i)-(1+2i)", sub, complex(1, 2), complex(1, 2), "Integer 0"},
        {"(1.5+2i)-1", sub, complex(floating(1.5), integer(2)), integer(1), "Complex(Floating 0.5, Integer 2)"},
        {"5-(1+2i)", sub, integer(5), complex(1, 2), "Complex(Integer 4, Integer -2)"},
        {"(1+2i)*(3+4i)", mul, complex(1, 2), complex(3, 4), "Complex(Integer -5, Integer 10)"},
        {"i*i", mul, complex(0, 1), complex(0, 1), "Integer -1"},
        {"2*(1.5+i)", mul, integer(2), complex(floating(1.5), integer(1)), "Complex(Floating 3, Integer 2)"},
        {"(1+i)*1/2", mul, complex(1, 1), rational(1, 2), "Complex(Rational 1/2, Rational 1/2)"},
        {"(1+2i)/(3+4i)", div, complex(1, 2), complex(3, 4), "Complex(Rational 11/25, Rational 2/25)"},
        {"(1+i)/(1-i)", div, complex(1, 1), complex(1, -1), "Complex(Integer 0, Integer 1)"},
        {"6/2i", div, integer(6), complex(0, 2), "Complex(Integer 0, Integer -3)"},
        {"(4+6i)/2", div, complex(4, 6), integer(2), "Complex(Integer 2, Integer 3)"},
        {"(1+i)/2", div, complex(1, 1), integer(2), "Complex(Rational 1/2, Rational 1/2)"},
        {"1/(1+i)", div, integer(1), complex(1, 1), "Complex(Rational 1/2, Rational -1/2)"},
    };
    for (const auto& c : cases) {
        GeneralProcessor p;
        EXPECT_EQ(describe((p.*c.operation)(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

TEST(ComplexArithmetic, InfiniteOrOverflowingPartsDegrade)
{
    GeneralProcessor p;
    EXPECT_EQ(describe(p.add(complex(1, 2), infinity(1))), "EInfinity 0");
    EXPECT_EQ(p.getFlags(), 0);
    EXPECT_EQ(describe(p.mul(complex(floating(1e200), integer(1)), floating(1e200))), "EInfinity 0");
    EXPECT_EQ(p.getFlags(), engine::FLT_OF);
    p.clearFlags();
    EXPECT_EQ(describe(p.add(complex(kInt64Max, 1), complex(1, 1))),
              "Complex(Floating 9.2233720368547758e+18, Integer 2)");
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
}

TEST(ComplexArithmetic, ACopyOfTheUntouchedPartIsMade)
{
    GeneralProcessor p;
    const ElementPtr imaginary = rational(2, 3);
    const auto sum = p.add(complex(integer(1), imaginary), integer(1));
    EXPECT_EQ(describe(sum), "Complex(Integer 2, Rational 2/3)");
    EXPECT_NE(engine::as<engine::Complex>(sum).getImaginary(), imaginary);
}

// A sum and a difference work part by part with IEEE signed zeros; a real
// operand leaves the other operand's imaginary part copied, or negated where
// that operand is subtracted.
TEST(ComplexArithmetic, SumsAndDifferencesKeepTheSignsOfZeros)
{
    const auto add = &GeneralProcessor::add;
    const auto sub = &GeneralProcessor::sub;
    const std::vector<ComplexCase> cases{
        {"(-0-0i)+(-0-0i)", add, complex(floating(-0.0), floating(-0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating -0, Floating -0)"},
        {"(0+0i)+(-0-0i)", add, complex(floating(0.0), floating(0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(-0-0i)-(0+0i)", sub, complex(floating(-0.0), floating(-0.0)), complex(floating(0.0), floating(0.0)),
         "Complex(Floating -0, Floating -0)"},
        {"(0+0i)-(0+0i)", sub, complex(floating(0.0), floating(0.0)), complex(floating(0.0), floating(0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(-0-0i)-(-0-0i)", sub, complex(floating(-0.0), floating(-0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(1-0i)+2", add, complex(floating(1.0), floating(-0.0)), integer(2), "Complex(Floating 3, Floating -0)"},
        {"2+(1-0i)", add, integer(2), complex(floating(1.0), floating(-0.0)), "Complex(Floating 3, Floating -0)"},
        {"(1-0i)-2", sub, complex(floating(1.0), floating(-0.0)), integer(2), "Complex(Floating -1, Floating -0)"},
        {"2-(1-0i)", sub, integer(2), complex(floating(1.0), floating(-0.0)), "Complex(Floating 1, Floating 0)"},
        {"2-(1+0i)", sub, integer(2), complex(floating(1.0), floating(0.0)), "Complex(Floating 1, Floating -0)"},
        {"-0-(0+0i)", sub, floating(-0.0), complex(floating(0.0), floating(0.0)), "Complex(Floating -0, Floating -0)"},
    };
    for (const auto& c : cases) {
        GeneralProcessor p;
        EXPECT_EQ(describe((p.*c.operation)(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

TEST(ComplexDivision, ZerosAreTestedFirst)
{
    GeneralProcessor p;
    const char* context = "engine::GeneralProcessor::divComplex";
    for (const auto& [dividend, divisor] : std::vector<std::pair<ElementPtr, ElementPtr>>{
             {complex(1, 1), integer(0)},
             {complex(1, 1), complex(integer(0), floating(0.0))},
             {string("s"), integer(0)},
             {integer(0), integer(0)},
         }) {
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.divComplex(dividend, divisor); }, "DIV_ZERO", context))
            << describe(dividend) << " / " << describe(divisor);
    }
    const ElementPtr zero = complex(floating(0.0), integer(0));
    EXPECT_EQ(p.divComplex(zero, complex(1, 1)), zero);
    const ElementPtr integerZero = integer(0);
    EXPECT_EQ(p.divComplex(integerZero, complex(1, 1)), integerZero);
}

TEST(ComplexArithmetic, RejectedOperands)
{
    GeneralProcessor p;
    const std::vector<std::pair<Operation, const char*>> forms{
        {&GeneralProcessor::addComplex, "engine::GeneralProcessor::addComplex"},
        {&GeneralProcessor::subComplex, "engine::GeneralProcessor::subComplex"},
        {&GeneralProcessor::mulComplex, "engine::GeneralProcessor::mulComplex"},
        {&GeneralProcessor::divComplex, "engine::GeneralProcessor::divComplex"},
    };
    for (const auto& [form, context] : forms) {
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(integer(1), integer(2)); }, "BAD_TYPE", context));
    }
    // The other operand goes into the scalar forms, which reject it under their own names.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(complex(1, 1), boolean(true)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::addScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mul(string("s"), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.div(binary8(1), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.sub(complex(1, 1), binary8(1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::subScalar"));
}

namespace {

ElementPtr F(double v) { return floating(v); }
ElementPtr C(double re, double im) { return complex(floating(re), floating(im)); }

struct NormwiseCase {
    const char* label;
    Call call;
    double real;
    double imaginary;
};

Call power(const ElementPtr& base, int64_t n)
{
    return [=](GeneralProcessor& p) { return p.pow(base, integer(n)); };
}

}  // namespace

// Operands far from 1 whose textbook products, squared moduli or powers leave
// the double range although the result is an ordinary double. References from
// mpmath at 300 bits, each part correctly rounded; the result is to be within
// 4 units in the last place of the modulus, measured normwise.
TEST(ComplexWholeRange, ResultsWithinFourUnitsWhateverTheSizeOfTheOperands)
{
    const auto mul = &GeneralProcessor::mul;
    const auto div = &GeneralProcessor::div;
    const auto inv = &GeneralProcessor::inv;
    const std::vector<NormwiseCase> cases{
        // A square whose real part passes through 1.96e308 on its way to 1.71e308.
        {"(1.4e154+5e153i)^2", binary(mul, C(1.4e154, 5e153), C(1.4e154, 5e153)), 0x1.e7062fc0b8296p+1023,
         0x1.8ebbb5516e5adp+1023},
        {"(1.4e154+5e153i)^2 by pow", power(C(1.4e154, 5e153), 2), 0x1.e7062fc0b8296p+1023, 0x1.8ebbb5516e5adp+1023},
        {"(1.1e-154+1.3e-154i)(1.2e-154-9e-155i)", binary(mul, C(1.1e-154, 1.3e-154), C(1.2e-154, -9e-155)),
         0x1.1e7afa0cfdfe3p-1022, 0x0.419470c233f96p-1022},
        {"(1e300+2e300i)(3e-300-1e-300i)", binary(mul, C(1e300, 2e300), C(3e-300, -1e-300)), 0x1.4000000000001p+2,
         0x1.4000000000001p+2},
        {"(5e-200+7e-250i)(3e199+2e250i)", binary(mul, C(5e-200, 7e-250), C(3e199, 2e250)), -0x1.8ffffffffffffp+3,
         0x1.561d276ddfdbfp+169},
        {"(3e-162+4e-162i)/(1e-162+2e-162i)", binary(div, C(3e-162, 4e-162), C(1e-162, 2e-162)), 0x1.199999999999ap+1,
         -0x1.999999999999ap-2},
        {"(3e154+4e154i)/(1e154+2e154i)", binary(div, C(3e154, 4e154), C(1e154, 2e154)), 0x1.199999999999ap+1,
         -0x1.999999999999bp-2},
        {"(1e300+2e300i)/(3e300+4e300i)", binary(div, C(1e300, 2e300), C(3e300, 4e300)), 0x1.c28f5c28f5c29p-2,
         0x1.47ae147ae147bp-4},
        {"(1e-300+2e-300i)/(3e-300+4e-300i)", binary(div, C(1e-300, 2e-300), C(3e-300, 4e-300)), 0x1.c28f5c28f5c29p-2,
         0x1.47ae147ae147cp-4},
        {"(1e307+1e-307i)/(1e-5+1e5i)", binary(div, C(1e307, 1e-307), C(1e-5, 1e5)), 0x1.008896bcf54fap+970,
         -0x1.2aa4f4a405be2p+1003},
        {"(-2.5e-305+7e-306i)/(4e-300-3e-300i)", binary(div, C(-2.5e-305, 7e-306), C(4e-300, -3e-300)),
         -0x1.44ce911d1e48ep-18, -0x1.f8a89dc374df5p-20},
        {"(6e250+1e-250i)/(2e-50+3e-60i)", binary(div, C(6e250, 1e-250), C(2e-50, 3e-60)), 0x1.1eb2d66005834p+998,
         -0x1.716887249472ap+965},
        {"1e300/(3e150+4e150i)", binary(div, F(1e300), C(3e150, 4e150)), 0x1.2c4ffda8ace19p+495,
         -0x1.906aa78b912ccp+495},
        {"2.5e-300/(3e-160+4e-160i)", binary(div, F(2.5e-300), C(3e-160, 4e-160)), 0x1.24a9f717d81e5p-467,
         -0x1.8637f41fcad32p-467},
        {"-7/(1e-170-1e-171i)", binary(div, integer(-7), C(1e-170, -1e-171)), -0x1.6f4a3ca7eb455p+567,
         -0x1.25d4fd53229dep+564},
        {"inv(1e160+2e160i)", unary(inv, C(1e160, 2e160)), 0x1.1fee341fc585dp-534, -0x1.1fee341fc585dp-533},
        {"inv(1e-160+2e-160i)", unary(inv, C(1e-160, 2e-160)), 0x1.2357684599702p+529, -0x1.2357684599702p+530},
        {"inv(3e-305+4e-305i)", unary(inv, C(3e-305, 4e-305)), 0x1.17faa559c5624p+1010, -0x1.754e31cd072dap+1010},
        {"inv(1e300+1e-300i)", unary(inv, C(1e300, 1e-300)), 0x1.56e1fc2f8f359p-997, 0.0},
        {"inv(-1e-300+1e300i)", unary(inv, C(-1e-300, 1e300)), 0.0, -0x1.56e1fc2f8f359p-997},
        {"(1e-100+2e-100i)^-3", power(C(1e-100, 2e-100), -3), -0x1.0d1d49916d9f7p+993, 0x1.87706b0213d09p+990},
        {"(1e100+1e100i)^-2", power(C(1e100, 1e100), -2), 0.0, -0x1.87e92154ef7acp-666},
        // Powers whose positive power lies below the normal range while its
        // reciprocal is an ordinary double.
        {"(1.523e-103+1.523e-103i)^-3", power(C(1.523e-103, 1.523e-103), -3), -0x1.931c6d4d90c2ap+1022,
         -0x1.931c6d4d90c2ap+1022},
        {"(-3e-62+1e-62i)^-5", power(C(-3e-62, 1e-62), -5), 0x1.b577a25c44696p+1016, -0x1.67ffc846984c1p+1021},
        {"(-5.431837437017871e-155-5.5940355567089354e-155i)^-2",
         power(C(-5.431837437017871e-155, -5.5940355567089354e-155), -2), -0x1.b8f19fba84c71p+1018,
         -0x1.d43fa4297753bp+1023},
        {"(1.4846932256705e-62+1.7169155375877668e-62i)^-5", power(C(1.4846932256705e-62, 1.7169155375877668e-62), -5),
         -0x1.8467ecaa08516p+1022, 0x1.aef89421d9989p+1023},
        {"(6.309114117159168e-45-6.737266873537684e-45i)^-7",
         power(C(6.309114117159168e-45, -6.737266873537684e-45), -7), 0x1.a7e4cbfeebbe4p+1023,
         -0x1.0742be4158c88p+1023},
        // Far from the axis the squared sinh and cosh of the tangents leave the range.
        {"tan(1+400i)", unary(&GeneralProcessor::tanRadian, C(1, 400)), 0.0, 1.0},
        {"tan(1-356i)", unary(&GeneralProcessor::tanRadian, C(1, -356)), 0x0.0cace488b3394p-1022, -1.0},
        {"tanh(400+i)", unary(&GeneralProcessor::tanh, C(400, 1)), 1.0, 0.0},
        {"tanh(-356+0.5i)", unary(&GeneralProcessor::tanh, C(-356, 0.5)), -1.0, 0x0.0bbad96633e8cp-1022},
    };
    for (const auto& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = c.call(p);
        EXPECT_TRUE(withinUnitsNormwise(result, c.real, c.imaginary, 4)) << c.label;
        EXPECT_EQ(p.getFlags(), 0) << c.label;
    }
}

namespace {

// Each case gives a Complex whose parts lie within the given units in the
// last place of their own references, and raises no flag.
void expectEachPartWithin(const std::vector<NormwiseCase>& cases, double realUnits, double imaginaryUnits)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = c.call(p);
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << c.label;
        const auto& z = engine::as<engine::Complex>(result);
        EXPECT_TRUE(withinUnits(z.getReal(), c.real, realUnits)) << c.label;
        EXPECT_TRUE(withinUnits(z.getImaginary(), c.imaginary, imaginaryUnits)) << c.label;
        EXPECT_EQ(p.getFlags(), 0) << c.label;
    }
}

}  // namespace

// Each part of a product, quotient, square or negative whole power that is an
// ordinary double is kept, however far it lies below the other part. The
// references from mpmath at 300 bits, each part correctly rounded; each part
// within 2 units in the last place of its own reference.
TEST(ComplexWholeRange, EachOrdinaryPartIsKeptBesideAFarLargerOne)
{
    const auto mul = &GeneralProcessor::mul;
    const auto div = &GeneralProcessor::div;
    const std::vector<NormwiseCase> cases{
        {"sq(8.181201879789389e-247+4.922460947790318e130i)",
         unary(&GeneralProcessor::square, C(8.181201879789389e-247, 4.922460947790318e+130)), -0x1.3b2fdecf84f29p+868,
         0x1.9637747695532p-383},
        {"(6.045390271462784e-234-5.705918343584141e-111i)^-2",
         power(C(6.045390271462784e-234, -5.705918343584141e-111), -2), -0x1.5c0ad46cab49ep+732,
         0x1.e787056019e38p+324},
        {"(1e-120+3e-20i)^-3", power(C(1e-120, 3e-20), -3), -0x1.4a61a41bcd99bp-138, 0x1.799f2d63c62aep+194},
        {"(1e-250+1e150i)(1e150+3e-250i)", binary(mul, C(1e-250, 1e150), C(1e150, 3e-250)), -0x1.bff2ee48e0530p-332,
         0x1.7e43c8800759bp+996},
        {"(1e300+1e-300i)/(1e-10+1e200i)", binary(div, C(1e300, 1e-300), C(1e-10, 1e200)), 0x1.80c903f7379f3p-366,
         -0x1.249ad2594c37dp+332},
        {"1e300/(1e-100+1e150i)", binary(div, F(1e300), C(1e-100, 1e150)), 0x1.bff2ee48e0531p-333,
         -0x1.38d352e5096afp+498},
    };
    expectEachPartWithin(cases, 2, 2);
}

// The reciprocal and the negative whole powers divide conj(z)^k by the power
// of |z|^2 formed to twice the working precision: at ordinary magnitudes each
// part of 1 / z and the imaginary part of z^-2 round about once, where the
// reciprocal of the power lost three units in the last place on these
// operands.
// The references from mpmath at 300 bits, each part correctly rounded.
TEST(ComplexWholeRange, ReciprocalsAndNegativePowersRoundEachPartAboutOnce)
{
    const auto inv = &GeneralProcessor::inv;
    const std::vector<NormwiseCase> cases{
        {"(-1.6004863689996156+0.630251166471968i)^-2", power(C(-1.6004863689996156, 0.630251166471968), -2),
         0x1.fa5404fec9911p-3, 0x1.d7f4f0d8b463dp-3},
        {"(0.5458692639984493-1.520971677980231i)^-2", power(C(0.5458692639984493, -1.520971677980231), -2),
         -0x1.2ea545dbd947bp-2, 0x1.f2b564f1697f7p-3},
        {"inv(-1.6004863689996156+0.630251166471968i)", unary(inv, C(-1.6004863689996156, 0.630251166471968)),
         -0x1.14f4a73f9b537p-1, -0x1.b43f19b0d8e8dp-3},
        {"inv(0.5458692639984493-1.520971677980231i)", unary(inv, C(0.5458692639984493, -1.520971677980231)),
         0x1.ac1c9be9b2febp-3, 0x1.2a371185ee6b4p-1},
    };
    // The real part of z^-2 carries the rounding of a^2 - b^2 besides.
    expectEachPartWithin(cases, 2, 1);
}

// A part of x / z whose dividend is the product of exact factors, one of them
// zero, is that exact zero, as at ordinary magnitudes; so is the real part of
// the tangent of an exact imaginary number.
TEST(ComplexWholeRange, ExactZeroPartsStayExact)
{
    GeneralProcessor p;
    // 5 times the reciprocal below, as z inv 5 * gives it.
    EXPECT_EQ(describe(p.div(integer(5), complex(integer(0), floating(1e-200)))),
              "Complex(Integer 0, Floating -4.9999999999999995e+200)");
    EXPECT_EQ(describe(p.inv(complex(integer(0), floating(1e-200)))),
              "Complex(Integer 0, Floating -9.9999999999999997e+199)");
    EXPECT_EQ(describe(p.inv(complex(integer(0), floating(2.0)))), "Complex(Integer 0, Floating -0.5)");
    // A Floating dividend makes every part Floating, its zero included.
    EXPECT_EQ(describe(p.div(floating(1e300), complex(integer(0), floating(1e100)))),
              "Complex(Floating 0, Floating -1.0000000000000001e+200)");
    EXPECT_EQ(describe(p.div(integer(1), complex(integer(0), floating(1e100)))),
              "Complex(Integer 0, Floating -1e-100)");
    // The powers of an exact imaginary number alternate between the axes.
    EXPECT_EQ(describe(p.nthPow(complex(integer(0), floating(2.0)), integer(-3))),
              "Complex(Integer 0, Floating 0.125)");
    EXPECT_EQ(describe(p.nthPow(complex(integer(0), floating(2.0)), integer(-2))), "Floating -0.25");
    EXPECT_EQ(describe(p.nthPow(complex(integer(0), floating(1e-100)), integer(-3))),
              "Complex(Integer 0, Floating 9.999999999999999e+299)");
    EXPECT_EQ(describe(p.tanRadian(complex(integer(0), integer(400)))), "Complex(Integer 0, Floating 1)");
    EXPECT_EQ(describe(p.tanRadian(complex(integer(0), integer(300)))), "Complex(Integer 0, Floating 1)");
    EXPECT_EQ(p.getFlags(), 0);
}

// A result with a part that truly leaves the range is the complex infinity,
// with FLT_OF, as where one part overflows alone; never an Error or a refusal.
TEST(ComplexWholeRange, PartsBeyondTheRangeGiveTheComplexInfinity)
{
    const auto mul = &GeneralProcessor::mul;
    const auto div = &GeneralProcessor::div;
    const std::vector<std::pair<const char*, Call>> calls{
        {"(1e200+1e200i)^2", binary(mul, C(1e200, 1e200), C(1e200, 1e200))},
        {"(1e200+1e-200i)^2", binary(mul, C(1e200, 1e-200), C(1e200, 1e-200))},
        {"(2e154+2e154i)(1e154+9e153i)", binary(mul, C(2e154, 2e154), C(1e154, 9e153))},
        {"(1e200+1e200i)^3", power(C(1e200, 1e200), 3)},
        {"(1e-200+1e-200i)^-2", power(C(1e-200, 1e-200), -2)},
        {"(0.5+0.5i)^-2^62", power(C(0.5, 0.5), -(int64_t{1} << 62))},
        {"(0.5-0.5i)^-2^63", power(C(0.5, -0.5), std::numeric_limits<int64_t>::min())},
        {"inv(1e-310+1e-310i)", unary(&GeneralProcessor::inv, C(1e-310, 1e-310))},
        {"(1e300+1e300i)/(1e-10+1e-10i)", binary(div, C(1e300, 1e300), C(1e-10, 1e-10))},
        {"1e300/(1e-10+1e-10i)", binary(div, F(1e300), C(1e-10, 1e-10))},
    };
    for (const auto& [label, call] : calls) {
        GeneralProcessor p;
        EXPECT_EQ(describe(call(p)), "EInfinity 0") << label;
        EXPECT_EQ(p.getFlags(), engine::FLT_OF) << label;
    }
}

// A real over a Complex is the real times the reciprocal: x z / and z inv x *
// agree to the last bit, on random operands.
TEST(ComplexDivision, ARealOverAComplexIsTheRealTimesTheReciprocal)
{
    std::mt19937_64 random(54);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    const auto draw = [&] { return std::ldexp(mantissa(random), exponent(random)); };
    for (int i = 0; i < 200; ++i) {
        GeneralProcessor p;
        const ElementPtr x = floating(draw());
        const ElementPtr z = floatingComplex(draw(), draw());
        EXPECT_EQ(describe(p.div(x, z)), describe(p.mul(p.inv(z), x))) << describe(x) << " / " << describe(z);
    }
}
