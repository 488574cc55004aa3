#include <cmath>
#include <utility>
#include <vector>

#include "engine/processor/transcendental_test_support.h"

namespace tarvik_test {
namespace {

using engine::GeneralProcessor;
using Function = ElementPtr (GeneralProcessor::*)(const ElementPtr&);

// The library functions may differ in the last bits between platforms.
void expectFloatingNear(const ElementPtr& x, double expected)
{
    ASSERT_TRUE(x && x->isType(engine::ElementType::Floating)) << describe(x);
    EXPECT_NEAR(engine::as<engine::Floating>(x).getValue(), expected, std::fabs(expected) * 1e-14 + 1e-300);
}

using Gamma = ProcessorTest;

TEST_F(Gamma, WholeArgumentsAreExactFactorials)
{
    EXPECT_EQ(describe(p.trueGamma(integer(1))), "Integer 1");
    EXPECT_EQ(describe(p.trueGamma(integer(2))), "Integer 1");
    EXPECT_EQ(describe(p.trueGamma(integer(5))), "Integer 24");
    EXPECT_EQ(describe(p.trueGamma(integer(21))), "Integer 2432902008176640000");
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(Gamma, WholeArgumentsBeyondTheIntegersFallBackToFloating)
{
    expectFloatingNear(p.trueGamma(integer(22)), 51090942171709440000.0);
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
    expectFloatingNear(p.trueGamma(integer(171)), 7.257415615307994e306);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trueGamma(integer(172)); }, "TOO_LRGE",
                                                   "engine::GeneralProcessor::fact"));
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(Gamma, PolesAreRejected)
{
    for (const auto& x : {integer(0), integer(-3), floating(-3.0), floating(-1.0), rational(-4, 2)}) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trueGamma(x); }, "BAD_VAL",
                                                       "engine::GeneralProcessor::trueGamma"))
            << describe(x);
    }
    for (const auto& x : {integer(0), integer(-1), floating(-2.0)}) {
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { p.lnGamma(x); }, "BAD_VAL", "engine::GeneralProcessor::lnGamma"))
            << describe(x);
    }
}

TEST_F(Gamma, NonWholeArgumentsUseTheLibrary)
{
    const double rootPi = std::sqrt(3.141592653589793);
    expectFloatingNear(p.trueGamma(floating(-0.5)), -2 * rootPi);
    expectFloatingNear(p.trueGamma(rational(1, 2)), rootPi);
    // A whole Floating stays Floating.
    expectFloatingNear(p.trueGamma(floating(5.0)), 24.0);
    expectFloatingNear(p.lnGamma(floating(-2.5)), -0.05624371649767405);
    EXPECT_EQ(describe(p.lnGamma(integer(1))), "Floating 0");
    EXPECT_EQ(describe(p.lnGamma(integer(2))), "Floating 0");
    expectFloatingNear(p.lnGamma(integer(10)), std::log(362880.0));
    EXPECT_EQ(p.getFlags(), 0);
}

// Near a pole, and for ln gamma near its zeros at 1 and 2, the double of a
// Rational loses the distance that decides the value: the exact argument keeps
// it. Values from a 200-bit reference, within two units in the last place.
TEST(GammaOfExactArguments, NearThePolesAndTheZerosOfTheLogarithm)
{
    const auto trueGamma = &GeneralProcessor::trueGamma;
    const auto lnGamma = &GeneralProcessor::lnGamma;
    expectReferenceValues({
        {"gamma(-1.999999999999)", unary(trueGamma, rational(-1999999999999, 1000000000000)), {500000000000.46136}},
        {"gamma(-1.000000000001)", unary(trueGamma, rational(-1000000000001, 1000000000000)), {999999999999.5773}},
        {"gamma(-170.0000000001)", unary(trueGamma, rational(-1700000000001, 10000000000)), {-1.3779009670837035e-297}},
        {"gamma(1e-12)", unary(trueGamma, rational(1, 1000000000000)), {999999999999.4227}},
        {"gamma(-1e-12)", unary(trueGamma, rational(-1, 1000000000000)), {-1000000000000.5773}},
        {"gamma(-7/2)", unary(trueGamma, rational(-7, 2)), {0.2700882058522691}},
        {"ln gamma(1 + 1e-15)", unary(lnGamma, rational(1000000000000001, 1000000000000000)), {-5.77215664901532e-16}},
        {"ln gamma(1 - 1e-15)", unary(lnGamma, rational(999999999999999, 1000000000000000)), {5.772156649015337e-16}},
        {"ln gamma(2 + 1e-15)", unary(lnGamma, rational(2000000000000001, 1000000000000000)), {4.2278433509846744e-16}},
        {"ln gamma(11/10)", unary(lnGamma, rational(11, 10)), {-0.04987244125983972}},
        {"ln |gamma(-1e-12)|", unary(lnGamma, rational(-1, 1000000000000)), {27.631021115929126}},
        {"ln |gamma(-3.000000001)|", unary(lnGamma, rational(-3000000001, 1000000000)), {18.931506366462237}},
        // Near 1: ln |gamma| is small where its terms are not.
        {"ln |gamma(-9 + 89/25303065)|", unary(lnGamma, rational(-227727496, 25303065)), {-0.24401983696322344}},
        {"ln |gamma(-12 + 2.3e-9)|",
         unary(lnGamma, rational(-5656644498680058349, 471387041646059022)),
         {-0.08615657384629855}},
        {"ln |gamma(-250.5)|", unary(lnGamma, rational(-501, 2)), {-1135.6627303669306}},
        // The double of -(2^53 + 1)/2 is the whole -2^52: a pole the Rational is not.
        {"ln |gamma(-(2^53 + 1)/2)|", unary(lnGamma, rational(-9007199254740993, 2)), {-1.5782258434492886e+17}},
    });
}

// Down to 200 steps below 0 gamma comes from the recurrence, whose product
// passes the largest double on the way and is carried with its exponent
// apart. Values from a 300-bit reference, within two units in the last place.
TEST(GammaOfExactArguments, ThroughTheRecurrenceBeyondTheDoubles)
{
    const auto trueGamma = &GeneralProcessor::trueGamma;
    const auto lnGamma = &GeneralProcessor::lnGamma;
    expectReferenceValues({
        {"gamma(-100.5)", unary(trueGamma, rational(-201, 2)), {-3.3536908198076787e-159}},
        {"gamma(-170.25)", unary(trueGamma, rational(-681, 4)), {-1.6938387496514192e-307}},
        {"ln |gamma(-100.5)|", unary(lnGamma, rational(-201, 2)), {-364.90096830942736}},
        {"ln |gamma(-170.25)|", unary(lnGamma, rational(-681, 4)), {-706.3666261465808}},
        {"ln |gamma(-199.5)|", unary(lnGamma, rational(-399, 2)), {-859.4374736239331}},
        {"ln |gamma(-200.2)|", unary(lnGamma, rational(-1001, 5)), {-862.616126465485}},
        {"ln |gamma(-200 - 1/60)|", unary(lnGamma, rational(-12001, 60)), {-859.2255332763691}},
    });
}

// The logarithm of the recurrence's product is formed to twice the working
// precision at any exponent and rounds once: these are the correctly rounded
// values (mpmath at 200 bits), which a logarithm of the product's high part
// misses by a unit in the last place.
TEST(GammaOfExactArguments, TheLogarithmThroughTheRecurrenceRoundsOnce)
{
    GeneralProcessor p;
    const std::vector<std::pair<ElementPtr, double>> cases{
        {rational(-227727496, 25303065), -0.24401983696322344},
        {rational(-299, 3), -360.9146374151032},
        {rational(-1147, 7), -673.1388400952845},
    };
    for (const auto& [x, expected] : cases) {
        const ElementPtr value = p.lnGamma(x);
        ASSERT_TRUE(value->isType(engine::ElementType::Floating)) << describe(value);
        EXPECT_EQ(engine::as<engine::Floating>(value).getValue(), expected) << describe(x);
    }
}

// Away from the poles the library's gamma of the nearest double is corrected
// for the rest of the rounding, which at 100 is worth a hundred units.
TEST(GammaOfExactArguments, ElsewhereTheRestOfTheRoundingCounts)
{
    GeneralProcessor p;
    EXPECT_TRUE(withinUnits(p.trueGamma(rational(301, 3)), 4.327006082271533e+156, 4));
}

TEST(GammaOfExactArguments, OnlyAWholeValueIsAPole)
{
    GeneralProcessor p;
    // Its double -4503599627370496 is whole; Gamma of it is below the double range.
    const ElementPtr tiny = p.trueGamma(rational(-9007199254740993, 2));
    ASSERT_TRUE(tiny->isType(engine::ElementType::Floating)) << describe(tiny);
    EXPECT_EQ(engine::as<engine::Floating>(tiny).getValue(), 0.0);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lnGamma(rational(-6, 3)); }, "BAD_VAL",
                                                   "engine::GeneralProcessor::lnGamma"));
}

TEST_F(Gamma, InfiniteResultsBecomeInfinitiesWithTheOverflowFlag)
{
    const std::vector<std::tuple<Function, ElementPtr, const char*>> cases = {
        {&GeneralProcessor::trueGamma, floating(0.0), "EInfinity +1"},
        {&GeneralProcessor::trueGamma, floating(-0.0), "EInfinity -1"},
        {&GeneralProcessor::trueGamma, floating(200.0), "EInfinity +1"},
        {&GeneralProcessor::lnGamma, floating(0.0), "EInfinity +1"},
        {&GeneralProcessor::lnGamma, floating(-0.0), "EInfinity +1"},
    };
    for (const auto& [function, x, expected] : cases) {
        p.clearFlags();
        EXPECT_EQ(describe((p.*function)(x)), expected) << describe(x);
        EXPECT_EQ(p.getFlags(), engine::FLT_OF);
    }
}

TEST_F(Gamma, ErrorFunctions)
{
    EXPECT_EQ(describe(p.erf(integer(0))), "Integer 0");
    EXPECT_EQ(describe(p.erfc(integer(0))), "Integer 1");
    EXPECT_EQ(describe(p.erf(floating(0.0))), "Floating 0");
    EXPECT_EQ(describe(p.erfc(floating(0.0))), "Floating 1");
    expectFloatingNear(p.erf(integer(1)), 0.8427007929497149);
    expectFloatingNear(p.erfc(rational(1, 2)), 0.4795001221869535);
    EXPECT_EQ(describe(p.erfc(integer(30))), "Floating 0");
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(Gamma, OnlyRealScalarsAreAccepted)
{
    const std::vector<std::pair<Function, const char*>> functions = {
        {&GeneralProcessor::trueGamma, "engine::GeneralProcessor::trueGamma"},
        {&GeneralProcessor::lnGamma, "engine::GeneralProcessor::lnGamma"},
        {&GeneralProcessor::erf, "engine::GeneralProcessor::erf"},
        {&GeneralProcessor::erfc, "engine::GeneralProcessor::erfc"},
    };
    for (const auto& [function, context] : functions) {
        for (const auto& x : {complex(1, 1), infinity(1), boolean(true), binary8(1), row({integer(1)})}) {
            EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*function)(x); }, "BAD_TYPE", context))
                << context << " " << describe(x);
        }
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*function)(nullptr); }, "NULLPTR", context));
    }
}

}  // namespace
}  // namespace tarvik_test
