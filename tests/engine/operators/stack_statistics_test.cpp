#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;
using engine::ElementPtr;
using engine::ElementVector;

using StackStatistics = OperatorTest;

struct Keyword {
    const char* word;
    const char* operationCode;
};

const std::vector<Keyword> wholeStackKeywords = {
    {"alland", "OP_AAND"}, {"allor", "OP_AOR"},  {"allxor", "OP_AXOR"}, {"sum", "OP_SUM"},   {"sumw", "OP_SUMW"},
    {"prod", "OP_PRD"},    {"prodw", "OP_PRDW"}, {"avr", "OP_AVR"},     {"avrw", "OP_AVRW"}, {"gavr", "OP_GVR"},
    {"gavrw", "OP_GVRW"},  {"havr", "OP_HVR"},   {"havrw", "OP_HVRW"},
};

const std::vector<Keyword> countedKeywords = {
    {"psum", "OP_PSUM"},  {"psumw", "OP_PSUMW"},  {"pprod", "OP_PPRD"}, {"pprodw", "OP_PPRDW"},
    {"pavr", "OP_PAVR"},  {"pavrw", "OP_PAVRW"},  {"pgavr", "OP_PGVR"}, {"pgavrw", "OP_PGVRW"},
    {"phavr", "OP_PHVR"}, {"phavrw", "OP_PHVRW"},
};

TEST_F(StackStatistics, EachFormFoldsItsBlockAndReplacesWhatItSays)
{
    expectCases({
        {integers({1, 2, 3, 4}), "sum", {integer(10)}, "OP_SUM", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}), "sumw", integers({1, 2, 3, 4, 10}), "OP_SUMW", "NO_ERROR", succeeds},
        {integers({10, 1, 2, 3, 3}), "psum", integers({10, 6}), "OP_PSUM", "NO_ERROR", succeeds},
        {integers({10, 1, 2, 3, 3}), "psumw", integers({10, 1, 2, 3, 6}), "OP_PSUMW", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}), "prod", {integer(24)}, "OP_PRD", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}), "prodw", integers({1, 2, 3, 4, 24}), "OP_PRDW", "NO_ERROR", succeeds},
        {integers({10, 2, 3, 4, 3}), "pprod", integers({10, 24}), "OP_PPRD", "NO_ERROR", succeeds},
        {integers({10, 2, 3, 4, 2}), "pprodw", integers({10, 2, 3, 4, 12}), "OP_PPRDW", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}), "avr", {rational(5, 2)}, "OP_AVR", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}),
         "avrw",
         {integer(1), integer(2), integer(3), integer(4), rational(5, 2)},
         "OP_AVRW",
         "NO_ERROR",
         succeeds},
        {integers({10, 1, 2, 3, 3}), "pavr", integers({10, 2}), "OP_PAVR", "NO_ERROR", succeeds},
        {integers({10, 1, 2, 3, 3}), "pavrw", integers({10, 1, 2, 3, 2}), "OP_PAVRW", "NO_ERROR", succeeds},
        {integers({2, 8}), "gavr", {integer(4)}, "OP_GVR", "NO_ERROR", succeeds},
        {integers({2, 3}), "gavr", {floating(2.4494897427831779)}, "OP_GVR", "NO_ERROR", succeeds},
        {integers({2, 8}), "gavrw", integers({2, 8, 4}), "OP_GVRW", "NO_ERROR", succeeds},
        {integers({10, 2, 8, 2}), "pgavr", integers({10, 4}), "OP_PGVR", "NO_ERROR", succeeds},
        {integers({10, 2, 8, 2}), "pgavrw", integers({10, 2, 8, 4}), "OP_PGVRW", "NO_ERROR", succeeds},
        // 1/4 + 1/2 + 1 = 7/4, inverted and times 3.
        {integers({1, 2, 4}), "havr", {rational(12, 7)}, "OP_HVR", "NO_ERROR", succeeds},
        {integers({1, 2, 4}),
         "havrw",
         {integer(1), integer(2), integer(4), rational(12, 7)},
         "OP_HVRW",
         "NO_ERROR",
         succeeds},
        {integers({10, 1, 2, 4, 3}), "phavr", {integer(10), rational(12, 7)}, "OP_PHVR", "NO_ERROR", succeeds},
        {integers({10, 1, 2, 4, 3}),
         "phavrw",
         {integer(10), integer(1), integer(2), integer(4), rational(12, 7)},
         "OP_PHVRW",
         "NO_ERROR",
         succeeds},
    });
}

TEST_F(StackStatistics, BitwiseFoldsCombineLogicalValues)
{
    expectCases({
        {{boolean(true), boolean(false)}, "alland", {boolean(false)}, "OP_AAND", "NO_ERROR", succeeds},
        {{boolean(false), boolean(false), boolean(true)}, "allor", {boolean(true)}, "OP_AOR", "NO_ERROR", succeeds},
        {{boolean(true), boolean(true), boolean(true)}, "allxor", {boolean(true)}, "OP_AXOR", "NO_ERROR", succeeds},
        {{binary8(0x0F), binary16(0x00F0)}, "allor", {binary16(0x00FF)}, "OP_AOR", "NO_ERROR", succeeds},
        {{binary16(0x0FF0), binary8(0x3C)}, "alland", {binary8(0x30)}, "OP_AAND", "NO_ERROR", succeeds},
        {{binary32(0xFF), binary8(0x0F), binary8(0xF0)}, "allxor", {binary32(0x00)}, "OP_AXOR", "NO_ERROR", succeeds},
        {{integer(1), boolean(true)}, "alland", {}, "OP_AAND", "BAD_TYPE", fails},
    });
}

// The deeper entry is always the left operand, and the fold runs from the top
// down: a + (b + c). Where the partial sum overflows, the order shows, and an
// integer overflow does not stop the fold.
TEST_F(StackStatistics, FoldRunsFromTheTopDownAndKeepsGoingPastIntegerOverflow)
{
    expectCases({
        {{integer(-1), integer(kInt64Max), integer(1)},
         "sum",
         {floating(9.2233720368547758e18)},
         "OP_SUM",
         "INT_OF",
         succeeds},
        {{integer(1), integer(kInt64Max), integer(-1)}, "sum", {integer(kInt64Max)}, "OP_SUM", "NO_ERROR", succeeds},
    });
}

// Integers, Rationals and Floatings mix as the tower mixes them, an exact
// result comes back to its lowest level, and an entry of another kind anywhere
// in the block joins the fold as it would join one addition.
TEST_F(StackStatistics, FoldsMixLevelsAndTakeEntriesOfOtherKinds)
{
    expectCases({
        {{rational(1, 2), rational(1, 3), rational(1, 6)}, "sum", {integer(1)}, "OP_SUM", "NO_ERROR", succeeds},
        {{integer(1), rational(1, 2), floating(0.25)}, "sum", {floating(1.75)}, "OP_SUM", "NO_ERROR", succeeds},
        {{rational(2, 3), integer(3), rational(1, 2)}, "prod", {integer(1)}, "OP_PRD", "NO_ERROR", succeeds},
        // 2 * (2^63 - 1) rounds to 2^64.
        {{integer(kInt64Max), integer(2), integer(1)},
         "prod",
         {floating(18446744073709551616.0)},
         "OP_PRD",
         "INT_OF",
         succeeds},
        {{complex(1, 1), integer(2), integer(3)}, "sum", {complex(6, 1)}, "OP_SUM", "NO_ERROR", succeeds},
        {{integer(2), integer(3), complex(1, 1)},
         "sumw",
         {integer(2), integer(3), complex(1, 1), complex(6, 1)},
         "OP_SUMW",
         "NO_ERROR",
         succeeds},
        {{integer(10), integer(20), integer(30), integer(2)},
         "pavr",
         {integer(10), integer(25)},
         "OP_PAVR",
         "NO_ERROR",
         succeeds},
    });
}

TEST_F(StackStatistics, FloatingOverflowAndErrorValuesStopTheStatistics)
{
    const ElementPtr large = floating(1e300);
    // 1/1e300 - 1/1.000000001e300 is about 1e-309, whose reciprocal overflows
    // only in the final step.
    const ElementPtr nearlyOpposite = floating(-1.000000001e300);
    expectCases({
        {{floating(1e308), floating(1e308)}, "sum", {}, "OP_SUM", "TOO_LRGE", fails},
        {{floating(1e200), floating(1e200), integer(1)}, "prodw", {}, "OP_PRDW", "TOO_LRGE", fails},
        {{floating(1e308), floating(1e308), integer(2)}, "psum", {}, "OP_PSUM", "TOO_LRGE", fails},
        // The mean of the same two is no overflow: its sum is carried scaled.
        {{floating(1e308), floating(1e308), integer(2)}, "pavr", {floating(1e308)}, "OP_PAVR", "NO_ERROR", succeeds},
        {{integer(1), error("NAN"), integer(2)}, "sum", {}, "OP_SUM", "ERR_CALC", fails},
        {{error("NAN"), integer(2), integer(2)}, "pprod", {}, "OP_PPRD", "ERR_CALC", fails},
        {{large, nearlyOpposite}, "havr", {}, "OP_HVR", "TOO_LRGE", fails},
        {{integer(1), string("x"), integer(2)}, "sum", {}, "OP_SUM", "BAD_TYPE", fails},
        {{integer(1), integer(0), integer(2)}, "havr", {}, "OP_HVR", "DIV_ZERO", fails},
        {{integer(1), integer(0), integer(2)}, "gavr", {integer(0)}, "OP_GVR", "NO_ERROR", succeeds},
    });
}

TEST_F(StackStatistics, EveryFoldNeedsTwoEntries)
{
    for (const std::vector<Keyword>* keywords : {&wholeStackKeywords, &countedKeywords}) {
        for (const Keyword& keyword : *keywords) {
            expectCases({
                {{}, keyword.word, {}, keyword.operationCode, "FEW_ARG", fails},
                {{integer(7)}, keyword.word, {}, keyword.operationCode, "FEW_ARG", fails},
            });
        }
    }
}

TEST_F(StackStatistics, EveryCountedFormChecksItsCount)
{
    for (const Keyword& keyword : countedKeywords) {
        expectCases({
            {integers({1, 2, 3, 4}), keyword.word, {}, keyword.operationCode, "BAD_CNT", fails},
            {{integer(1), integer(2), binary64(~uint64_t{0})},
             keyword.word,
             {},
             keyword.operationCode,
             "BAD_CNT",
             fails},
            {{integer(1), integer(2), integer(kInt64Max)}, keyword.word, {}, keyword.operationCode, "BAD_CNT", fails},
            {integers({1, 2, 0}), keyword.word, {}, keyword.operationCode, "BAD_VAL", fails},
            {{integer(1), integer(2), binary8(0)}, keyword.word, {}, keyword.operationCode, "BAD_VAL", fails},
            {{integer(1), integer(2), floating(2.0)}, keyword.word, {}, keyword.operationCode, "NOT_PINT", fails},
            {{integer(1), integer(2), integer(-1)}, keyword.word, {}, keyword.operationCode, "NOT_PINT", fails},
        });
    }
}

TEST_F(StackStatistics, CountOfOneTakesTheEntryBelowAsItIs)
{
    const ElementPtr text = string("abc");
    const ElementPtr seven = integer(7);
    expectCases({
        {{text, integer(1)}, "psum", {text}, "OP_PSUM", "NO_ERROR", succeeds},
        {{text, integer(1)}, "pprodw", {text, text}, "OP_PPRDW", "NO_ERROR", succeeds},
        {{seven, binary8(1)}, "pavr", {integer(7)}, "OP_PAVR", "NO_ERROR", succeeds},
        {{seven, integer(1)}, "phavr", {integer(7)}, "OP_PHVR", "NO_ERROR", succeeds},
        {{text, integer(1)}, "pavr", {}, "OP_PAVR", "BAD_TYPE", fails},
    });
    // Not a copy: the very element that stood below the count.
    state().stack() = {seven, integer(1)};
    ASSERT_FALSE(calculator.execute("psum"));
    EXPECT_EQ(state().stack(), ElementVector{seven});
}

TEST_F(StackStatistics, FlagsOfAnEarlierOperatorAreCleared)
{
    engine::GeneralProcessor::instance().setFlag(engine::FLT_OF);
    expectCases({{integers({1, 2}), "sum", {integer(3)}, "OP_SUM", "NO_ERROR", succeeds}});
}

// A negative product has the principal complex root, for odd counts as well.
TEST_F(StackStatistics, NegativeProductHasAComplexGeometricMean)
{
    struct Case {
        ElementVector stack;
        double real;
        double imaginary;
    };
    const std::vector<Case> cases = {
        {integers({-2, 8}), 0.0, 4.0},
        {integers({-2, 2, 2}), 1.0, std::sqrt(3.0)},
    };
    engine::GeneralProcessor local;
    for (const Case& c : cases) {
        SCOPED_TRACE(describeStack(c.stack));
        state().stack() = c.stack;
        ASSERT_FALSE(calculator.execute("gavr"));
        ASSERT_EQ(state().stack().size(), 1u);
        const ElementPtr mean = state().stack().back();
        ASSERT_TRUE(mean->isType(engine::ElementType::Complex)) << describe(mean);
        const auto& parts = engine::as<engine::Complex>(mean);
        EXPECT_NEAR(engine::as<engine::Floating>(local.toFloating(parts.getReal())).getValue(), c.real, 1e-12);
        EXPECT_NEAR(engine::as<engine::Floating>(local.toFloating(parts.getImaginary())).getValue(), c.imaginary,
                    1e-12);
    }
}

// A mean whose true value is a normal double, over entries whose sum, product
// or reciprocals leave the double range. Expected values from mpmath at 400
// bits, from the doubles of the entries.
struct MeanCase {
    std::string mean;       // "avr", "gavr" or "havr"
    ElementVector entries;  // bottom first
    double real;
    std::optional<double> imaginary = std::nullopt;
};

ElementVector repeated(const ElementPtr& entry, size_t count) { return ElementVector(count, entry); }

// The case in all four forms: over the whole stack, keeping it, and over a
// counted block with an entry below it, removing the block or keeping it.
std::vector<CloseCase> inAllFourForms(const MeanCase& c, uint64_t ulps)
{
    const ElementPtr below = integer(7);
    ElementVector counted{below};
    counted.insert(counted.end(), c.entries.begin(), c.entries.end());
    ElementVector withCount = counted;
    withCount.push_back(integer(static_cast<int64_t>(c.entries.size())));
    return {
        {c.entries, c.mean, {}, c.real, c.imaginary, ulps},
        {c.entries, c.mean + "w", c.entries, c.real, c.imaginary, ulps},
        {withCount, "p" + c.mean, {below}, c.real, c.imaginary, ulps},
        {withCount, "p" + c.mean + "w", counted, c.real, c.imaginary, ulps},
    };
}

TEST_F(StackStatistics, MeansAreGivenAcrossTheWholeDoubleRange)
{
    const ElementPtr planck = floating(6.62607004e-34);
    const ElementPtr avogadro = floating(6.022140857e23);
    const std::vector<MeanCase> cases = {
        // Sums that overflow; the order of the fold decides where.
        {"avr", {floating(9e307), floating(9e307)}, 9e307},
        {"avr", repeated(floating(1.7e308), 3), 1.7e308},
        {"avr", {floating(-1.7e308), floating(1.7e308), floating(1.7e308)}, 0x1.42c8b75a4d24fp+1022},
        {"avr", {floating(1e-305), floating(1.5e308), floating(1.6e308), integer(2)}, 7.75e307},
        {"avr", {floating(-1.2e308), floating(-1.3e308), floating(5e-300)}, -0x1.daaeb3488f90bp+1022},
        // Products that underflow or overflow, one that underflows on the way
        // back into the range, and a subnormal entry.
        {"gavr", repeated(planck, 10), 6.62607004e-34},
        {"gavr", {floating(1e200), floating(1e200)}, 1e200},
        {"gavr", repeated(avogadro, 14), 6.022140857e23},
        {"gavr", {floating(1e-300), floating(1e-250), floating(1e-305)}, 0x1.308a831868ac9p-947},
        {"gavr", {floating(1e300), floating(1e-160), floating(1e-160)}, 0x1.cea94cb5c6ff1p-23},
        {"gavr", {integer(3), floating(1e307), floating(1e307), floating(1e307)}, 0x1.34b9ed4e45f99p+765},
        {"gavr", {floating(0x1p-1074), floating(1e300), floating(1e300)}, 0x1.4e718d7d7625ap+306},
        // A negative product: the principal cube root of -1e600.
        {"gavr", {floating(-1e200), floating(1e200), floating(1e200)}, 5e199, 8.660254037844386e199},
        // Reciprocals below the normal range, a sum of them that overflows, a
        // sum whose reciprocal is below the normal range, and mixed signs.
        {"havr", {floating(1e308), floating(1e308)}, 1e308},
        {"havr", repeated(floating(3e-308), 10), 3e-308},
        {"havr", repeated(floating(1e-307), 5), 1e-307},
        {"havr", {floating(1.5e308), floating(2.5e-308), floating(1e300)}, 0x1.af72442612914p-1021},
        {"havr", {floating(-1e308), floating(5e307), floating(1e308)}, 0x1.ab36d48e1acf0p+1023},
        {"havr",
         {integer(3), floating(1e-307), floating(1e-307), floating(1e-307), floating(1e-307), floating(1e-307)},
         0x1.59283684dba76p-1020},
        // A sum whose reciprocal is subnormal: taken as it is, it would cost the
        // mean three units in the last place here.
        {"havr",
         {floating(2.71e-308), floating(4.65e-308), floating(2.6e-308), floating(4.49e-308), floating(4.79e-308)},
         0x1.9adad7255abd8p-1022},
        // The exact reciprocals cancel before the first scaled one comes.
        {"havr",
         {floating(1e308), floating(1e308), floating(1e308), floating(1e308), integer(4), integer(-4)},
         1.5e308},
    };
    for (const MeanCase& c : cases) expectClose(inAllFourForms(c, 2));
}

// Sums and products are ordinary doubles whatever their partial results do, a
// product's whatever the order of its entries; Complex entries take every mean
// as real ones do. Expected values from mpmath at 400 bits, from the doubles
// of the entries.
TEST_F(StackStatistics, SumsProductsAndComplexMeansAreGivenAcrossTheWholeDoubleRange)
{
    const auto C = [](double re, double im) { return complex(floating(re), floating(im)); };
    const std::vector<MeanCase> cases = {
        {"sum", {floating(-1.6e308), floating(1e308), floating(1.6e308)}, 0x1.1ccf385ebc8a0p+1023},
        {"sum", {floating(1.6e308), floating(1e308), floating(-1.6e308)}, 0x1.1ccf385ebc8a0p+1023},
        {"prod", {floating(1e300), floating(1e-300), floating(1e-300)}, 0x1.56e1fc2f8f359p-997},
        {"prod", {floating(1e-300), floating(1e-300), floating(1e300)}, 0x1.56e1fc2f8f359p-997},
        {"prod", {floating(1e200), floating(1e200), floating(1e-300), floating(1e-250)}, 0x1.a2fe76a3f9475p-499},
        {"prod", {floating(1e-200), floating(-1e-200), integer(3), floating(1e250)}, -0x1.3a3ed8fafaf57p-497},
        {"sum", {C(1.6e308, 1), floating(1e308), floating(-1.6e308)}, 0x1.1ccf385ebc8a0p+1023, 1.0},
        {"prod", {C(1e300, 1e300), floating(1e-300), C(0, 1e-300)}, -0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997},
        {"avr", {C(1.5e308, 1e300), C(1.5e308, -2e300)}, 0x1.ab36d48e1acf0p+1023, -0x1.7e43c8800759cp+995},
        {"gavr", {C(1e300, 1e300), C(1e300, -1e300)}, 0x1.0e4d50f99b211p+997, 0.0},
        {"gavr", {C(1e300, 1e300), C(1e300, 1e300), floating(1e-300)}, 0x1.3f449a872e40ap+332, 0x1.70a8ae70d4792p+331},
        {"gavr",
         {C(1e-200, 3e-200), C(-2e-200, 1e-200), floating(1e-300), C(5e250, 0)},
         0x1.3bc8660f5b6c7p-373,
         -0x1.a5ffa7aa97d6bp-374},
        {"havr", {C(1e-300, 2e-300), C(3e-300, -1e-300)}, 0x1.f83d45af5a219p-996, 0x1.2e8b29cf9c7a9p-996},
    };
    for (const MeanCase& c : cases) expectClose(inAllFourForms(c, 2));
}

// Entries above 4.5e307 have reciprocals below the normal range: kept as
// subnormal doubles they would lose their last digits, and this mean would come
// out two units in the last place high. Expected value from mpmath at 300 bits,
// rounded to the nearest double.
TEST_F(StackStatistics, HarmonicMeanOfHugeEntriesIsTheNearestDouble)
{
    expectClose(inAllFourForms(
        {"havr", {floating(7.025320067013311e+307), floating(1.737453990789903e+308)}, 1.0005115110954662e+308}, 0));
}

// The principal square root of a negative product, the geometric mean of two
// entries, has an exactly zero real part, as the square root has; so has the
// root of a negative product beyond the range.
TEST_F(StackStatistics, SquareRootOfANegativeProductHasNoRealPart)
{
    expectCases({
        {integers({-4, 1}), "gavr", {complex(integer(0), integer(2))}, "OP_GVR", "NO_ERROR", succeeds},
        {{integer(7), integer(-4), integer(1), integer(2)},
         "pgavr",
         {integer(7), complex(integer(0), integer(2))},
         "OP_PGVR",
         "NO_ERROR",
         succeeds},
        {{floating(-0.25), floating(1.0)},
         "gavr",
         {complex(integer(0), floating(0.5))},
         "OP_GVR",
         "NO_ERROR",
         succeeds},
        {{floating(-1e300), floating(1e300)},
         "gavr",
         {complex(integer(0), floating(1e300))},
         "OP_GVR",
         "NO_ERROR",
         succeeds},
        {{complex(floating(-1e300), floating(0.0)), floating(1e300)},
         "gavr",
         {complex(floating(0.0), floating(1e300))},
         "OP_GVR",
         "NO_ERROR",
         succeeds},
    });
}

// The geometric mean of equal entries is that entry, however far beyond the
// range their product lies: with thousands of them the root's index is beyond
// every exponent of a double. (The rounding of the product moves its root by
// far less than a unit in the last place.)
TEST_F(StackStatistics, GeometricMeanOfEqualEntriesIsThatEntry)
{
    for (const double value : {1e300, 1e-300, 3e150, 7.7e-200, 6.022140857e23, 1.7e308, 2.3e-308, 6.62607004e-34}) {
        for (const size_t count : {10, 1500})
            expectClose({{repeated(floating(value), count), "gavr", {}, value, std::nullopt, 0}});
    }
}

// Sums of thousands of equal powers of two are exact, also scaled, so only the
// final step rounds.
TEST_F(StackStatistics, DeepSumsBeyondTheRangeKeepTheirMeans)
{
    expectClose({
        {repeated(floating(0x1p1023), 3000), "avr", {}, 0x1p1023, std::nullopt, 0},
        {repeated(floating(0x1p-1021), 3000), "havr", {}, 0x1p-1021, std::nullopt, 1},
    });
}

// A mean that itself leaves the range: the overflow of a harmonic mean is
// refused as ever, whatever road its sum took; a mean below the normal range is
// the nearest subnormal, not a 0 or an overflow that an intermediate made.
TEST_F(StackStatistics, MeansBeyondTheRangeKeepTheirAnswer)
{
    // The reciprocals nearly cancel: the mean is about -2.004e323.
    const ElementVector opposite = {floating(1e308), floating(-9.99999999999999e307)};
    ElementVector counted = opposite;
    counted.push_back(integer(2));
    const ElementPtr smallest = floating(0x1p-1074);
    expectCases({
        {opposite, "havr", {}, "OP_HVR", "TOO_LRGE", fails},
        {opposite, "havrw", {}, "OP_HVRW", "TOO_LRGE", fails},
        {counted, "phavr", {}, "OP_PHVR", "TOO_LRGE", fails},
        {counted, "phavrw", {}, "OP_PHVRW", "TOO_LRGE", fails},
        {{smallest, smallest}, "gavr", {floating(0x1p-1074)}, "OP_GVR", "NO_ERROR", succeeds},
        {{smallest, smallest}, "havr", {floating(0x1p-1074)}, "OP_HVR", "NO_ERROR", succeeds},
    });
}

// A zero entry makes the product zero however large it was before: the
// Integer 0 absorbs it as it absorbs every Floating, a Floating zero gives a
// Floating zero.
TEST_F(StackStatistics, ZeroEntriesEndAProductBeyondTheRange)
{
    expectCases({
        {{integer(0), floating(1e200), floating(1e200)}, "gavr", {integer(0)}, "OP_GVR", "NO_ERROR", succeeds},
        {{floating(0.0), floating(1e200), floating(1e200)}, "gavr", {floating(0.0)}, "OP_GVR", "NO_ERROR", succeeds},
    });
}

// Integers whose product leaves the 64-bit range go on in doubles, which then
// leave the double range: the mean is still given, with the integer overflow's
// warning.
TEST_F(StackStatistics, IntegerProductBeyondBothRangesKeepsItsWarning)
{
    state().stack() = repeated(integer(1000000000000000000), 20);
    EXPECT_FALSE(calculator.execute("gavr"));
    EXPECT_EQ(state().errorCode(), "INT_OF");
    ASSERT_EQ(state().stack().size(), 1u);
    EXPECT_TRUE(isCloseFloating(state().stack().back(), 1e18, 1));
}

// The mean as the fold on elements takes it, each step a generic operation of
// the processor: the reference for the means on ordinary data, where the
// operators take a road of their own on plain numbers.
struct FoldedMean {
    std::string result;
    std::string status;
};

FoldedMean meanOnElements(const std::string& mean, const ElementVector& entries)
{
    engine::GeneralProcessor& p = engine::GeneralProcessor::instance();
    p.clearFlags();
    const auto term = [&](const ElementPtr& e) { return mean == "havr" ? p.inv(e) : e; };
    try {
        ElementPtr accumulator = term(entries.back());
        for (auto entry = entries.rbegin() + 1; entry != entries.rend(); ++entry)
            accumulator = mean == "gavr" ? p.mul(*entry, accumulator) : p.add(term(*entry), accumulator);
        const ElementPtr n = integer(static_cast<int64_t>(entries.size()));
        if (mean == "avr") accumulator = p.div(accumulator, n);
        // The principal square root of a negative real has an exactly zero real part.
        const bool squareRootOfNegative = entries.size() == 2 && p.isNegative(accumulator);
        if (mean == "gavr") accumulator = squareRootOfNegative ? p.sqrt(accumulator) : p.nthRoot(accumulator, n);
        if (mean == "havr") accumulator = p.mul(p.inv(accumulator), n);
        const char* status = "NO_ERROR";
        if (p.hasFlag(engine::INT_OF)) status = "INT_OF";
        if (p.hasFlag(engine::RAT_OF)) status = "RAT_OF";
        p.clearFlags();
        return {describe(accumulator), status};
    } catch (const engine::BadArgument& refusal) {
        p.clearFlags();
        return {"", refusal.what()};
    }
}

// The sum, product or mean as the fold on elements takes it, each step a
// generic operation of the processor: the reference for the folds of Complex
// and mixed blocks on ordinary data, which take a road of their own on plain
// pairs.
FoldedMean foldOnElements(const std::string& word, const ElementVector& entries)
{
    engine::GeneralProcessor& p = engine::GeneralProcessor::instance();
    if (word == "sum" || word == "prod") {
        p.clearFlags();
        try {
            ElementPtr accumulator = entries.back();
            for (auto entry = entries.rbegin() + 1; entry != entries.rend(); ++entry) {
                accumulator = word == "prod" ? p.mul(*entry, accumulator) : p.add(*entry, accumulator);
                if (p.hasFlag(engine::FLT_OF)) {
                    p.clearFlags();
                    return {"", "TOO_LRGE"};
                }
            }
            const char* status = p.hasFlag(engine::RAT_OF)   ? "RAT_OF"
                                 : p.hasFlag(engine::INT_OF) ? "INT_OF"
                                                             : "NO_ERROR";
            p.clearFlags();
            return {describe(accumulator), status};
        } catch (const engine::BadArgument& refusal) {
            p.clearFlags();
            return {"", refusal.what()};
        }
    }
    return meanOnElements(word, entries);
}

// Each word on each stack leaves what the fold on elements gives, or is
// refused as it is, leaving the stack as it was.
void expectFoldsAsTheirSteps(engine::EngineeringCalculator& calculator, const std::vector<ElementVector>& stacks,
                             std::initializer_list<const char*> words)
{
    CalculatorState& state = calculator.state();
    for (const ElementVector& stack : stacks) {
        for (const std::string word : words) {
            SCOPED_TRACE("\"" + word + "\" on " + describeStack(stack));
            const FoldedMean expected = foldOnElements(word, stack);
            state.stack() = stack;
            const bool failed = calculator.execute(word);
            EXPECT_EQ(state.errorCode(), expected.status);
            if (expected.result.empty()) {
                EXPECT_TRUE(failed);
                EXPECT_EQ(state.stack(), stack);
                continue;
            }
            EXPECT_FALSE(failed);
            EXPECT_EQ(describeStack(state.stack()), "[" + expected.result + "]");
        }
    }
}

TEST_F(StackStatistics, MeansOfOrdinaryEntriesAreTheFoldOfTheirSteps)
{
    const std::vector<ElementVector> stacks = {
        integers({1, 2, 4}),
        {rational(1, 3), integer(2), integer(-5)},
        {integer(kInt64Max), integer(kInt64Max - 1), integer(3)},
        {integer(kInt64Max), integer(3), floating(0.5)},
        {integer(3), floating(0.5), rational(1, 7)},
        {floating(0.1), floating(0.2), floating(0.3)},
        {floating(-2.5), integer(4), floating(1e10)},
        {rational(-7, 3), rational(5, 11)},
        {floating(0.0), integer(3), floating(5.0)},
        {floating(2.5), integer(0), floating(1e300)},
        {integer(-1), integer(1), integer(5)},
        {integer(2), integer(-2)},
        {floating(0.5), floating(-0.5)},
        {integer(kInt64Min), integer(2)},
        {rational(kInt64Max, 2), rational(kInt64Max - 2, 3), floating(-1.5)},
    };
    expectFoldsAsTheirSteps(calculator, stacks, {"avr", "gavr", "havr"});
}

// Nothing recurses or copies per entry: a deep stack folds in one pass.
TEST_F(StackStatistics, DeepStacksFoldInOnePass)
{
    ElementVector deep;
    for (int64_t i = 1; i <= 100000; ++i) deep.push_back(integer(i));
    ElementVector kept = deep;
    kept.push_back(rational(100001, 2));
    ElementVector counted = deep;
    counted.push_back(integer(99999));
    expectCases({
        {deep, "sum", {integer(5000050000)}, "OP_SUM", "NO_ERROR", succeeds},
        {deep, "avrw", kept, "OP_AVRW", "NO_ERROR", succeeds},
        // 2 + 3 + ... + 100000 below the count.
        {counted, "psum", {integer(1), integer(5000049999)}, "OP_PSUM", "NO_ERROR", succeeds},
    });
}

}  // namespace

// Complex blocks, alone or mixed with reals, whose running value leaves the
// range part-way and comes back. Expected values from exact fractions of the
// entries' doubles.
TEST_F(StackStatistics, ComplexBlocksCrossingTheRangeMidWayKeepTheirValue)
{
    const auto C = [](double re, double im) { return complex(floating(re), floating(im)); };
    const std::vector<MeanCase> cases = {
        {"sum", {C(-1.6e308, 1), C(1e308, 2), C(1.6e308, 3)}, 0x1.1ccf385ebc8a0p+1023, 6.0},
        {"prod",
         {C(3, 4), C(1e-300, 0), C(1e200, -1e200), C(1e200, 1e200)},
         0x1.b6e83b85f253bp+334,
         0x1.249ad2594c37dp+335},
        {"prod",
         {floating(1e-300), C(2, 1), floating(1e300), floating(1e300)},
         0x1.7e43c8800759dp+997,
         0x1.7e43c8800759dp+996},
        {"avr", {C(1, 2), floating(1.5e308), floating(1.5e308)}, 0x1.1ccf385ebc8a0p+1023, 0x1.5555555555555p-1},
    };
    for (const MeanCase& c : cases) expectClose(inAllFourForms(c, 2));
}

TEST_F(StackStatistics, ComplexFoldsOfOrdinaryEntriesAreTheFoldOfTheirSteps)
{
    const auto C = [](double re, double im) { return complex(floating(re), floating(im)); };
    const std::vector<ElementVector> stacks = {
        {C(1.5, -2.5), C(0.1, 0.2), C(-3, 7e-3)},
        {complex(integer(1), integer(2)), complex(rational(1, 3), integer(-5)), integer(4)},
        {complex(integer(kInt64Max), integer(3)), complex(integer(kInt64Max), integer(-3)), integer(2)},
        {complex(integer(2), floating(0.5)), rational(2, 7), C(1e10, -1e-10)},
        {C(1e300, 2e299), C(1e-3, 4), floating(0.25)},
        {C(2, 0), C(-0.0, 3), integer(-1)},
        {integer(0), C(1.5, 2.5), floating(-0.0)},
        {complex(integer(0), integer(1)), complex(integer(0), integer(1)), complex(integer(0), integer(-1))},
        // Reals on top of the block and its only Complex entry at the bottom.
        {C(0.25, -1), rational(1, 3), integer(3), floating(0.5), floating(1e300)},
        // -2^63, whose reciprocal the plain reals leave to the element steps.
        {C(-1, 2), integer(kInt64Min), integer(3)},
    };
    expectFoldsAsTheirSteps(calculator, stacks, {"sum", "prod", "avr", "gavr", "havr"});
}
