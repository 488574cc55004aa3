// The sums, products and means of a block of entries whose running value
// leaves the double range while the result does not: each step rounds as the
// double step would with an unbounded exponent. Expected values were computed
// with mpmath at 53 bits of precision (unbounded exponent), step by step from
// the top entry down, or with Python's fractions where the result is exact.

#include <string>
#include <vector>

#include "engine/processor/processor_test_support.h"
#include "engine/processor/scaled/scaled_folds.h"

namespace tarvik_test {
namespace {

using engine::ElementVector;
using engine::GeneralProcessor;
using engine::support::FoldStep;
using engine::support::Mean;

struct FoldCase {
    const char* what;
    FoldStep step;
    Mean mean;
    ElementVector entries;  // from the top of the block down
    std::string expected;   // the result described, or the refusal's code
    int32_t flags;
};

std::string outcomeOf(GeneralProcessor& p, const FoldCase& fold)
{
    const auto entryAt = [&](uint64_t position) -> const ElementPtr& { return fold.entries[position]; };
    const engine::support::FoldOutcome outcome =
        engine::support::foldBlock(p, {fold.step, fold.mean}, fold.entries.size(), entryAt, false);
    return outcome.result ? describe(outcome.result) : std::string(outcome.refusal);
}

TEST(ScaledFolds, RunningValuesBeyondTheRange)
{
    const std::vector<FoldCase> cases = {
        // 2e308 on the way; fractions: 1e308 + 1e308 - 1e308 is the double 1e308.
        {"sum",
         FoldStep::add,
         Mean::none,
         {floating(1e308), floating(1e308), floating(-1e308)},
         describe(floating(1e308)),
         0},
        // 0.1 is lost beside 1e308 as in the double sum; the rest cancels.
        {"sum that cancels",
         FoldStep::add,
         Mean::none,
         {floating(1e308), floating(0.1), floating(1e308), floating(-1e308), floating(-1e308)},
         describe(floating(0.0)),
         0},
        // mpmath: 1e200 * 1e200 rounded, times 1e-300 rounded.
        {"product",
         FoldStep::multiply,
         Mean::none,
         {floating(1e200), floating(1e200), floating(1e-300)},
         describe(floating(0x1.249ad2594c37dp+332)),
         0},
        // mpmath: 3e308 rounded, over 3.
        {"mean",
         FoldStep::add,
         Mean::arithmetic,
         {floating(1e308), floating(1e308), floating(1e308)},
         describe(floating(0x1.1ccf385ebc8a0p+1023)),
         0},
        // mpmath: the textbook product (1e200 + 1e200 i)(1e200 - 1e200 i),
        // each product and sum rounded, times 1e-300.
        {"complex product",
         FoldStep::multiply,
         Mean::none,
         {complex(floating(1e200), floating(1e200)), complex(floating(1e200), floating(-1e200)), floating(1e-300)},
         describe(complex(floating(0x1.249ad2594c37dp+333), floating(0.0))),
         0},
    };
    for (const FoldCase& fold : cases) {
        GeneralProcessor p;
        EXPECT_EQ(outcomeOf(p, fold), fold.expected) << fold.what;
        EXPECT_EQ(p.getFlags(), fold.flags) << fold.what;
    }
}

TEST(ScaledFolds, ExactEntriesIntegerZeroAndRefusals)
{
    const std::vector<FoldCase> cases = {
        // The Integer 0 absorbs every Floating factor, however large.
        {"Integer 0 factor",
         FoldStep::multiply,
         Mean::none,
         {integer(0), floating(1e300), floating(1e300)},
         describe(integer(0)),
         0},
        {"Integer 0 factor last",
         FoldStep::multiply,
         Mean::none,
         {floating(1e300), floating(1e300), integer(0)},
         describe(integer(0)),
         0},
        // Exact entries stay exact: fractions, 1/3 + 1/6 + 1/2 = 1.
        {"exact sum",
         FoldStep::add,
         Mean::none,
         {rational(1, 3), rational(1, 6), rational(1, 2)},
         describe(integer(1)),
         0},
        // The first Floating takes the exact value as its double:
        // float(2^63 - 1) + 1.0 is 2^63.
        {"Integer beside a Floating",
         FoldStep::add,
         Mean::none,
         {integer(kInt64Max), floating(1.0)},
         describe(floating(0x1p63)),
         0},
        // An Integer sum beyond 64 bits overflows to the double sum.
        {"Integer overflow",
         FoldStep::add,
         Mean::none,
         {integer(kInt64Max), integer(1)},
         describe(floating(0x1p63)),
         engine::INT_OF},
        // A sum beyond the range is refused, as its steps on doubles are.
        {"sum beyond the range",
         FoldStep::add,
         Mean::none,
         {floating(1e308), floating(1e308)},
         "TOO_LRGE",
         engine::FLT_OF},
        {"complex sum beyond the range",
         FoldStep::add,
         Mean::none,
         {complex(floating(1e308), floating(1.0)), complex(floating(1e308), floating(1.0))},
         "TOO_LRGE",
         engine::FLT_OF},
    };
    for (const FoldCase& fold : cases) {
        GeneralProcessor p;
        EXPECT_EQ(outcomeOf(p, fold), fold.expected) << fold.what;
        EXPECT_EQ(p.getFlags(), fold.flags) << fold.what;
    }
}

// The running product itself, as a determinant takes its pivots through it:
// read for the value it carries beyond the range, with the flags of the steps
// that value owes.
using engine::PlainNumber;
using engine::support::Accumulation;
using engine::support::PlainComplex;
using engine::support::ScaledComplex;
using engine::support::ScaledFold;
using engine::support::ScaledReal;

TEST(ScaledFoldRuns, ExactStepsThenFloatingThenBeyondTheRange)
{
    ScaledFold<PlainNumber> run(Accumulation::product, PlainNumber::ofInteger(3));
    run.take(PlainNumber::of(rational(1, 4)));
    EXPECT_EQ(describe(elementOf(GeneralProcessor::instance(), run.result().plain)), describe(rational(3, 4)));
    // 3/4 * 2.5 = 1.875 on doubles, exactly.
    run.take(PlainNumber::ofFloating(2.5));
    EXPECT_FALSE(run.result().carriesUnbounded);
    EXPECT_EQ(run.result().plain.getFloating(), 1.875);
    // mpmath, 53 bits, unbounded exponent: 1.875 * 1e300 * 1e300 * 1e-300, each product rounded.
    for (const double x : {1e300, 1e300, 1e-300}) run.take(PlainNumber::ofFloating(x));
    const ScaledFold<PlainNumber>::Result result = run.result();
    EXPECT_TRUE(result.carriesUnbounded);
    EXPECT_EQ(result.unbounded.toDouble(), 0x1.665f8bf806e43p+997);
    EXPECT_EQ(result.carriedFlags, 0);
}

TEST(ScaledFoldRuns, TheIntegerZeroAbsorbsAComplexProductBeyondTheRange)
{
    const PlainComplex large = PlainComplex::ofFloatingParts(1e200, 1e200);
    ScaledFold<PlainComplex> run(Accumulation::product, large);
    // (1e200 + 1e200 i)^2 = 2e400 i: the steps on doubles overflow.
    run.take(large);
    EXPECT_TRUE(run.result().leftRange);
    run.take(PlainComplex::ofReal(PlainNumber::ofInteger(0)));
    const ScaledFold<PlainComplex>::Result result = run.result();
    EXPECT_FALSE(result.carriesUnbounded);
    EXPECT_FALSE(result.plain.isComplex);
    EXPECT_TRUE(result.plain.real.isIntegerZero());
    // The overflow was the doubles' alone; a statistic still refuses, as the
    // element operations do.
    EXPECT_EQ(result.carriedFlags, 0);
    EXPECT_STREQ(result.refusal, "TOO_LRGE");
    EXPECT_FALSE(result.unboundedDecides());
}

TEST(ScaledFoldRuns, EntriesBeyondTheRangeAreTakenScaled)
{
    // 2^4999 * 3 * 2^-4992 = 384.
    ScaledFold<PlainNumber> real(Accumulation::product, ScaledReal{0.5, 5000});
    real.take(ScaledReal{0.75, -4990});
    EXPECT_EQ(real.result().unbounded.toDouble(), 384.0);
    // 2^4999 * (3 * 2^-4992 + 2^-4991 i) = 384 + 256 i.
    ScaledFold<PlainComplex> pairs(Accumulation::product, ScaledComplex{{0.5, 5000}, {}});
    pairs.take(ScaledComplex{{0.75, -4990}, {0.5, -4990}});
    const engine::support::ComplexValue z = pairs.result().unbounded.toValue();
    EXPECT_EQ(z.real, 384.0);
    EXPECT_EQ(z.imaginary, 256.0);
}

}  // namespace
}  // namespace tarvik_test
