/*
 * Tests the processor's element factories and predicates: the make* methods that turn raw doubles,
 * fractions and signs into elements while raising flags, setComplex's collapsing of parts, the
 * sign and zero predicates, and the free function exceedsInt64. Factory tests go through make(),
 * which runs one call on a fresh processor and returns both what the call wrote into its output
 * slot and the flags it raised, so each case sees only its own flags. Expected values are built
 * with the test helpers and compared by describe() text. throwsExactly pins the exception type,
 * its code and the raising method.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_test_support.h"
#include "support/exception_expectations.h"

using namespace engine;
using namespace tarvik_test;

namespace {

// These special doubles serve as inputs to makeFloating, the predicates and exceedsInt64.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A factory call on a fresh processor: its result and the flags it raised.
struct Made {
    // Whatever the factory left in the output slot; it stays empty if nothing was written.
    ElementPtr result;
    // The processor's flags after the call; the fresh processor starts with none.
    int32_t flags;
};

// The factories write through an ElementPtr& instead of returning, so the lambda receives both the
// processor and the slot to fill.
Made make(const std::function<void(GeneralProcessor&, ElementPtr&)>& factory)
{
    GeneralProcessor p;
    ElementPtr result;
    factory(p, result);
    return {result, p.getFlags()};
}

}  // namespace

// The singleton accessor must hand back the very object named processor, compared by address.
TEST(ProcessorFrame, InstanceIsTheGlobalProcessor) { EXPECT_EQ(&GeneralProcessor::instance(), &processor); }

TEST(ProcessorFrame, MakeErrorRaisesErrCalc)
{
    const Made made = make([](GeneralProcessor& p, ElementPtr& r) { p.makeError(r, "DIV_ZERO"); });
    EXPECT_EQ(describe(made.result), describe(error("DIV_ZERO")));
    // Building an error element raises ERR_CALC and no other flag.
    EXPECT_EQ(made.flags, ERR_CALC);
}

TEST(ProcessorFrame, MakeErrorUnderATrapBuildsNothing)
{
    GeneralProcessor p;
    // FLT_OF is both set and trapped before the call. makeError then throws FlagException without
    // writing the slot, still records ERR_CALC beside FLT_OF, and leaves the trap mask at zero.
    p.setFlag(FLT_OF);
    p.setTrap(FLT_OF);
    const ElementPtr before = integer(1);
    ElementPtr result = before;
    EXPECT_THROW(p.makeError(result, "NAN"), TarvikProcessor::FlagException);
    EXPECT_EQ(result, before);
    EXPECT_EQ(p.getFlags(), ERR_CALC | FLT_OF);
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST(ProcessorFrame, MakeFloating)
{
    struct Case {
        double value;
        ElementPtr expected;
        int32_t flags;
    };
    // Infinities become a signed EInfinity with FLT_OF, and a NaN becomes the NAN error with
    // ERR_CALC. Finite values, including -0 and the largest double, pass through without a flag.
    const std::vector<Case> cases = {
        {kInf, infinity(1), FLT_OF},
        {-kInf, infinity(-1), FLT_OF},
        {kNaN, error("NAN"), ERR_CALC},
        {-0.0, floating(-0.0), 0},
        {1.5, floating(1.5), 0},
        {std::numeric_limits<double>::max(), floating(std::numeric_limits<double>::max()), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Made made = make([&](GeneralProcessor& p, ElementPtr& r) { p.makeFloating(r, c.value); });
        EXPECT_EQ(describe(made.result), describe(c.expected));
        EXPECT_EQ(made.flags, c.flags);
    }
}

TEST(ProcessorFrame, MakeFloatingOfAnInfinityUnderTheTrapThrows)
{
    GeneralProcessor p;
    p.setTrap(FLT_OF);
    ElementPtr result;
    EXPECT_THROW(p.makeFloating(result, -kInf), TarvikProcessor::FlagException);
    // Even under a trap, the flag is recorded before the throw.
    EXPECT_TRUE(p.hasFlag(FLT_OF));
}

TEST(ProcessorFrame, MakeRational)
{
    struct Case {
        RationalValue value;
        ElementPtr expected;
        int32_t flags;
    };
    // A denominator of 1 yields an Integer, and a zero denominator yields the NAN error whatever
    // the numerator. Other fractions are reduced, as -6/4 becomes -3/2.
    const std::vector<Case> cases = {
        {{6, 1}, integer(6), 0},          {{kInt64Min, 1}, integer(kInt64Min), 0},
        {{0, 0}, error("NAN"), ERR_CALC}, {{5, 0}, error("NAN"), ERR_CALC},
        {{3, 4}, rational(3, 4), 0},      {{-6, 4}, rational(-3, 2), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.expected));
        const Made made = make([&](GeneralProcessor& p, ElementPtr& r) { p.makeRational(r, c.value); });
        EXPECT_EQ(describe(made.result), describe(c.expected));
        EXPECT_EQ(made.flags, c.flags);
    }
    GeneralProcessor p;
    ElementPtr result;
    // Unlike kInt64Min/1, kInt64Min/3 throws an overflow with the message "Overflow: neg" instead
    // of producing an element.
    EXPECT_TRUE(throwsOverflow([&] { p.makeRational(result, RationalValue(kInt64Min, 3)); }, "Overflow: neg"));
}

TEST(ProcessorFrame, MakeFraction)
{
    struct Case {
        int64_t numerator, denominator;
        ElementPtr expected;
        int32_t flags;
    };
    // A negative denominator moves its sign to the numerator, so 3/-6 becomes -1/2. The two
    // fractions whose sign move would negate kInt64Min come back as Floating: 1/kInt64Min is
    // -2^-63, about -1.0842e-19, and kInt64Min/-1 is 2^63.
    const std::vector<Case> cases = {
        {3, -6, rational(-1, 2), 0},
        {5, -1, integer(-5), 0},
        {-5, -1, integer(5), 0},
        {4, 0, error("NAN"), ERR_CALC},
        {kInt64Min, 0, error("NAN"), ERR_CALC},
        {1, kInt64Min, floating(-1.0842021724855044e-19), 0},
        {kInt64Min, -1, floating(9223372036854775808.0), 0},
        {kInt64Min, 1, integer(kInt64Min), 0},
        {0, -5, rational(0, 1), 0},
        // The denominator is tested before the fraction is reduced.
        {-6, -3, rational(2, 1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        const Made made =
            make([&](GeneralProcessor& p, ElementPtr& r) { p.makeFraction(r, c.numerator, c.denominator); });
        EXPECT_EQ(describe(made.result), describe(c.expected));
        EXPECT_EQ(made.flags, c.flags);
    }
    GeneralProcessor p;
    ElementPtr result;
    // kInt64Min/2 likewise throws instead of yielding -2^62.
    EXPECT_TRUE(throwsOverflow([&] { p.makeFraction(result, kInt64Min, 2); }, "Overflow: neg"));
}

TEST(ProcessorFrame, MakeInfinityAndConstants)
{
    // Sign 0 is accepted and gives the unsigned infinity; none of the three signs raises a flag.
    for (const int32_t sign : {1, -1, 0}) {
        const Made made = make([&](GeneralProcessor& p, ElementPtr& r) { p.makeInfinity(r, sign); });
        EXPECT_EQ(describe(made.result), describe(infinity(sign)));
        EXPECT_EQ(made.flags, 0);
    }
    // kInt64Min, the one int64 with no positive counterpart, passes through makeInteger unchanged.
    const Made made = make([](GeneralProcessor& p, ElementPtr& r) { p.makeInteger(r, kInt64Min); });
    EXPECT_EQ(describe(made.result), describe(integer(kInt64Min)));

    GeneralProcessor p;
    const ElementPtr pi = p.makePi();
    const ElementPtr halfPi = p.makeHalfPi();
    ASSERT_TRUE(pi->isType(ElementType::Floating));
    ASSERT_TRUE(halfPi->isType(ElementType::Floating));
    // The constants are compared by exact bit pattern, so any change in their rounding fails here.
    EXPECT_EQ(std::bit_cast<uint64_t>(as<Floating>(pi).getValue()), uint64_t{0x400921FB54442D18});
    EXPECT_EQ(std::bit_cast<uint64_t>(as<Floating>(halfPi).getValue()), uint64_t{0x3FF921FB54442D18});
    // Each makePi call builds a new element rather than sharing one.
    EXPECT_NE(p.makePi(), pi);
}

TEST(ProcessorFrame, SetComplex)
{
    struct Case {
        const char* name;
        ElementPtr re, im;
        ElementPtr expected;
    };
    // An error in either part gives the NAN error, and an error outranks an infinite part; an
    // infinite part alone gives unsigned infinity. A zero imaginary part that is Floating or
    // Rational keeps the Complex, and a String real is accepted. Unlike makeError, none of these
    // cases raises a flag.
    const std::vector<Case> cases = {
        {"Integer parts", integer(0), integer(3), complex(integer(0), integer(3))},
        {"Floating zero imaginary", integer(1), floating(0.0), complex(integer(1), floating(0.0))},
        {"Rational zero imaginary", floating(1.5), rational(0, 1), complex(floating(1.5), rational(0, 1))},
        {"Error real", error("X"), integer(1), error("NAN")},
        {"Error imaginary", integer(1), error("X"), error("NAN")},
        {"Error before infinity", infinity(1), error("X"), error("NAN")},
        {"infinite real", infinity(-1), integer(1), infinity(0)},
        {"infinite imaginary", integer(0), infinity(1), infinity(0)},
        {"string part", std::make_shared<EString>("s"), integer(1),
         complex(std::make_shared<EString>("s"), integer(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Made made = make([&](GeneralProcessor& p, ElementPtr& r) { p.setComplex(r, c.re, c.im); });
        EXPECT_EQ(describe(made.result), describe(c.expected));
        EXPECT_EQ(made.result->isInvalid(), c.expected->isInvalid());
        EXPECT_EQ(made.flags, 0);
    }
}

TEST(ProcessorFrame, SetComplexSharesItsParts)
{
    GeneralProcessor p;
    const ElementPtr re = floating(2.5);
    const ElementPtr im = rational(1, 3);
    ElementPtr result;

    // An Integer 0 imaginary part makes setComplex return the real part itself, the same pointer,
    // rather than a Complex.
    p.setComplex(result, re, integer(0));
    EXPECT_EQ(result, re);

    // The Integer-zero test comes before any test of the real part.
    const ElementPtr text = std::make_shared<EString>("s");
    p.setComplex(result, text, integer(0));
    EXPECT_EQ(result, text);

    // With a nonzero imaginary part, the Complex holds the caller's part objects, not copies.
    p.setComplex(result, re, im);
    ASSERT_TRUE(result->isType(ElementType::Complex));
    EXPECT_EQ(as<Complex>(result).getReal(), re);
    EXPECT_EQ(as<Complex>(result).getImaginary(), im);
}

TEST(ProcessorFrame, SetComplexRejectsEmptyAndInvalidParts)
{
    GeneralProcessor p;
    ElementPtr result;
    const char* context = "engine::GeneralProcessor::setComplex";
    EXPECT_TRUE(throwsExactly<TechnicalError>([&] { p.setComplex(result, nullptr, integer(1)); }, "NULLPTR", context));
    EXPECT_TRUE(throwsExactly<TechnicalError>([&] { p.setComplex(result, integer(1), nullptr); }, "NULLPTR", context));
    // An invalid Complex given as a part is refused with BAD_TYPE. None of the refusals in this
    // test raises a flag.
    const ElementPtr invalid = complex(infinity(1), integer(1));
    EXPECT_TRUE(throwsExactly<BadArgument>([&] { p.setComplex(result, invalid, integer(1)); }, "BAD_TYPE", context));
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(ProcessorFrame, SignAndZeroPredicates)
{
    struct Case {
        ElementPtr x;
        bool zero, positiveZero, negativeZero, positive, negative;
    };
    // Integer, Rational and Binary zeros count as both positive and negative zero, while Floating
    // zeros keep their IEEE sign. A Complex counts as zero only when both parts are zero, and
    // otherwise has no sign. A NaN, the unsigned infinity, the Binary8 0x80, Booleans, tuples,
    // strings and errors satisfy none of the predicates.
    const std::vector<Case> cases = {
        {integer(0), true, true, true, false, false},
        {integer(5), false, false, false, true, false},
        {integer(kInt64Min), false, false, false, false, true},
        {floating(0.0), true, true, false, false, false},
        {floating(-0.0), true, false, true, false, false},
        {floating(2.5), false, false, false, true, false},
        {floating(-2.5), false, false, false, false, true},
        {floating(kNaN), false, false, false, false, false},
        {rational(0, 1), true, true, true, false, false},
        {rational(-1, 3), false, false, false, false, true},
        // Signs are read from the numerator alone: 1/-2 counts as positive.
        {rational(2, -4), false, false, false, true, false},
        {complex(integer(0), floating(-0.0)), true, true, true, false, false},
        {complex(integer(0), integer(2)), false, false, false, false, false},
        {complex(integer(-1), integer(0)), false, false, false, false, false},
        {infinity(1), false, false, false, true, false},
        {infinity(-1), false, false, false, false, true},
        {infinity(0), false, false, false, false, false},
        {std::make_shared<Binary16>(uint16_t{0}), true, true, true, false, false},
        {std::make_shared<Binary64>(uint64_t{0}), true, true, true, false, false},
        {std::make_shared<Binary8>(uint8_t{0x80}), false, false, false, false, false},
        {std::make_shared<Boolean>(false), false, false, false, false, false},
        {std::make_shared<ETuple>(ElementVector{}, 1), false, false, false, false, false},
        {std::make_shared<ETuple>(ElementVector{integer(0)}, 1), false, false, false, false, false},
        {std::make_shared<EString>(""), false, false, false, false, false},
        {error("NAN"), false, false, false, false, false},
    };
    GeneralProcessor p;
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.x));
        EXPECT_EQ(p.isZero(c.x), c.zero);
        EXPECT_EQ(p.isPositiveZero(c.x), c.positiveZero);
        EXPECT_EQ(p.isNegativeZero(c.x), c.negativeZero);
        EXPECT_EQ(p.isPositive(c.x), c.positive);
        EXPECT_EQ(p.isNegative(c.x), c.negative);
    }
    // None of the predicates raises a flag for any of these inputs.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(ProcessorFrame, PredicatesRejectEmptyPointersAndInvalidComplexes)
{
    using Predicate = bool (GeneralProcessor::*)(const ElementPtr&);
    struct Case {
        const char* name;
        Predicate predicate;
    };
    const std::vector<Case> cases = {
        {"isZero", &GeneralProcessor::isZero},
        {"isPositiveZero", &GeneralProcessor::isPositiveZero},
        {"isNegativeZero", &GeneralProcessor::isNegativeZero},
        {"isPositive", &GeneralProcessor::isPositive},
        {"isNegative", &GeneralProcessor::isNegative},
        {"isInEpsilonInverse", &GeneralProcessor::isInEpsilonInverse},
    };
    // An invalid Complex holds no parts: it is refused before any part is looked for.
    const ElementPtr invalid = complex(integer(1), nullptr);
    GeneralProcessor p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string context = std::string("engine::GeneralProcessor::") + c.name;
        // Each predicate, including isInEpsilonInverse, refuses a null pointer with NULLPTR and
        // the invalid Complex with BAD_TYPE, each under its own name.
        EXPECT_TRUE(throwsExactly<TechnicalError>([&] { (p.*c.predicate)(nullptr); }, "NULLPTR", context.c_str()));
        EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*c.predicate)(invalid); }, "BAD_TYPE", context.c_str()));
    }
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(ProcessorFrame, ExceedsInt64)
{
    // The largest double below 2^63 still fits, but the next double below -2^63 does not; -2^63
    // itself equals kInt64Min and fits.
    const double below2To63 = std::nextafter(0x1p63, 0.0);
    const double belowMinus2To63 = std::nextafter(-0x1p63, -kInf);
    struct Case {
        double v;
        bool exceeds;
    };
    const std::vector<Case> cases = {
        {0.0, false},
        {-0.0, false},
        {-9223372036854775808.0, false},
        {below2To63, false},
        {9223372036854775808.0, true},
        {belowMinus2To63, true},
        {1e300, true},
        {-1e300, true},
        {kInf, true},
        {-kInf, true},
        // A NaN cannot be truncated either; refusing it keeps its callers from converting it.
        {kNaN, true},
        {2.5, false},
        {-9.2e18, false},
    };
    // Doubles between 2^62 and 2^63 are 1024 apart, so the neighbour below 2^63 is
    // 9223372036854775808 - 1024.
    EXPECT_EQ(below2To63, 9223372036854774784.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(exceedsInt64(c.v), c.exceeds);
    }
}
