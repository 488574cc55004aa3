/*
 * Tests neg, inv and abs on GeneralProcessor, and isInEpsilonInverse, by matching each result's
 * description and the processor's flag word against the expected ones. runCases gives every case
 * its own processor and also requires a new element back. expectRejected checks that unsupported
 * operands throw BadArgument with BAD_TYPE and null throws TechnicalError with NULLPTR, both
 * carrying the method's qualified name.
 */
#include <gtest/gtest.h>

#include "engine/processor/processor_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&);

// expected is the description text of the result; flags is the exact flag word the call must
// leave.
struct UnaryCase {
    ElementPtr x;
    std::string expected;
    int32_t flags;
};

// A fresh processor per case, so the flags compared come from that one call alone.
void runCases(Operation operation, const std::vector<UnaryCase>& cases)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        const auto result = (p.*operation)(c.x);
        EXPECT_EQ(describe(result), c.expected) << describe(c.x);
        EXPECT_EQ(p.getFlags(), c.flags) << describe(c.x);
        // A pointer comparison: even a value left unchanged must come back as a new element.
        EXPECT_NE(result, c.x) << "a new element is expected for " << describe(c.x);
    }
}

// One processor serves every rejected operand; throwsExactly checks the exception type, code and
// context.
void expectRejected(Operation operation, const char* context, const std::vector<ElementPtr>& operands)
{
    GeneralProcessor p;
    for (const auto& x : operands) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*operation)(x); }, "BAD_TYPE", context)) << describe(x);
    }
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(nullptr); }, "NULLPTR", context));
}

}  // namespace

TEST(Negation, EveryNumberKeepsItsType)
{
    // Negating kInt64Min would give 9223372036854775808, one past the int64 maximum, so the result
    // moves to Floating and INT_OF is raised. A Rational of value 2 comes back as Integer -2, and
    // a Complex with an Integer zero imaginary part as its real part alone. rational(3, 0) yields
    // Error NAN with ERR_CALC.
    runCases(&GeneralProcessor::neg,
             {
                 {integer(5), "Integer -5", 0},
                 {integer(kInt64Max), "Integer -9223372036854775807", 0},
                 {integer(kInt64Min), "Floating 9.2233720368547758e+18", engine::INT_OF},
                 {floating(0.0), "Floating -0", 0},
                 {floating(-0.0), "Floating 0", 0},
                 {floating(2.5), "Floating -2.5", 0},
                 {rational(-1, 3), "Rational 1/3", 0},
                 {rational(2, 1), "Integer -2", 0},
                 {rational(3, 0), "Error NAN", engine::ERR_CALC},
                 {infinity(1), "EInfinity -1", 0},
                 {infinity(-1), "EInfinity +1", 0},
                 {infinity(0), "EInfinity 0", 0},
                 {complex(3, -4), "Complex(Integer -3, Integer 4)", 0},
                 {complex(integer(3), integer(0)), "Integer -3", 0},
                 {complex(floating(1.5), rational(1, 2)), "Complex(Floating -1.5, Rational -1/2)", 0},
             });
}

TEST(Negation, WordsWrapWithinTheirWidth)
{
    // Words negate modulo 2 to their width: Binary8 1 gives 256 - 1 = 255, Binary64 2 gives 2^64 -
    // 2 = 18446744073709551614, and 0x8000000000000000 is its own negation.
    runCases(&GeneralProcessor::neg, {
                                         {binary8(1), "Binary8 255", 0},
                                         {binary16(0), "Binary16 0", 0},
                                         {binary32(1), "Binary32 4294967295", 0},
                                         {binary64(UINT64_C(0x8000000000000000)), "Binary64 9223372036854775808", 0},
                                         {binary64(2), "Binary64 18446744073709551614", 0},
                                     });
}

TEST(Negation, CollectionsKeepTheirShape)
{
    // Entries of mixed kinds are negated one by one, each by its own rule.
    runCases(&GeneralProcessor::neg,
             {
                 {row({integer(1), integer(2)}), "Row[Integer -1, Integer -2]", 0},
                 {column({rational(1, 2)}), "Column[Rational -1/2]", 0},
                 {matrix({{integer(1), floating(-2.0)}, {binary8(1), complex(0, 1)}}),
                  "Matrix[Integer -1, Floating 2; Binary8 255, Complex(Integer 0, Integer -1)]", 0},
             });
    // The result must keep the 1 by 3 shape, and one entry without a negation rejects the whole
    // row.
    GeneralProcessor p;
    const auto negated = p.neg(matrix({{integer(1), integer(2), integer(3)}}));
    EXPECT_EQ(engine::as<engine::Matrix>(negated).getRowCount(), 1u);
    EXPECT_EQ(engine::as<engine::Matrix>(negated).getColumnCount(), 3u);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.neg(row({integer(1), boolean(true)}));
        },
        "BAD_TYPE", "engine::GeneralProcessor::neg"));
}

TEST(Negation, RejectsWhatHasNoNegation)
{
    // UInteger is rejected here although words and collections are accepted.
    expectRejected(&GeneralProcessor::neg, "engine::GeneralProcessor::neg",
                   {error("E"), string("s"), boolean(false), std::make_shared<engine::UInteger>(1)});
}

TEST(Reciprocal, ExactWhereTheValueIsAFraction)
{
    // Exact results stay exact: 4 gives 1/4 and -1/3 gives Integer -3 once the denominator is 1.
    // kInt64Min gives -2^-63, about -1.0842e-19, as a Floating with INT_OF. 1/1e-310 is 1e310,
    // past the double maximum, so it becomes EInfinity +1 with FLT_OF. Every infinity gives 0, and
    // 3+4i gives (3-4i)/25.
    runCases(&GeneralProcessor::inv, {
                                         {integer(4), "Rational 1/4", 0},
                                         {integer(-4), "Rational -1/4", 0},
                                         {integer(1), "Integer 1", 0},
                                         {integer(-1), "Integer -1", 0},
                                         {integer(kInt64Min), "Floating -1.0842021724855044e-19", engine::INT_OF},
                                         {integer(kInt64Max), "Rational 1/9223372036854775807", 0},
                                         {rational(2, 3), "Rational 3/2", 0},
                                         {rational(-1, 3), "Integer -3", 0},
                                         {rational(-2, 5), "Rational -5/2", 0},
                                         {floating(0.5), "Floating 2", 0},
                                         {floating(-4.0), "Floating -0.25", 0},
                                         {floating(1e-310), "EInfinity +1", engine::FLT_OF},
                                         {infinity(1), "Integer 0", 0},
                                         {infinity(-1), "Integer 0", 0},
                                         {infinity(0), "Integer 0", 0},
                                         {complex(3, 4), "Complex(Rational 3/25, Rational -4/25)", 0},
                                         {complex(0, 2), "Complex(Integer 0, Rational -1/2)", 0},
                                         {complex(0, 1), "Complex(Integer 0, Integer -1)", 0},
                                         {complex(floating(0.5), integer(0)), "Floating 2", 0},
                                     });
}

TEST(Reciprocal, ZeroIsAPlainBadArgument)
{
    GeneralProcessor p;
    const char* context = "engine::GeneralProcessor::inv";
    // Zeros of every kind, a Complex of Integer 0 and -0.0 among them, and rational(3, 0) throw
    // DIV_ZERO, and none raises a flag.
    for (const auto& zero :
         {integer(0), floating(0.0), floating(-0.0), complex(integer(0), floating(-0.0)), rational(3, 0)}) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(zero); }, "DIV_ZERO", context)) << describe(zero);
    }
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(Reciprocal, RationalZeroGivesInfinity)
{
    // A Rational element of value 0, which no factory builds.
    GeneralProcessor p;
    // Unlike the zeros above, this value does not throw: it inverts to +infinity and raises
    // FLT_OF.
    EXPECT_EQ(describe(p.inv(rational(0, 5))), "EInfinity +1");
    EXPECT_EQ(p.getFlags(), engine::FLT_OF);
}

TEST(Reciprocal, RejectsWhatHasNoReciprocal)
{
    // inv rejects binary words and collections, which neg accepts.
    expectRejected(&GeneralProcessor::inv, "engine::GeneralProcessor::inv",
                   {error("E"), string("s"), boolean(true), binary8(2), row({integer(2)})});
}

TEST(AbsoluteValue, MagnitudeOfEveryRealNumber)
{
    // kInt64Min again leaves Integer for Floating with INT_OF; the infinities of every sign have
    // no magnitude here and give Error NAN with ERR_CALC.
    runCases(&GeneralProcessor::abs, {
                                         {integer(-5), "Integer 5", 0},
                                         {integer(5), "Integer 5", 0},
                                         {integer(0), "Integer 0", 0},
                                         {integer(kInt64Min), "Floating 9.2233720368547758e+18", engine::INT_OF},
                                         {floating(-0.0), "Floating 0", 0},
                                         {floating(-2.5), "Floating 2.5", 0},
                                         {rational(-1, 3), "Rational 1/3", 0},
                                         {rational(2, 3), "Rational 2/3", 0},
                                         {rational(3, 0), "Error NAN", engine::ERR_CALC},
                                         {infinity(1), "Error NAN", engine::ERR_CALC},
                                         {infinity(-1), "Error NAN", engine::ERR_CALC},
                                         {infinity(0), "Error NAN", engine::ERR_CALC},
                                     });
}

TEST(AbsoluteValue, RejectsWhatHasNoMagnitude)
{
    // abs rejects binary words and collections, which neg accepts.
    expectRejected(&GeneralProcessor::abs, "engine::GeneralProcessor::abs",
                   {error("E"), string("s"), boolean(true), binary16(3), row({integer(2)}), matrix({{integer(1)}})});
}

// The epsilon test of the predicates rests on the absolute value.
TEST(EpsilonInverse, BelowTwoToThe52)
{
    // The bound is 2^52 = 4503599627370496: magnitudes below it are inside, those at or above it
    // are outside. -9007199254740991/2 is -4503599627370495.5, inside; 9007199254740993/2 is
    // 4503599627370496.5, outside. kInt64Min lies outside, and its absolute value raises INT_OF,
    // which must be the only flag left at the end.
    GeneralProcessor p;
    EXPECT_TRUE(p.isInEpsilonInverse(integer(-4503599627370495)));
    EXPECT_FALSE(p.isInEpsilonInverse(integer(4503599627370496)));
    EXPECT_FALSE(p.isInEpsilonInverse(integer(kInt64Min)));
    EXPECT_TRUE(p.isInEpsilonInverse(floating(-4503599627370495.0)));
    EXPECT_FALSE(p.isInEpsilonInverse(floating(4503599627370496.0)));
    EXPECT_TRUE(p.isInEpsilonInverse(rational(-9007199254740991, 2)));
    EXPECT_FALSE(p.isInEpsilonInverse(rational(9007199254740993, 2)));
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
}

TEST(EpsilonInverse, RejectedOrInfiniteOperandsAreOutside)
{
    GeneralProcessor p;
    // Rejected operands give false without raising a flag; an infinity gives false and raises
    // ERR_CALC, as its absolute value does; null still throws.
    EXPECT_FALSE(p.isInEpsilonInverse(boolean(true)));
    EXPECT_FALSE(p.isInEpsilonInverse(matrix({{integer(1)}})));
    EXPECT_EQ(p.getFlags(), 0);
    EXPECT_FALSE(p.isInEpsilonInverse(infinity(1)));
    EXPECT_EQ(p.getFlags(), engine::ERR_CALC);
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.isInEpsilonInverse(nullptr); }, "NULLPTR",
                                                      "engine::GeneralProcessor::isInEpsilonInverse"));
}
