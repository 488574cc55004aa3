/*
 * Tests the gamma, log-gamma and error functions of GeneralProcessor on a ProcessorTest fixture
 * that supplies the processor p. Whole Integer operands give exact factorials until the value
 * leaves the Integer range; after that they give a Floating with the INT_OF flag, and from 172 on
 * a refusal from fact. Poles, wrong types and null operands are refused with a given message key
 * and function context. Library results are compared with a relative tolerance.
 */
#include <cmath>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using engine::GeneralProcessor;
using Function = ElementPtr (GeneralProcessor::*)(const ElementPtr&);

// The library functions may differ in the last bits between platforms.
void expectFloatingNear(const ElementPtr& x, double expected)
{
    // The tolerance is 1e-14 relative to the expected value, plus 1e-300 so that a zero
    // expectation still gets a positive bound.
    ASSERT_TRUE(x && x->isType(engine::ElementType::Floating)) << describe(x);
    EXPECT_NEAR(engine::as<engine::Floating>(x).getValue(), expected, std::fabs(expected) * 1e-14 + 1e-300);
}

using Gamma = ProcessorTest;

TEST_F(Gamma, WholeArgumentsAreExactFactorials)
{
    // trueGamma(n) is (n - 1)!, so gamma 5 = 4! = 24 and gamma 21 = 20! = 2432902008176640000,
    // which still fits a signed 64-bit Integer.
    EXPECT_EQ(describe(p.trueGamma(integer(1))), "Integer 1");
    EXPECT_EQ(describe(p.trueGamma(integer(2))), "Integer 1");
    EXPECT_EQ(describe(p.trueGamma(integer(5))), "Integer 24");
    EXPECT_EQ(describe(p.trueGamma(integer(21))), "Integer 2432902008176640000");
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(Gamma, WholeArgumentsBeyondTheIntegersFallBackToFloating)
{
    // 21! = 51090942171709440000 passes the signed 64-bit range, so the result turns Floating and
    // INT_OF is raised. 170! is still a finite double, but 171! would exceed the largest double,
    // so gamma 172 is refused.
    expectFloatingNear(p.trueGamma(integer(22)), 51090942171709440000.0);
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
    expectFloatingNear(p.trueGamma(integer(171)), 7.257415615307994e306);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trueGamma(integer(172)); }, "TOO_LRGE",
                                                   "engine::GeneralProcessor::fact"));
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(Gamma, PolesAreRejected)
{
    // Zero and the negative whole values are poles whatever their type; -4/2 is the Rational -2.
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
    // gamma(1/2) = sqrt(pi), and gamma(-1/2) = gamma(1/2)/(-1/2) = -2 sqrt(pi).
    const double rootPi = std::sqrt(3.141592653589793);
    expectFloatingNear(p.trueGamma(floating(-0.5)), -2 * rootPi);
    expectFloatingNear(p.trueGamma(rational(1, 2)), rootPi);
    // A whole Floating stays Floating.
    expectFloatingNear(p.trueGamma(floating(5.0)), 24.0);
    // gamma(-2.5) = -8 sqrt(pi)/15, about -0.9453, and the logarithm of its magnitude is -0.0562.
    // lnGamma yields a Floating even for the exact ln 0! = ln 1! = 0, and lnGamma 10 is ln 9!.
    expectFloatingNear(p.lnGamma(floating(-2.5)), -0.05624371649767405);
    EXPECT_EQ(describe(p.lnGamma(integer(1))), "Floating 0");
    EXPECT_EQ(describe(p.lnGamma(integer(2))), "Floating 0");
    expectFloatingNear(p.lnGamma(integer(10)), std::log(362880.0));
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(Gamma, InfiniteResultsBecomeInfinitiesWithTheOverflowFlag)
{
    // Gamma at ±0 carries the sign of the zero into the infinity, and gamma 200 exceeds the
    // largest double. lnGamma of either zero is +infinity. Each of these raises FLT_OF instead of
    // throwing.
    const std::vector<std::tuple<Function, ElementPtr, const char*>> cases = {
        {&GeneralProcessor::trueGamma, floating(0.0), "EInfinity +1"},
        {&GeneralProcessor::trueGamma, floating(-0.0), "EInfinity -1"},
        {&GeneralProcessor::trueGamma, floating(200.0), "EInfinity +1"},
        {&GeneralProcessor::lnGamma, floating(0.0), "EInfinity +1"},
        {&GeneralProcessor::lnGamma, floating(-0.0), "EInfinity +1"},
    };
    for (const auto& [function, x, expected] : cases) {
        // Flags are cleared before each case so that FLT_OF is checked per case.
        p.clearFlags();
        EXPECT_EQ(describe((p.*function)(x)), expected) << describe(x);
        EXPECT_EQ(p.getFlags(), engine::FLT_OF);
    }
}

TEST_F(Gamma, ErrorFunctions)
{
    // An exact zero keeps an exact result and a Floating zero keeps a Floating one. erfc 30
    // underflows to Floating 0 without raising any flag.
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
        // Each of these operand kinds must be refused with BAD_TYPE by all four functions.
        for (const auto& x : {complex(1, 1), infinity(1), boolean(true), binary8(1), row({integer(1)})}) {
            EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*function)(x); }, "BAD_TYPE", context))
                << context << " " << describe(x);
        }
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*function)(nullptr); }, "NULLPTR", context));
    }
}

}  // namespace
}  // namespace tarvik_test
