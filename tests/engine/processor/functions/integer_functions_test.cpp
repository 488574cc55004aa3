/*
 * Checks GeneralProcessor's counting, rounding and integer-power operations: increment and
 * decrement, gcd and lcm, factorial, permutations and combinations, nthPow and square, and floor,
 * ceil and round. Result cases are collected as Case values and run by runCases; refusals are
 * collected as Failure values and run by expectFailures. Both runners use a new processor per
 * entry, so flags never carry from one entry to the next. Results are compared by their described
 * string, together with the exact flag word. Refusals are compared by exception type, code and the
 * fully qualified context. Both runners also require the trap mask to stay zero.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "engine/processor/processor_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Unary = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&);
using Binary = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&, const GeneralProcessor::Ptr&);

// One named call together with its expected described result and the flag word it must leave
// behind.
struct Case {
    const char* name;
    // The call receives the processor that runCases creates, so the operation runs on that case's
    // own processor.
    std::function<ElementPtr(GeneralProcessor&)> call;
    std::string expected;
    // This is compared with the whole getFlags word, so 0 means no flag may be raised.
    int32_t flags;
};

// Every case runs on a new processor, so a flag raised by one case cannot satisfy or spoil the
// flags check of the next.
void runCases(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        EXPECT_EQ(describe(c.call(p)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), c.flags) << c.name;
        // None of these operations may arm a trap, even when it raises a flag.
        EXPECT_EQ(p.getTrapMask(), 0) << c.name;
    }
}

// The lambda captures the operation and operand by value. The operand pointer stays alive from
// table construction until runCases invokes the call. flags defaults to 0, meaning no flag is
// expected.
Case unary(const char* name, Unary operation, ElementPtr x, std::string expected, int32_t flags = 0)
{
    return {name, [=](GeneralProcessor& p) { return (p.*operation)(x); }, std::move(expected), flags};
}

// The operands keep their order, so the tables can test both gcd(12, 18) and gcd(18, 12).
Case binary(const char* name, Binary operation, ElementPtr a, ElementPtr b, std::string expected, int32_t flags = 0)
{
    return {name, [=](GeneralProcessor& p) { return (p.*operation)(a, b); }, std::move(expected), flags};
}

// One refusal: the call returns nothing because only its exception matters.
struct Failure {
    const char* name;
    std::function<void(GeneralProcessor&)> call;
    bool invalidValue;  // engine::InvalidValue rather than a plain engine::BadArgument
    // code is the error code expected in the exception, such as "BAD_TYPE"; context is the fully
    // qualified name of the member expected to report it.
    const char* code;
    const char* context;
};

// The invalidValue field chooses which of the two exception types throwsExactly is asked to match,
// so an InvalidValue entry and a BadArgument entry are told apart.
void expectFailures(const std::vector<Failure>& failures)
{
    for (const auto& f : failures) {
        GeneralProcessor p;
        // Captures p by reference so the refused call runs on this entry's processor.
        const auto call = [&] { f.call(p); };
        if (f.invalidValue)
            EXPECT_TRUE(throwsExactly<engine::InvalidValue>(call, f.code, f.context)) << f.name;
        else
            EXPECT_TRUE(throwsExactly<engine::BadArgument>(call, f.code, f.context)) << f.name;
        // A refusal must not leave a trap armed.
        EXPECT_EQ(p.getTrapMask(), 0) << f.name;
    }
}

// Member-function pointers for the tables. The trailing underscores on floor_, ceil_ and round_
// keep these names apart from the floor, ceil and round of the C library.
const auto inc = &GeneralProcessor::inc;
const auto dec = &GeneralProcessor::dec;
const auto gcd = &GeneralProcessor::gcd;
const auto lcm = &GeneralProcessor::lcm;
const auto fact = &GeneralProcessor::fact;
const auto perm = &GeneralProcessor::perm;
const auto combination = &GeneralProcessor::combination;
const auto square = &GeneralProcessor::square;
const auto nthPow = &GeneralProcessor::nthPow;
const auto floor_ = &GeneralProcessor::floor;
const auto ceil_ = &GeneralProcessor::ceil;
const auto round_ = &GeneralProcessor::round;

}  // namespace

// Integer increments stop at the int64 bounds: max - 1 reaches max, and one step further is
// refused. Binary8 to Binary64 words wrap modulo their width, so 255 + 1 gives Binary8 0 and 0 - 1
// gives Binary16 65535. A Boolean increment saturates at true; a Boolean decrement is refused.
TEST(IncrementDecrement, IntegersStopAtTheirBoundsWordsWrap)
{
    runCases({
        unary("inc max-1", inc, integer(kInt64Max - 1), "Integer 9223372036854775807"),
        unary("dec min+1", dec, integer(kInt64Min + 1), "Integer -9223372036854775808"),
        unary("inc -1", inc, integer(-1), "Integer 0"),
        unary("inc Binary8 255", inc, binary8(255), "Binary8 0"),
        unary("dec Binary16 0", dec, binary16(0), "Binary16 65535"),
        unary("inc Binary32", inc, binary32(41), "Binary32 42"),
        unary("inc Binary64 max", inc, binary64(UINT64_C(18446744073709551615)), "Binary64 0"),
        unary("dec Binary64 0", dec, binary64(0), "Binary64 18446744073709551615"),
        unary("inc false", inc, boolean(false), "Boolean true"),
        unary("inc true", inc, boolean(true), "Boolean true"),
    });
    const char* incContext = "engine::GeneralProcessor::inc";
    const char* decContext = "engine::GeneralProcessor::dec";
    // Crossing an Integer bound is an InvalidValue (MAX_INT, MIN_INT), while Floating, Rational,
    // Complex and decremented Boolean operands are BadArgument BAD_TYPE.
    expectFailures({
        {"inc max", [](auto& p) { p.inc(integer(kInt64Max)); }, true, "MAX_INT", incContext},
        {"dec min", [](auto& p) { p.dec(integer(kInt64Min)); }, true, "MIN_INT", decContext},
        {"dec Boolean", [](auto& p) { p.dec(boolean(true)); }, false, "BAD_TYPE", decContext},
        {"inc Floating", [](auto& p) { p.inc(floating(1.5)); }, false, "BAD_TYPE", incContext},
        {"dec Rational", [](auto& p) { p.dec(rational(1, 2)); }, false, "BAD_TYPE", decContext},
        {"inc Complex", [](auto& p) { p.inc(complex(1, 1)); }, false, "BAD_TYPE", incContext},
    });
}

// Pointer comparison: inc of true returns another element even though its value is still true.
TEST(IncrementDecrement, ResultIsANewElement)
{
    GeneralProcessor p;
    const ElementPtr truth = boolean(true);
    EXPECT_NE(p.inc(truth), truth);
}

TEST(DivisorsAndMultiples, EuclideanGcdAndLcm)
{
    runCases({
        binary("gcd(12, 18)", gcd, integer(12), integer(18), "Integer 6"),
        binary("gcd(18, 12)", gcd, integer(18), integer(12), "Integer 6"),
        binary("gcd(7, 7)", gcd, integer(7), integer(7), "Integer 7"),
        binary("gcd(1, max)", gcd, integer(1), integer(kInt64Max), "Integer 1"),
        binary("gcd(max, max - 1)", gcd, integer(kInt64Max), integer(kInt64Max - 1), "Integer 1"),
        binary("lcm(4, 6)", lcm, integer(4), integer(6), "Integer 12"),
        binary("lcm(6, 4)", lcm, integer(6), integer(4), "Integer 12"),
        binary("lcm(2^62, 3)", lcm, integer(INT64_C(4611686018427387904)), integer(3),
               "Floating 1.3835058055282164e+19", engine::INT_OF),
    });
    const ElementPtr seven = integer(7);
    GeneralProcessor p;
    // Even gcd(7, 7) returns a new element rather than its operand.
    EXPECT_NE(p.gcd(seven, seven), seven);
    const char* gcdContext = "engine::GeneralProcessor::gcd";
    const char* lcmContext = "engine::GeneralProcessor::lcm";
    // Zero and negative operands are refused as BAD_VAL but as BadArgument, unlike the
    // InvalidValue of an inc overflow. In gcd(-4.0, 6) the operand's type is checked before its
    // sign.
    expectFailures({
        {"gcd(0, 5)", [](auto& p) { p.gcd(integer(0), integer(5)); }, false, "BAD_VAL", gcdContext},
        {"gcd(-4, 6)", [](auto& p) { p.gcd(integer(-4), integer(6)); }, false, "BAD_VAL", gcdContext},
        {"gcd(4, 6.0)", [](auto& p) { p.gcd(integer(4), floating(6.0)); }, false, "BAD_TYPE", gcdContext},
        {"gcd(-4.0, 6) type first", [](auto& p) { p.gcd(floating(-4.0), integer(6)); }, false, "BAD_TYPE", gcdContext},
        {"lcm(4, 0)", [](auto& p) { p.lcm(integer(4), integer(0)); }, false, "BAD_VAL", lcmContext},
        {"lcm(1/2, 3)", [](auto& p) { p.lcm(rational(1, 2), integer(3)); }, false, "BAD_TYPE", lcmContext},
    });
}

// 20! = 2432902008176640000 is the last factorial below int64 max; 21! ≈ 5.1e19 no longer fits.
// Like combination(52, 5), perm(5, 5) = 120 stays an exact Integer.
TEST(FactorialAndPermutations, ExactThenFloatingThenTooLarge)
{
    runCases({
        unary("0!", fact, integer(0), "Integer 1"),
        unary("1!", fact, integer(1), "Integer 1"),
        unary("20!", fact, integer(20), "Integer 2432902008176640000"),
        binary("perm(5, 2)", perm, integer(5), integer(2), "Integer 20"),
        binary("perm(5, 0)", perm, integer(5), integer(0), "Integer 1"),
        binary("perm(5, 5)", perm, integer(5), integer(5), "Integer 120"),
        binary("combination(5, 2)", combination, integer(5), integer(2), "Integer 10"),
        binary("combination(52, 5)", combination, integer(52), integer(5), "Integer 2598960"),
        binary("combination(7, 0)", combination, integer(7), integer(0), "Integer 1"),
    });
    // One processor serves the three calls below, so its flags accumulate; they are checked only
    // after the first call.
    GeneralProcessor p;
    // 21! = 20! * 21 is exact in a double.
    EXPECT_EQ(describe(p.fact(integer(21))), "Floating 5.109094217170944e+19");
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
    // 170! ≈ 7.26e306 is still below the largest double, while 171! ≈ 1.24e309 is not, which is
    // why 171! is refused in the Failures test. A ratio with a 1e-12 tolerance allows for rounding
    // in the product.
    const auto f170 = p.fact(integer(170));
    ASSERT_TRUE(f170->isType(engine::ElementType::Floating));
    EXPECT_NEAR(engine::as<engine::Floating>(f170).getValue() / 7.257415615307994e306, 1.0, 1e-12);
    // perm(30, 30) = 30! ≈ 2.65e32, far beyond int64, and must likewise come out as a Floating.
    const auto p30 = p.perm(integer(30), integer(30));
    ASSERT_TRUE(p30->isType(engine::ElementType::Floating));
    EXPECT_NEAR(engine::as<engine::Floating>(p30).getValue() / 2.652528598121910e32, 1.0, 1e-12);
}

// The permutations leave the 64-bit range long before the combinations do:
// every combination that fits 64 bits is an exact Integer without a flag, also
// where k! or perm(n, k) would not fit a double. Values from exact integers.
TEST(FactorialAndPermutations, CombinationsThatFitAreExact)
{
    // The cases stay exact up to the int64 bound. C(66, 33) ≈ 7.2e18 still fits. C(2^32, 2) =
    // 2^32·(2^32 - 1)/2 = 2^63 - 2^31 = 9223372034707292160 fits just below the bound. C(max, max
    // - 1) = C(max, 1) = max by symmetry.
    runCases({
        binary("combination(48, 33)", combination, integer(48), integer(33), "Integer 1093260079344"),
        binary("combination(40, 20)", combination, integer(40), integer(20), "Integer 137846528820"),
        binary("combination(66, 33)", combination, integer(66), integer(33), "Integer 7219428434016265740"),
        binary("combination(2^32, 2)", combination, integer(4294967296), integer(2), "Integer 9223372034707292160"),
        binary("combination(max, 1)", combination, integer(kInt64Max), integer(1), "Integer 9223372036854775807"),
        binary("combination(max, max - 1)", combination, integer(kInt64Max), integer(kInt64Max - 1),
               "Integer 9223372036854775807"),
        binary("combination(max, max)", combination, integer(kInt64Max), integer(kInt64Max), "Integer 1"),
        binary("combination(200, 199)", combination, integer(200), integer(199), "Integer 200"),
    });
}

// Beyond 64 bits a combination is a Floating, with its flag.
TEST(FactorialAndPermutations, CombinationsBeyondTheIntegerRangeStayFloating)
{
    // C(67, 33) ≈ 1.42e19, and C(2^32 + 1, 2) = (2^32 + 1)·2^31 = 2^63 + 2^31, lie just beyond
    // int64 max. Both therefore become a Floating.
    const std::vector<std::tuple<int64_t, int64_t, double>> cases = {
        {67, 33, 14226520737620288370.0},
        {4294967297, 2, 9223372039002259456.0},
    };
    // Each pair gets a new processor, so INT_OF must come from this call alone. The value is
    // checked as a ratio within 1e-12.
    for (const auto& [n, k, value] : cases) {
        GeneralProcessor p;
        const ElementPtr result = p.combination(integer(n), integer(k));
        ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << n << " " << k << ": " << describe(result);
        EXPECT_NEAR(engine::as<engine::Floating>(result).getValue() / value, 1.0, 1e-12) << n << " " << k;
        EXPECT_EQ(p.getFlags(), engine::INT_OF) << n << " " << k;
    }
}

// Every count that fits a double is given, rounded once to the nearest double
// with the Integer-overflow flag; those that fit 64 bits stay exact. Values
// from Python's exact math.comb, math.perm and math.factorial, rounded to the
// nearest double by float().
TEST(FactorialAndPermutations, CountsBeyondTheIntegerRangeAreTheNearestDouble)
{
    // Because runCases compares the described string, each expected value here must be the exact
    // double printed, not merely a near one.
    const int32_t overflow = engine::INT_OF;
    // Symmetry gives equal pairs: C(1000, 100) = C(1000, 900) and C(1029, 514) = C(1029, 515).
    // P(170, 170) is 170!, so it prints the same as the fact case. The last three counts fit 64
    // bits and stay exact without a flag, even where intermediate factorials would not.
    runCases({
        binary("C(67, 33)", combination, integer(67), integer(33), "Floating 1.4226520737620287e+19", overflow),
        binary("C(2^32 + 1, 2)", combination, integer(4294967297), integer(2), "Floating 9.2233720390022595e+18",
               overflow),
        binary("C(400, 200)", combination, integer(400), integer(200), "Floating 1.0295250013541444e+119", overflow),
        binary("C(1000, 500)", combination, integer(1000), integer(500), "Floating 2.7028824094543655e+299", overflow),
        binary("C(1000, 499)", combination, integer(1000), integer(499), "Floating 2.6974874345851954e+299", overflow),
        binary("C(1000, 100)", combination, integer(1000), integer(100), "Floating 6.3850511926305126e+139", overflow),
        binary("C(1000, 900)", combination, integer(1000), integer(900), "Floating 6.3850511926305126e+139", overflow),
        binary("C(10^6, 50)", combination, integer(1000000), integer(50), "Floating 3.2839240782023247e+235", overflow),
        // The last central coefficient below the top of the range, and the last
        // counts of 10^18 and of 2^63 - 1 things before it.
        binary("C(1029, 514)", combination, integer(1029), integer(514), "Floating 1.429820686498904e+308", overflow),
        binary("C(1029, 515)", combination, integer(1029), integer(515), "Floating 1.429820686498904e+308", overflow),
        binary("C(10^18, 18)", combination, integer(1000000000000000000), integer(18),
               "Floating 1.5619206968586224e+308", overflow),
        binary("C(max, 17)", combination, integer(kInt64Max), integer(17), "Floating 7.113066041958976e+307", overflow),
        binary("P(100, 50)", perm, integer(100), integer(50), "Floating 3.068518756254966e+93", overflow),
        binary("P(170, 170)", perm, integer(170), integer(170), "Floating 7.257415615307999e+306", overflow),
        binary("P(10^6, 50)", perm, integer(1000000), integer(50), "Floating 9.9877572981796188e+299", overflow),
        binary("P(max, 16)", perm, integer(kInt64Max), integer(16), "Floating 2.7430620343968443e+303", overflow),
        unary("170!", fact, integer(170), "Floating 7.257415615307999e+306", overflow),
        binary("C(10^18, 0)", combination, integer(1000000000000000000), integer(0), "Integer 1"),
        binary("C(2000, 2000)", combination, integer(2000), integer(2000), "Integer 1"),
        binary("C(2000, 1999)", combination, integer(2000), integer(1999), "Integer 2000"),
    });
}

// Refusals are split by kind. A value too large for a double is a BadArgument TOO_LRGE, and a
// negative or out-of-order argument is an InvalidValue BAD_VAL. perm(0, 0) is refused although the
// count of arrangements of nothing would be 1.
TEST(FactorialAndPermutations, Failures)
{
    const char* factContext = "engine::GeneralProcessor::fact";
    const char* permContext = "engine::GeneralProcessor::perm";
    // combination reports through fact or perm, and whose context appears shows the order of the
    // checks. In combination(5.0, 2), k passes fact's checks, so n's bad type is reported by perm.
    // In combination(5.0, -1), k's sign fails in fact before n's type is looked at.
    expectFailures({
        {"171!", [](auto& p) { p.fact(integer(171)); }, false, "TOO_LRGE", factContext},
        {"max!", [](auto& p) { p.fact(integer(kInt64Max)); }, false, "TOO_LRGE", factContext},
        {"(-1)!", [](auto& p) { p.fact(integer(-1)); }, true, "BAD_VAL", factContext},
        {"2.0!", [](auto& p) { p.fact(floating(2.0)); }, false, "BAD_TYPE", factContext},
        {"perm(0, 0)", [](auto& p) { p.perm(integer(0), integer(0)); }, true, "BAD_VAL", permContext},
        {"perm(3, 4)", [](auto& p) { p.perm(integer(3), integer(4)); }, true, "BAD_VAL", permContext},
        {"perm(5, -1)", [](auto& p) { p.perm(integer(5), integer(-1)); }, true, "BAD_VAL", permContext},
        {"perm(5, 1/2)", [](auto& p) { p.perm(integer(5), rational(1, 2)); }, false, "BAD_TYPE", permContext},
        {"perm(200, 200)", [](auto& p) { p.perm(integer(200), integer(200)); }, false, "TOO_LRGE", permContext},
        {"perm(max, max)", [](auto& p) { p.perm(integer(kInt64Max), integer(kInt64Max)); }, false, "TOO_LRGE",
         permContext},
        // The checks of fact on k (type, then sign) come first, then those of perm.
        {"combination(5, 6)", [](auto& p) { p.combination(integer(5), integer(6)); }, true, "BAD_VAL", permContext},
        {"combination(5, 200)", [](auto& p) { p.combination(integer(5), integer(200)); }, true, "BAD_VAL", permContext},
        {"combination(5, 2.0)", [](auto& p) { p.combination(integer(5), floating(2.0)); }, false, "BAD_TYPE",
         factContext},
        {"combination(5.0, 2.0)", [](auto& p) { p.combination(floating(5.0), floating(2.0)); }, false, "BAD_TYPE",
         factContext},
        {"combination(5.0, -1)", [](auto& p) { p.combination(floating(5.0), integer(-1)); }, true, "BAD_VAL",
         factContext},
        {"combination(0, 0)", [](auto& p) { p.combination(integer(0), integer(0)); }, true, "BAD_VAL", permContext},
        // Beyond the double range.
        {"combination(1030, 515)", [](auto& p) { p.combination(integer(1030), integer(515)); }, false, "TOO_LRGE",
         permContext},
        {"combination(10^18, 19)", [](auto& p) { p.combination(integer(1000000000000000000), integer(19)); }, false,
         "TOO_LRGE", permContext},
        {"combination(max, max / 2)", [](auto& p) { p.combination(integer(kInt64Max), integer(kInt64Max / 2)); }, false,
         "TOO_LRGE", permContext},
        {"perm(max, 17)", [](auto& p) { p.perm(integer(kInt64Max), integer(17)); }, false, "TOO_LRGE", permContext},
        {"combination(5, -1)", [](auto& p) { p.combination(integer(5), integer(-1)); }, true, "BAD_VAL", factContext},
        {"combination(5.0, 2)", [](auto& p) { p.combination(floating(5.0), integer(2)); }, false, "BAD_TYPE",
         permContext},
    });
}

// Even when fact refuses 171!, the FLT_OF and INT_OF flags it raised along the way stay on the
// processor; only the trap mask stays clear.
TEST(FactorialAndPermutations, TooLargeLeavesFloatingOverflowRaised)
{
    GeneralProcessor p;
    EXPECT_THROW(p.fact(integer(171)), engine::BadArgument);
    EXPECT_TRUE(p.hasFlag(engine::FLT_OF));
    EXPECT_TRUE(p.hasFlag(engine::INT_OF));
    EXPECT_EQ(p.getTrapMask(), 0);
}

// x^0 is Integer 1 for any non-zero base, even a Boolean or a string. A negative exponent on an
// Integer or Rational gives a Rational, as in 2^-3 = 1/8. A Complex result with a zero imaginary
// part collapses to Integer -1 for square i. The sign of -1^n follows the parity of n, even for n
// = min. Overflow gives a Floating with INT_OF, for example 3^40 ≈ 1.22e19 > int64 max, or an
// infinity with FLT_OF, for example 10.0^400.
TEST(Powers, SquareAndMultiply)
{
    runCases({
        unary("square 7", square, integer(7), "Integer 49"),
        unary("square 1/2", square, rational(1, 2), "Rational 1/4"),
        unary("square i", square, complex(0, 1), "Integer -1"),
        unary("square 2^32", square, integer(INT64_C(4294967296)), "Floating 1.8446744073709552e+19", engine::INT_OF),
        binary("2^10", nthPow, integer(2), integer(10), "Integer 1024"),
        binary("2^-3", nthPow, integer(2), integer(-3), "Rational 1/8"),
        binary("-2^3", nthPow, integer(-2), integer(3), "Integer -8"),
        binary("5^0", nthPow, integer(5), integer(0), "Integer 1"),
        binary("(1/2)^0", nthPow, rational(1, 2), integer(0), "Integer 1"),
        binary("Boolean^0", nthPow, boolean(true), integer(0), "Integer 1"),
        binary("string^0", nthPow, string("s"), integer(0), "Integer 1"),
        binary("(2/3)^3", nthPow, rational(2, 3), integer(3), "Rational 8/27"),
        binary("(2/3)^-2", nthPow, rational(2, 3), integer(-2), "Rational 9/4"),
        binary("0.5^-2", nthPow, floating(0.5), integer(-2), "Floating 4"),
        binary("(1+i)^2", nthPow, complex(1, 1), integer(2), "Complex(Integer 0, Integer 2)"),
        binary("(1+i)^-2", nthPow, complex(1, 1), integer(-2), "Complex(Integer 0, Rational -1/2)"),
        binary("-inf^3", nthPow, infinity(-1), integer(3), "EInfinity -1"),
        binary("-1^min", nthPow, integer(-1), integer(kInt64Min), "Integer 1"),
        binary("-1^(min+1)", nthPow, integer(-1), integer(kInt64Min + 1), "Integer -1"),
        binary("-1^max", nthPow, integer(-1), integer(kInt64Max), "Integer -1"),
        binary("1^min", nthPow, integer(1), integer(kInt64Min), "Integer 1"),
        binary("3^40", nthPow, integer(3), integer(40), "Floating 1.2157665459056929e+19", engine::INT_OF),
        binary("10^400", nthPow, floating(10.0), integer(400), "EInfinity +1", engine::FLT_OF),
    });
}

// A zero base is refused with ZPOWZ for exponent 0 and ZPOWN for a negative exponent, and a
// Floating -0.0 counts as zero. A matrix base is refused for exponents 0 and -1. Boolean^-1 passes
// nthPow's checks and fails inside mulBinary, so the context names that member.
TEST(Powers, Failures)
{
    const char* context = "engine::GeneralProcessor::nthPow";
    // Captured by value in the two lambdas below, so the matrix outlives the table.
    const auto square2 = matrix({{integer(1), integer(2)}, {integer(3), integer(4)}});
    expectFailures({
        {"0^0", [](auto& p) { p.nthPow(integer(0), integer(0)); }, true, "ZPOWZ", context},
        {"0.0^0", [](auto& p) { p.nthPow(floating(0.0), integer(0)); }, true, "ZPOWZ", context},
        {"-0.0^-1", [](auto& p) { p.nthPow(floating(-0.0), integer(-1)); }, true, "ZPOWN", context},
        {"0^min", [](auto& p) { p.nthPow(integer(0), integer(kInt64Min)); }, true, "ZPOWN", context},
        {"2^2.0", [](auto& p) { p.nthPow(integer(2), floating(2.0)); }, false, "BAD_TYPE", context},
        {"Matrix^0", [=](auto& p) { p.nthPow(square2, integer(0)); }, true, "BAD_VAL", context},
        {"Matrix^-1", [=](auto& p) { p.nthPow(square2, integer(-1)); }, true, "BAD_VAL", context},
        {"Boolean^-1 fails in mul", [](auto& p) { p.nthPow(boolean(true), integer(-1)); }, false, "BAD_TYPE",
         "engine::GeneralProcessor::mulBinary"},
    });
    // Null checks sit outside the table because they throw TechnicalError. A null square is
    // reported with the mul context, not square's.
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.nthPow(nullptr, integer(1)); }, "NULLPTR", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.nthPow(integer(1), nullptr); }, "NULLPTR", context));
    EXPECT_TRUE(
        throwsExactly<engine::TechnicalError>([&] { p.square(nullptr); }, "NULLPTR", "engine::GeneralProcessor::mul"));
}

// round takes halves away from zero: 2.5 → 3, -2.5 → -3, -0.5 → -1. 0.49999999999999994, the
// largest double below 0.5, must give 0, which adding 0.5 and flooring would turn into 1. -2^63
// and 2^63 - 1024, the largest double below 2^63, are both exact and in range.
TEST(Rounding, FloorCeilRound)
{
    runCases({
        unary("floor 2.5", floor_, floating(2.5), "Integer 2"),
        unary("ceil 2.5", ceil_, floating(2.5), "Integer 3"),
        unary("round 2.5", round_, floating(2.5), "Integer 3"),
        unary("round -2.5", round_, floating(-2.5), "Integer -3"),
        unary("round -0.5", round_, floating(-0.5), "Integer -1"),
        unary("round 0.49999999999999994", round_, floating(0.49999999999999994), "Integer 0"),
        unary("floor -0.0", floor_, floating(-0.0), "Integer 0"),
        unary("floor -7/2", floor_, rational(-7, 2), "Integer -4"),
        unary("ceil -7/2", ceil_, rational(-7, 2), "Integer -3"),
        unary("round -7/2", round_, rational(-7, 2), "Integer -4"),
        unary("floor min", floor_, floating(-9223372036854775808.0), "Integer -9223372036854775808"),
        unary("floor 2^63 - 1024", floor_, floating(9223372036854774784.0), "Integer 9223372036854774784"),
        unary("ceil 2^63 - 1024", ceil_, floating(9223372036854774784.0), "Integer 9223372036854774784"),
    });
    // An Integer operand is already whole, so all three return the very same element, unlike inc
    // and gcd.
    GeneralProcessor p;
    const ElementPtr five = integer(5);
    EXPECT_EQ(p.floor(five), five);
    EXPECT_EQ(p.ceil(five), five);
    EXPECT_EQ(p.round(five), five);
}

// A Rational rounds from its numerator and denominator: its double has lost
// the last digits of a large quotient. Values from exact fractions.
TEST(Rounding, RationalsRoundExactly)
{
    // max/3 ≈ 3074457345618258602.33, so floor and round give …602 and ceil gives …603. For
    // -max/3, floor moves away from zero and ceil toward it. 7/-2 = -3.5 gives floor -4, ceil -3,
    // and round -4 away from zero.
    runCases({
        unary("floor max/3", floor_, rational(kInt64Max, 3), "Integer 3074457345618258602"),
        unary("ceil max/3", ceil_, rational(kInt64Max, 3), "Integer 3074457345618258603"),
        unary("round max/3", round_, rational(kInt64Max, 3), "Integer 3074457345618258602"),
        unary("floor -max/3", floor_, rational(-kInt64Max, 3), "Integer -3074457345618258603"),
        unary("ceil -max/3", ceil_, rational(-kInt64Max, 3), "Integer -3074457345618258602"),
        unary("round -max/3", round_, rational(-kInt64Max, 3), "Integer -3074457345618258602"),
        // A half: the double of (2^62 + 1)/2 is the even 2^61.
        unary("floor (2^62 + 1)/2", floor_, rational(4611686018427387905, 2), "Integer 2305843009213693952"),
        unary("ceil (2^62 + 1)/2", ceil_, rational(4611686018427387905, 2), "Integer 2305843009213693953"),
        unary("round (2^62 + 1)/2", round_, rational(4611686018427387905, 2), "Integer 2305843009213693953"),
        unary("round -(2^62 + 1)/2", round_, rational(-4611686018427387905, 2), "Integer -2305843009213693953"),
        unary("round 5/2", round_, rational(5, 2), "Integer 3"),
        unary("round -5/2", round_, rational(-5, 2), "Integer -3"),
        unary("round 1/3", round_, rational(1, 3), "Integer 0"),
        unary("ceil 1/max", ceil_, rational(1, kInt64Max), "Integer 1"),
        unary("floor -1/max", floor_, rational(-1, kInt64Max), "Integer -1"),
        // The normal form keeps a negative denominator where it is.
        unary("floor 7/-2", floor_, rational(7, -2), "Integer -4"),
        unary("ceil 7/-2", ceil_, rational(7, -2), "Integer -3"),
        unary("round 7/-2", round_, rational(7, -2), "Integer -4"),
        // Held as a Rational, max/1 fits although its double is 2^63.
        unary("floor max/1", floor_, rational(kInt64Max, 1), "Integer 9223372036854775807"),
    });
}

// A Floating outside the int64 range, or a NaN, is refused as InvalidValue TOO_LRGE. 9.3e18 lies
// just above max ≈ 9.22e18, and -9223372036854777856 is the next double below -2^63. Complex,
// Boolean and infinity operands are refused as BAD_TYPE.
TEST(Rounding, Failures)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const char* floorContext = "engine::GeneralProcessor::floor";
    const char* ceilContext = "engine::GeneralProcessor::ceil";
    const char* roundContext = "engine::GeneralProcessor::round";
    expectFailures({
        {"floor 9.3e18", [](auto& p) { p.floor(floating(9.3e18)); }, true, "TOO_LRGE", floorContext},
        {"ceil 1e300", [](auto& p) { p.ceil(floating(1e300)); }, true, "TOO_LRGE", ceilContext},
        {"round 2^63", [](auto& p) { p.round(floating(9223372036854775808.0)); }, true, "TOO_LRGE", roundContext},
        {"floor below -2^63", [](auto& p) { p.floor(floating(-9223372036854777856.0)); }, true, "TOO_LRGE",
         floorContext},
        {"round NaN", [=](auto& p) { p.round(floating(kNaN)); }, true, "TOO_LRGE", roundContext},
        {"floor Complex", [](auto& p) { p.floor(complex(1, 1)); }, false, "BAD_TYPE", floorContext},
        {"ceil Boolean", [](auto& p) { p.ceil(boolean(true)); }, false, "BAD_TYPE", ceilContext},
        {"round infinity", [](auto& p) { p.round(infinity(1)); }, false, "BAD_TYPE", roundContext},
    });
}

// A single processor serves every null check, since only the thrown error is compared. Each
// operation must report the null under its own fully qualified context.
TEST(IntegerFunctions, MissingOperands)
{
    GeneralProcessor p;
    const std::vector<std::pair<Unary, const char*>> unaries{
        {inc, "engine::GeneralProcessor::inc"},    {dec, "engine::GeneralProcessor::dec"},
        {fact, "engine::GeneralProcessor::fact"},  {floor_, "engine::GeneralProcessor::floor"},
        {ceil_, "engine::GeneralProcessor::ceil"}, {round_, "engine::GeneralProcessor::round"},
    };
    for (const auto& [operation, context] : unaries)
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(nullptr); }, "NULLPTR", context));
    const std::vector<std::pair<Binary, const char*>> binaries{
        {gcd, "engine::GeneralProcessor::gcd"},
        {lcm, "engine::GeneralProcessor::lcm"},
        {perm, "engine::GeneralProcessor::perm"},
    };
    // The null comes second, after a valid first operand, so the second operand's check is the one
    // exercised.
    for (const auto& [operation, context] : binaries) {
        EXPECT_TRUE(
            throwsExactly<engine::TechnicalError>([&] { (p.*operation)(integer(1), nullptr); }, "NULLPTR", context));
    }
    // combination has no test of its own: fact, called first, names itself.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.combination(integer(5), nullptr); }, "NULLPTR",
                                                      "engine::GeneralProcessor::fact"));
}
