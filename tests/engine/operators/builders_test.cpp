/*
 * Checks the words that build and take apart tuples, matrices and complex numbers, and that read
 * elements from them. Gathering words take a count from the top of the stack and collect that many
 * entries below it, in stack order. Their errors come in a fixed order: count, then depth, then
 * elements. Other tests set the stack by hand and run one word with calculator.execute, which
 * returns false on success. They then inspect the result, or check that a failed growth leaves the
 * stack as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "engine/operators/operator_test_support.h"
#include "support/allocation_failure.h"

namespace {

using namespace tarvik_test;
using engine::ElementVector;

using Builders = OperatorTest;

// The 2 by 3 matrix with the rows 1 2 3 and 4 5 6.
ElementPtr twoByThree() { return matrix({integers({1, 2, 3}), integers({4, 5, 6})}); }

// A count of 3 over 10 20 30 takes all three, while a count of 2 takes 20 and 30 and leaves 10
// below. Logical, binary, complex, rational and floating entries are accepted as tuple elements.
TEST_F(Builders, TuplesGatherTheEntriesBelowTheCountInTheirOrder)
{
    const ElementPtr logical = boolean(true);
    expectCases({
        {integers({10, 20, 30, 3}), "mrtup", {row(integers({10, 20, 30}))}, "OP_MRT", "NO_ERROR", succeeds},
        {integers({10, 20, 30, 3}), "mctup", {column(integers({10, 20, 30}))}, "OP_MCT", "NO_ERROR", succeeds},
        {integers({10, 20, 30, 2}), "mrtup", {integer(10), row(integers({20, 30}))}, "OP_MRT", "NO_ERROR", succeeds},
        {{logical, binary8(7), complex(1, 2), rational(1, 2), floating(0.5), integer(5)},
         "mrtup",
         {row({logical, binary8(7), complex(1, 2), rational(1, 2), floating(0.5)})},
         "OP_MRT",
         "NO_ERROR",
         succeeds},
    });
}

// A count of 0 or less is a bad value, and a non-Integer count is a bad type. For 10 20 3 the
// count asks for three entries where two lie below. Strings, infinities, tuples and errors among
// the gathered entries are bad elements. A lone count is too few arguments, not a bad count.
TEST_F(Builders, GatheringChecksCountThenDepthThenElements)
{
    expectCases({
        {integers({10, 20, 0}), "mrtup", {}, "OP_MRT", "BAD_VAL", fails},
        {integers({10, 20, -1}), "mctup", {}, "OP_MCT", "BAD_VAL", fails},
        {{integer(10), floating(1.0)}, "mrtup", {}, "OP_MRT", "BAD_TYPE", fails},
        {{integer(10), binary8(1)}, "mrtup", {}, "OP_MRT", "BAD_TYPE", fails},
        // With depth d at most d - 1 entries can be gathered.
        {integers({10, 20, 3}), "mrtup", {}, "OP_MRT", "BAD_CNT", fails},
        {integers({10, 20, kInt64Max}), "mctup", {}, "OP_MCT", "BAD_CNT", fails},
        {integers({10, 20, kInt64Max}), "mkmat", {}, "OP_MMAT", "BAD_CNT", fails},
        {{integer(10), string("x"), integer(2)}, "mrtup", {}, "OP_MRT", "BAD_ELM", fails},
        {{infinity(1), integer(10), integer(2)}, "mctup", {}, "OP_MCT", "BAD_ELM", fails},
        {{row(integers({1})), integer(10), integer(2)}, "mrtup", {}, "OP_MRT", "BAD_ELM", fails},
        {{error("NAN"), integer(1)}, "mrtup", {}, "OP_MRT", "BAD_ELM", fails},
        {{integer(1)}, "mrtup", {}, "OP_MRT", "FEW_ARG", fails},
    });
}

// The columns (1, 2) and (3, 4) become the columns of [[1, 3], [2, 4]]. With a count of 1, one row
// tuple gives a 1 by n matrix and one column tuple gives an n by 1 matrix.
TEST_F(Builders, MatrixTakesRowTuplesAsRowsAndColumnTuplesAsColumns)
{
    const ElementPtr row12 = row(integers({1, 2}));
    const ElementPtr row34 = row(integers({3, 4}));
    const ElementPtr column12 = column(integers({1, 2}));
    const ElementPtr column34 = column(integers({3, 4}));
    expectCases({
        {{row12, row34, integer(2)},
         "mkmat",
         {matrix({integers({1, 2}), integers({3, 4})})},
         "OP_MMAT",
         "NO_ERROR",
         succeeds},
        {{column12, column34, integer(2)},
         "mkmat",
         {matrix({integers({1, 3}), integers({2, 4})})},
         "OP_MMAT",
         "NO_ERROR",
         succeeds},
        {{row(integers({1, 2, 3})), integer(1)},
         "mkmat",
         {matrix({integers({1, 2, 3})})},
         "OP_MMAT",
         "NO_ERROR",
         succeeds},
        {{column(integers({1, 2, 3})), integer(1)},
         "mkmat",
         {matrix({{integer(1)}, {integer(2)}, {integer(3)}})},
         "OP_MMAT",
         "NO_ERROR",
         succeeds},
        // Elements inside the tuples are not examined.
        {{row({string("s"), integer(1)}), integer(1)},
         "mkmat",
         {matrix({{string("s"), integer(1)}})},
         "OP_MMAT",
         "NO_ERROR",
         succeeds},
    });
}

// Tuples are checked in stack order, and the first failure decides. For row12, a one-entry row and
// 5, the size mismatch is reported before the Integer is reached. With 5 before the short row, the
// Integer's BAD_ELM wins. A row beside a column is also a size mismatch.
TEST_F(Builders, MatrixRefusesMismatchedTuplesAtTheFirstThatFails)
{
    const ElementPtr row12 = row(integers({1, 2}));
    expectCases({
        {{row12, row(integers({1, 2, 3})), integer(2)}, "mkmat", {}, "OP_MMAT", "BAD_TSIZ", fails},
        {{row12, column(integers({3, 4})), integer(2)}, "mkmat", {}, "OP_MMAT", "BAD_TSIZ", fails},
        {{row12, integer(5), integer(2)}, "mkmat", {}, "OP_MMAT", "BAD_ELM", fails},
        {{integer(5), row12, integer(2)}, "mkmat", {}, "OP_MMAT", "BAD_ELM", fails},
        {{row12, row(integers({1})), integer(5), integer(3)}, "mkmat", {}, "OP_MMAT", "BAD_TSIZ", fails},
        {{row12, integer(5), row(integers({1})), integer(3)}, "mkmat", {}, "OP_MMAT", "BAD_ELM", fails},
        {{row12, integer(0)}, "mkmat", {}, "OP_MMAT", "BAD_VAL", fails},
        {{row12, floating(1.0)}, "mkmat", {}, "OP_MMAT", "BAD_TYPE", fails},
    });
}

// mrutup n k gives n entries with a 1 at position k, counting from 1, so 5 2 gives 0 1 0 0 0. A k
// outside 1..n is out of range, an n below 1 is a bad value, and an n above 2^20 is too large.
// mkumat allows sizes up to 1024. A Rational 3/1 is refused as a type.
TEST_F(Builders, UnitTuplesAndTheUnitMatrix)
{
    const int64_t largestTuple = int64_t{1} << 20;
    expectCases({
        {integers({5, 2}), "mrutup", {row(integers({0, 1, 0, 0, 0}))}, "OP_MRUT", "NO_ERROR", succeeds},
        {integers({3, 3}), "mcutup", {column(integers({0, 0, 1}))}, "OP_MCUT", "NO_ERROR", succeeds},
        {integers({1, 1}), "mrutup", {row(integers({1}))}, "OP_MRUT", "NO_ERROR", succeeds},
        {integers({5, 6}), "mrutup", {}, "OP_MRUT", "BAD_RNG", fails},
        {integers({5, 0}), "mcutup", {}, "OP_MCUT", "BAD_RNG", fails},
        {integers({0, 7}), "mrutup", {}, "OP_MRUT", "BAD_VAL", fails},
        {integers({-1, 1}), "mcutup", {}, "OP_MCUT", "BAD_VAL", fails},
        {{floating(5.0), integer(1)}, "mrutup", {}, "OP_MRUT", "BAD_TYPE", fails},
        {{integer(5), binary8(1)}, "mcutup", {}, "OP_MCUT", "BAD_TYPE", fails},
        {integers({largestTuple + 1, 1}), "mrutup", {}, "OP_MRUT", "TOO_LRGE", fails},
        {integers({kInt64Max, kInt64Max}), "mcutup", {}, "OP_MCUT", "TOO_LRGE", fails},
        // The range is checked before the size.
        {integers({largestTuple + 1, 0}), "mrutup", {}, "OP_MRUT", "BAD_RNG", fails},
        {{integer(3)},
         "mkumat",
         {matrix({integers({1, 0, 0}), integers({0, 1, 0}), integers({0, 0, 1})})},
         "OP_UMAT",
         "NO_ERROR",
         succeeds},
        {{integer(0)}, "mkumat", {}, "OP_UMAT", "BAD_VAL", fails},
        {{integer(1025)}, "mkumat", {}, "OP_UMAT", "TOO_LRGE", fails},
        {{integer(kInt64Max)}, "mkumat", {}, "OP_UMAT", "TOO_LRGE", fails},
        {{rational(3, 1)}, "mkumat", {}, "OP_UMAT", "BAD_TYPE", fails},
        {{}, "mkumat", {}, "OP_UMAT", "FEW_ARG", fails},
    });
}

// Both limits are built in full. Index 2^20 sets the tuple's last element, which getElement reads
// at the zero-based 2^20 - 1. The 1024 by 1024 matrix has 1 in its last diagonal place and 0
// beside it.
TEST_F(Builders, LargestUnitTupleAndMatrixAreBuilt)
{
    state().stack() = integers({int64_t{1} << 20, int64_t{1} << 20});
    ASSERT_FALSE(calculator.execute("mcutup"));
    const auto& tuple = engine::as<engine::ETuple>(state().stack().back());
    EXPECT_EQ(tuple.getSize(), uint64_t{1} << 20);
    EXPECT_EQ(describe(tuple.getElement((uint64_t{1} << 20) - 1)), "Integer 1");

    state().stack() = integers({1024});
    ASSERT_FALSE(calculator.execute("mkumat"));
    const auto& unit = engine::as<engine::Matrix>(state().stack().back());
    EXPECT_EQ(unit.getRowCount(), 1024u);
    EXPECT_EQ(unit.getColumnCount(), 1024u);
    EXPECT_EQ(describe(unit.getElement(1023, 1023)), "Integer 1");
    EXPECT_EQ(describe(unit.getElement(1023, 1022)), "Integer 0");
}

// mkc makes Y the real part and X the imaginary part, and each part keeps its own type. reim
// reverses this and leaves a deeper entry such as 9 in place. Infinite, logical, complex and
// binary parts are refused.
TEST_F(Builders, ComplexNumbersAreMadeAndSplit)
{
    expectCases({
        {integers({3, 4}), "mkc", {complex(3, 4)}, "OP_MCMP", "NO_ERROR", succeeds},
        {integers({3, 4}), "mkcmp", {complex(3, 4)}, "OP_MCMP", "NO_ERROR", succeeds},
        {{rational(1, 2), floating(0.0)},
         "mkc",
         {complex(rational(1, 2), floating(0.0))},
         "OP_MCMP",
         "NO_ERROR",
         succeeds},
        {{infinity(1), integer(1)}, "mkc", {}, "OP_MCMP", "BAD_TYPE", fails},
        {{integer(1), boolean(true)}, "mkc", {}, "OP_MCMP", "BAD_TYPE", fails},
        {{complex(1, 2), integer(1)}, "mkc", {}, "OP_MCMP", "BAD_TYPE", fails},
        {{integer(1), binary8(1)}, "mkc", {}, "OP_MCMP", "BAD_TYPE", fails},
        {{integer(1)}, "mkc", {}, "OP_MCMP", "FEW_ARG", fails},
        {{integer(9), complex(3, 4)}, "reim", integers({9, 3, 4}), "OP_REIM", "NO_ERROR", succeeds},
        {{complex(rational(1, 2), floating(-2.5))},
         "reim",
         {rational(1, 2), floating(-2.5)},
         "OP_REIM",
         "NO_ERROR",
         succeeds},
        {{integer(3)}, "reim", {}, "OP_REIM", "BAD_TYPE", fails},
        {{}, "reim", {}, "OP_REIM", "FEW_ARG", fails},
    });
    // An Integer 0 imaginary part leaves the real part itself.
    const ElementPtr three = integer(3);
    // The same element three goes in and is expected out, so the check compares against the very
    // element pushed.
    state().stack() = {three, integer(0)};
    ASSERT_FALSE(calculator.execute("mkc"));
    EXPECT_EQ(state().stack(), ElementVector{three});
}

// cut pushes a tuple's entries in order, whatever the tuple's orientation. On a matrix it pushes
// each row as a row tuple, so a 2 by 1 matrix gives two one-entry rows. crave reaches the same
// operator.
TEST_F(Builders, CutTakesTuplesAndMatricesApart)
{
    expectCases({
        {{row(integers({10, 20, 30}))}, "cut", integers({10, 20, 30}), "OP_CRAV", "NO_ERROR", succeeds},
        {{integer(1), column(integers({10, 20}))}, "crave", integers({1, 10, 20}), "OP_CRAV", "NO_ERROR", succeeds},
        {{twoByThree()}, "cut", {row(integers({1, 2, 3})), row(integers({4, 5, 6}))}, "OP_CRAV", "NO_ERROR", succeeds},
        {{matrix({{integer(1)}, {integer(2)}})},
         "cut",
         {row(integers({1})), row(integers({2}))},
         "OP_CRAV",
         "NO_ERROR",
         succeeds},
        {{integer(5)}, "cut", {}, "OP_CRAV", "BAD_TYPE", fails},
        {{}, "cut", {}, "OP_CRAV", "FEW_ARG", fails},
    });
}

// Building the row from 10 20 30 and cutting it again restores a stack equal to entries, so the
// round trip neither adds nor drops elements.
TEST_F(Builders, TupleBuiltAndCutKeepsTheVeryElements)
{
    const ElementVector entries = integers({10, 20, 30});
    state().stack() = entries;
    state().stack().push_back(integer(3));
    ASSERT_FALSE(calculator.execute("mrtup"));
    ASSERT_FALSE(calculator.execute("cut"));
    EXPECT_EQ(state().stack(), entries);
}

// Indices count from 1. tget reads 10 at 1 and 30 at 3, while 0, 4 and kInt64Max are out of range.
// mget on [[1, 2, 3], [4, 5, 6]] takes the row, then the column, so 2 3 reads 6. mgetr 2 gives (4,
// 5, 6), and mgetc 3 gives the column (3, 6).
TEST_F(Builders, GettersReadOneElementRowOrColumn)
{
    const ElementPtr tuple = column(integers({10, 20, 30}));
    expectCases({
        {{tuple, integer(1)}, "tget", {integer(10)}, "OP_TGET", "NO_ERROR", succeeds},
        {{tuple, integer(3)}, "tget", {integer(30)}, "OP_TGET", "NO_ERROR", succeeds},
        {{tuple, integer(0)}, "tget", {}, "OP_TGET", "BAD_RNG", fails},
        {{tuple, integer(4)}, "tget", {}, "OP_TGET", "BAD_RNG", fails},
        {{tuple, integer(kInt64Max)}, "tget", {}, "OP_TGET", "BAD_RNG", fails},
        {{tuple, floating(1.0)}, "tget", {}, "OP_TGET", "BAD_TYPE", fails},
        {{integer(1), integer(1)}, "tget", {}, "OP_TGET", "BAD_TYPE", fails},
        {{twoByThree(), integer(2), integer(3)}, "mget", {integer(6)}, "OP_MGET", "NO_ERROR", succeeds},
        {{twoByThree(), integer(1), integer(2)}, "mget", {integer(2)}, "OP_MGET", "NO_ERROR", succeeds},
        {{twoByThree(), integer(3), integer(1)}, "mget", {}, "OP_MGET", "BAD_RNG", fails},
        {{twoByThree(), integer(1), integer(4)}, "mget", {}, "OP_MGET", "BAD_RNG", fails},
        {{twoByThree(), integer(0), integer(1)}, "mget", {}, "OP_MGET", "BAD_RNG", fails},
        {{twoByThree(), integer(1), binary8(1)}, "mget", {}, "OP_MGET", "BAD_TYPE", fails},
        {{tuple, integer(1), integer(1)}, "mget", {}, "OP_MGET", "BAD_TYPE", fails},
        {{twoByThree(), integer(1)}, "mget", {}, "OP_MGET", "FEW_ARG", fails},
        {{twoByThree(), integer(2)}, "mgetr", {row(integers({4, 5, 6}))}, "OP_MGETR", "NO_ERROR", succeeds},
        {{twoByThree(), integer(3)}, "mgetr", {}, "OP_MGETR", "BAD_RNG", fails},
        {{twoByThree(), integer(3)}, "mgetc", {column(integers({3, 6}))}, "OP_MGETC", "NO_ERROR", succeeds},
        {{twoByThree(), integer(4)}, "mgetc", {}, "OP_MGETC", "BAD_RNG", fails},
        {{twoByThree(), integer(0)}, "mgetc", {}, "OP_MGETC", "BAD_RNG", fails},
        {{tuple, integer(1)}, "mgetr", {}, "OP_MGETR", "BAD_TYPE", fails},
        {{twoByThree(), rational(1, 2)}, "mgetc", {}, "OP_MGETC", "BAD_TYPE", fails},
    });
    // A row read from a matrix built of column tuples is a row tuple.
    state().stack() = {column(integers({1, 2})), column(integers({3, 4})), integer(2)};
    // The columns (1, 2) and (3, 4) give [[1, 3], [2, 4]], whose first row comes back as (1, 3).
    ASSERT_FALSE(calculator.execute("mkmat"));
    state().stack().push_back(integer(1));
    ASSERT_FALSE(calculator.execute("mgetr"));
    EXPECT_EQ(describeStack(state().stack()), describeStack({row(integers({1, 3}))}));
}

// The stack must grow and the growth fails: the word is refused and the
// operand is still there.
TEST_F(Builders, FailedGrowthLeavesTheStackAsItWas)
{
    // Each operand leaves more entries than it takes: reim turns one element into two, and cut
    // turns one into three.
    const std::vector<ElementPtr> operands = {complex(3, 4), row(integers({1, 2, 3}))};
    for (const ElementPtr& operand : operands) {
        SCOPED_TRACE(describe(operand));
        ElementVector before = integers(std::vector<int64_t>(1000, 7));
        before.push_back(operand);
        // The stack gets a copy, so before stays as the reference for the checks after the
        // refusal.
        state().stack() = ElementVector(before);
        {
            // The threshold is the byte size of the 1001 current stack slots. The guard lives only
            // in this block, so the checks below allocate normally.
            const LargeAllocationsFail failing(before.size() * sizeof(ElementPtr));
            EXPECT_TRUE(calculator.execute(operand->isType(engine::ElementType::Complex) ? "reim" : "cut"));
        }
        // The refusal reads TOO_LRGE and the stack still equals before, entry by entry. On failure
        // the message prints the depth.
        EXPECT_EQ(state().errorCode(), "TOO_LRGE");
        EXPECT_TRUE(state().stack() == before) << "depth " << state().stack().size();
    }
}

}  // namespace
