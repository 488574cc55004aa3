#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;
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
