/*
 * Tests the stack-rearranging keywords and their aliases, the counted forms that take a count from
 * X, depth, and the clearing operators. Most cases start from the fixture's five strings a to e,
 * with e on top and a count pushed above it when one is needed. Beyond the results, the tests fix
 * several rules. Counts are refused before anything moves, and growth is bounded at 2^24 entries.
 * Duplicates share the same elements. A refusal or a failed allocation leaves the stack as it was.
 * Only clearing operators reset the processor flags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/operators/operator_test_support.h"
#include "support/allocation_failure.h"

namespace {

using namespace tarvik_test;
using engine::ElementVector;

class StackManipulation : public OperatorTest {
protected:
    // The stack a b c d e of the tables, e on top, with any entries added on top.
    ElementVector abcde(const ElementVector& above = {}) const
    {
        ElementVector stack = {a, b, c, d, e};
        stack.insert(stack.end(), above.begin(), above.end());
        return stack;
    }

    // Each fixture instance makes these five once, so the expected stacks refer to the very
    // elements that were pushed.
    const ElementPtr a = string("a");
    const ElementPtr b = string("b");
    const ElementPtr c = string("c");
    const ElementPtr d = string("d");
    const ElementPtr e = string("e");
};

TEST_F(StackManipulation, FixedFormsRearrangeTheStack)
{
    // Positions count from the top. rot lifts the third entry c to the top, unrot sinks the top
    // entry e to third place, and nip removes the second entry d. Once the C++ escapes are read,
    // the backslash keywords are one, two and three backslashes.
    expectCases({
        {abcde(), "drop", {a, b, c, d}, "OP_DROP", "NO_ERROR", succeeds},
        {abcde(), "\\", {a, b, c, d}, "OP_DROP", "NO_ERROR", succeeds},
        {abcde(), "drop2", {a, b, c}, "OP_DRP2", "NO_ERROR", succeeds},
        {abcde(), "\\\\", {a, b, c}, "OP_DRP2", "NO_ERROR", succeeds},
        {abcde(), "drop3", {a, b}, "OP_DRP3", "NO_ERROR", succeeds},
        {abcde(), "\\\\\\", {a, b}, "OP_DRP3", "NO_ERROR", succeeds},
        {abcde(), "dup", {a, b, c, d, e, e}, "OP_DUP", "NO_ERROR", succeeds},
        {abcde(), "dup2", {a, b, c, d, e, d, e}, "OP_DUP2", "NO_ERROR", succeeds},
        {abcde(), "xy", {a, b, c, d, e, d, e}, "OP_DUP2", "NO_ERROR", succeeds},
        {abcde(), "yx", {a, b, c, d, e, d, e}, "OP_DUP2", "NO_ERROR", succeeds},
        {abcde(), "dupdup", {a, b, c, d, e, e, e}, "OP_DDUP", "NO_ERROR", succeeds},
        {abcde(), "dd", {a, b, c, d, e, e, e}, "OP_DDUP", "NO_ERROR", succeeds},
        {abcde(), "nip", {a, b, c, e}, "OP_NIP", "NO_ERROR", succeeds},
        {abcde(), "over", {a, b, c, d, e, d}, "OP_OVER", "NO_ERROR", succeeds},
        {abcde(), "o", {a, b, c, d, e, d}, "OP_OVER", "NO_ERROR", succeeds},
        {abcde(), "rot", {a, b, d, e, c}, "OP_SROT", "NO_ERROR", succeeds},
        {abcde(), "unrot", {a, b, e, c, d}, "OP_SURT", "NO_ERROR", succeeds},
        {abcde(), "swap", {a, b, c, e, d}, "OP_SWAP", "NO_ERROR", succeeds},
        {abcde(), "$", {a, b, c, e, d}, "OP_SWAP", "NO_ERROR", succeeds},
        {{a}, "dup", {a, a}, "OP_DUP", "NO_ERROR", succeeds},
        {{a, b, c}, "drop3", {}, "OP_DRP3", "NO_ERROR", succeeds},
    });
}

TEST_F(StackManipulation, FixedFormsNeedTheirOperands)
{
    // Each case holds one entry fewer than the form reads: one for drop, dup and dd, two for
    // drop2, dup2, nip, over and swap, three for drop3, rot and unrot.
    expectCases({
        {{}, "drop", {}, "OP_DROP", "FEW_ARG", fails},
        {{}, "dup", {}, "OP_DUP", "FEW_ARG", fails},
        {{}, "dd", {}, "OP_DDUP", "FEW_ARG", fails},
        {{a}, "drop2", {}, "OP_DRP2", "FEW_ARG", fails},
        {{a, b}, "drop3", {}, "OP_DRP3", "FEW_ARG", fails},
        {{a}, "dup2", {}, "OP_DUP2", "FEW_ARG", fails},
        {{a}, "nip", {}, "OP_NIP", "FEW_ARG", fails},
        {{a}, "over", {}, "OP_OVER", "FEW_ARG", fails},
        {{a}, "swap", {}, "OP_SWAP", "FEW_ARG", fails},
        {{a, b}, "rot", {}, "OP_SROT", "FEW_ARG", fails},
        {{a, b}, "unrot", {}, "OP_SURT", "FEW_ARG", fails},
    });
}

TEST_F(StackManipulation, CountedFormsTakeTheirCountFromX)
{
    // The count is popped and then counts from the top of what is left, so 1 names e and 3 names
    // c. pick 3 copies c, nipn 3 removes it, roll 3 lifts it to the top and rolld 3 sinks e into
    // its place. ndupn leaves n copies of the entry below the count and pushes the count back, so
    // a count of 1 changes nothing. unpick pops the next entry and stores it over the nth one
    // below it: with a count of 2, e replaces c.
    expectCases({
        {abcde({integer(2)}), "dropn", {a, b, c}, "OP_DRPN", "NO_ERROR", succeeds},
        {abcde({integer(5)}), "dropn", {}, "OP_DRPN", "NO_ERROR", succeeds},
        {abcde({integer(3)}), "dupn", {a, b, c, d, e, c, d, e}, "OP_DUPN", "NO_ERROR", succeeds},
        {abcde({integer(5)}), "dupn", {a, b, c, d, e, a, b, c, d, e}, "OP_DUPN", "NO_ERROR", succeeds},
        {abcde({integer(3)}), "ndupn", {a, b, c, d, e, e, e, integer(3)}, "OP_NDPN", "NO_ERROR", succeeds},
        {{a, integer(1)}, "ndupn", {a, integer(1)}, "OP_NDPN", "NO_ERROR", succeeds},
        {abcde({integer(3)}), "nipn", {a, b, d, e}, "OP_NIPN", "NO_ERROR", succeeds},
        {abcde({integer(2)}), "nipn", {a, b, c, e}, "OP_NIPN", "NO_ERROR", succeeds},
        {abcde({integer(1)}), "nipn", {a, b, c, d}, "OP_NIPN", "NO_ERROR", succeeds},
        {abcde({integer(3)}), "pick", {a, b, c, d, e, c}, "OP_PICK", "NO_ERROR", succeeds},
        {abcde({integer(1)}), "pick", {a, b, c, d, e, e}, "OP_PICK", "NO_ERROR", succeeds},
        {{integer(5), integer(7), integer(1)},
         "pick",
         {integer(5), integer(7), integer(7)},
         "OP_PICK",
         "NO_ERROR",
         succeeds},
        {abcde({integer(3)}), "roll", {a, b, d, e, c}, "OP_ROLL", "NO_ERROR", succeeds},
        {abcde({integer(5)}), "roll", {b, c, d, e, a}, "OP_ROLL", "NO_ERROR", succeeds},
        {abcde({integer(1)}), "roll", abcde(), "OP_ROLL", "NO_ERROR", succeeds},
        {abcde({integer(3)}), "rolld", {a, b, e, c, d}, "OP_ROLD", "NO_ERROR", succeeds},
        {abcde({integer(5)}), "rolld", {e, a, b, c, d}, "OP_ROLD", "NO_ERROR", succeeds},
        {abcde({integer(1)}), "rolld", abcde(), "OP_ROLD", "NO_ERROR", succeeds},
        {abcde({integer(2)}), "unpick", {a, b, e, d}, "OP_UPIK", "NO_ERROR", succeeds},
        {abcde({integer(1)}), "unpick", {a, b, c, e}, "OP_UPIK", "NO_ERROR", succeeds},
        {{a, b, c, integer(2)}, "unpick", {c, b}, "OP_UPIK", "NO_ERROR", succeeds},
        // A binary word counts as well, zero-extended.
        {abcde({binary8(2)}), "dropn", {a, b, c}, "OP_DRPN", "NO_ERROR", succeeds},
        {abcde({binary64(3)}), "roll", {a, b, d, e, c}, "OP_ROLL", "NO_ERROR", succeeds},
    });
}

TEST_F(StackManipulation, CountsAreCheckedBeforeAnythingMoves)
{
    // As a count this is 2^64 - 1; adding one to it for an entry above would wrap to zero.
    const ElementPtr allBits = binary64(~uint64_t{0});
    const ElementPtr largest = integer(kInt64Max);
    // A count that is no non-negative integer or binary word is NOT_PINT, and a zero where the
    // form cannot use one is BAD_VAL. A count deeper than the entries it reaches is BAD_CNT. roll
    // 5 finds only four entries below it, and unpick 3 needs the stored entry plus three below it
    // where the stack holds three in all.
    expectCases({
        {abcde({integer(-1)}), "dropn", {}, "OP_DRPN", "NOT_PINT", fails},
        {abcde({floating(2.0)}), "pick", {}, "OP_PICK", "NOT_PINT", fails},
        {abcde({rational(1, 2)}), "ndupn", {}, "OP_NDPN", "NOT_PINT", fails},
        {abcde({boolean(true)}), "roll", {}, "OP_ROLL", "NOT_PINT", fails},
        {abcde({integer(0)}), "dupn", {}, "OP_DUPN", "BAD_VAL", fails},
        {abcde({binary8(0)}), "ndupn", {}, "OP_NDPN", "BAD_VAL", fails},
        {abcde({integer(0)}), "unpick", {}, "OP_UPIK", "BAD_VAL", fails},
        {abcde({integer(6)}), "dropn", {}, "OP_DRPN", "BAD_CNT", fails},
        {{a, b, c, d, integer(5)}, "roll", {}, "OP_ROLL", "BAD_CNT", fails},
        {{a, b, c, integer(3)}, "unpick", {}, "OP_UPIK", "BAD_CNT", fails},
        // No count passes the comparison with the depth by overflow.
        {abcde({allBits}), "dropn", {}, "OP_DRPN", "BAD_CNT", fails},
        {abcde({allBits}), "dupn", {}, "OP_DUPN", "BAD_CNT", fails},
        {abcde({allBits}), "nipn", {}, "OP_NIPN", "BAD_CNT", fails},
        {abcde({allBits}), "pick", {}, "OP_PICK", "BAD_CNT", fails},
        {abcde({allBits}), "roll", {}, "OP_ROLL", "BAD_CNT", fails},
        {abcde({allBits}), "rolld", {}, "OP_ROLD", "BAD_CNT", fails},
        {abcde({allBits}), "unpick", {}, "OP_UPIK", "BAD_CNT", fails},
        {abcde({largest}), "unpick", {}, "OP_UPIK", "BAD_CNT", fails},
        // A count of 1 would find its element, but three operands are asked for.
        {{integer(7), integer(1)}, "pick", {}, "OP_PICK", "FEW_ARG", fails},
        {{integer(7), integer(1)}, "roll", {}, "OP_ROLL", "FEW_ARG", fails},
        {{integer(7), integer(1)}, "rolld", {}, "OP_ROLD", "FEW_ARG", fails},
        {{integer(7), integer(1)}, "unpick", {}, "OP_UPIK", "FEW_ARG", fails},
        {{integer(1)}, "dropn", {}, "OP_DRPN", "FEW_ARG", fails},
    });
}

// "ndupn" never compares its count with the depth, so it is bounded instead:
// the stack it would build may not exceed 2^24 entries.
TEST_F(StackManipulation, RepeatingBeyondTheLimitIsTooLarge)
{
    // 2^24 is 16,777,216 entries; both an all-ones binary64 and the largest integer are far past
    // it.
    const int64_t limit = int64_t{1} << 24;
    expectCases({
        {abcde({binary64(~uint64_t{0})}), "ndupn", {}, "OP_NDPN", "TOO_LRGE", fails},
        {abcde({integer(kInt64Max)}), "ndupn", {}, "OP_NDPN", "TOO_LRGE", fails},
        // Five entries, the count pushed back: the stack would hold limit + 1.
        {abcde({integer(limit - 3)}), "ndupn", {}, "OP_NDPN", "TOO_LRGE", fails},
        {{string("x"), integer(0)}, "ndupn", {}, "OP_NDPN", "BAD_VAL", fails},
    });
}

// "dupn" is bounded by the same depth: it could otherwise double the stack
// with each use. A block of 2^23 entries below the count doubles to exactly
// 2^24; one entry more below it would leave 2^24 + 1. The bound is checked
// before the stack grows, so a refused allocation tells which way the word
// went without a stack of 2^24 entries being built: past the bound it asks for
// no memory; at the bound it asks for the room of the doubled stack. The
// entries below the count are only counted, never read: empty pointers, which
// cost no reference counts, stand in for them.
TEST_F(StackManipulation, DuplicatingABlockIsBoundedLikeRepeating)
{
    // The keyword's operator is made on its first use, which allocates.
    state().stack() = {a, integer(1)};
    // Running the word once here means the first allocation counted below belongs to its own work,
    // not to making its operator.
    ASSERT_FALSE(calculator.execute("dupn"));

    const uint64_t half = uint64_t{1} << 23;
    const ElementPtr count = integer(static_cast<int64_t>(half));
    ElementVector entries;
    // With the final size reserved, pushing the count needs no second buffer of 2^23 pointers, and
    // the move hands that buffer over without a copy.
    entries.reserve(half + 2);
    // resize fills the block with empty pointers.
    entries.resize(half + 1);
    entries.push_back(count);
    state().stack() = std::move(entries);
    {
        // Here 2^23 + 1 entries sit below a count of 2^23, so doubling would give 2^24 + 1. The
        // word must be refused with the first allocation still unused.
        const NthAllocationFails firstAllocation(1);
        EXPECT_TRUE(calculator.execute("dupn"));
        EXPECT_FALSE(firstAllocation.struck());
    }
    EXPECT_EQ(state().operationCode(), "OP_DUPN");
    EXPECT_EQ(state().errorCode(), "TOO_LRGE");
    EXPECT_EQ(state().stack().size(), half + 2);
    EXPECT_EQ(state().stack().back(), count);

    // Trimmed to 2^23 empty entries plus the count again, doubling gives exactly 2^24, which
    // passes the bound. The word therefore asks for memory, meets the failure and reports TOO_LRGE
    // with nothing pushed.
    state().stack().truncate(half);
    state().stack().push_back(count);
    {
        const NthAllocationFails firstAllocation(1);
        EXPECT_TRUE(calculator.execute("dupn"));
        EXPECT_TRUE(firstAllocation.struck());
    }
    EXPECT_EQ(state().errorCode(), "TOO_LRGE");
    EXPECT_EQ(state().stack().size(), half + 1);
    EXPECT_EQ(state().stack().back(), count);
}

TEST_F(StackManipulation, DuplicatesShareTheElements)
{
    state().stack() = abcde({integer(3)});
    ASSERT_FALSE(calculator.execute("dupn"));
    EXPECT_EQ(state().stack(), (ElementVector{a, b, c, d, e, c, d, e}));

    const ElementPtr count = integer(3);
    state().stack() = {a, count};
    // With a count of 3, the entry a ends up three times and the very count element is pushed back
    // on top.
    ASSERT_FALSE(calculator.execute("ndupn"));
    EXPECT_EQ(state().stack(), (ElementVector{a, a, a, count}));

    state().stack() = abcde({integer(4)});
    // pick 4 copies b, over then copies the e beneath it, and dd puts two more copies of e on top.
    ASSERT_FALSE(calculator.execute("pick"));
    ASSERT_FALSE(calculator.execute("over"));
    ASSERT_FALSE(calculator.execute("dd"));
    EXPECT_EQ(state().stack(), (ElementVector{a, b, c, d, e, b, e, e, e}));
}

// The stack must grow and the growth fails: the word is refused, the count is
// still on top and nothing has been pushed.
TEST_F(StackManipulation, FailedGrowthLeavesTheStackAsItWas)
{
    // Both words need growth. dupn 500 on 1000 entries reaches 1500, and ndupn 500 gives 1000 +
    // 499 copies + the count, also 1500.
    for (const auto& [keyword, operationCode] : {std::pair{"dupn", "OP_DUPN"}, std::pair{"ndupn", "OP_NDPN"}}) {
        SCOPED_TRACE(keyword);
        ElementVector before;
        for (int64_t i = 0; i < 1000; ++i) before.push_back(integer(i));
        before.push_back(integer(500));
        // The stack gets a copy, so before stays as the reference to compare with.
        state().stack() = ElementVector(before);
        {
            // The guard is sized to the bytes of the 1001 pointers already held, so the larger
            // buffer either word needs cannot be had.
            const LargeAllocationsFail failing(before.size() * sizeof(ElementPtr));
            EXPECT_TRUE(calculator.execute(keyword));
        }
        EXPECT_EQ(state().operationCode(), operationCode);
        EXPECT_EQ(state().errorCode(), "TOO_LRGE");
        EXPECT_TRUE(state().stack() == before) << "depth " << state().stack().size();
    }
}

TEST_F(StackManipulation, RearrangingLeavesTheFlagsAlone)
{
    // The processor is one shared instance, so INT_OF would be gone after a keyword only if that
    // keyword cleared it.
    engine::GeneralProcessor& processor = engine::GeneralProcessor::instance();
    // depth only adds an entry, but it is held to the same rule. With a count of 2, roll swaps d
    // and e and succeeds.
    for (const char* keyword : {"swap", "dup", "roll", "depth"}) {
        SCOPED_TRACE(keyword);
        processor.setFlag(engine::INT_OF);
        state().stack() = abcde({integer(2)});
        EXPECT_FALSE(calculator.execute(keyword));
        EXPECT_EQ(state().errorCode(), "NO_ERROR");
        EXPECT_EQ(processor.getFlags(), engine::INT_OF);
    }
    // A refused swap, with one entry, leaves INT_OF set too.
    state().stack() = {a};
    EXPECT_TRUE(calculator.execute("swap"));
    EXPECT_EQ(state().errorCode(), "FEW_ARG");
    EXPECT_EQ(processor.getFlags(), engine::INT_OF);
}

TEST_F(StackManipulation, DepthCountsTheEntriesBeforeItsPush)
{
    // The pushed depth excludes itself: 0 on an empty stack, 3 on three entries.
    expectCases({
        {{}, "depth", {integer(0)}, "OP_DPTH", "NO_ERROR", succeeds},
        {{a, b, c}, "depth", {a, b, c, integer(3)}, "OP_DPTH", "NO_ERROR", succeeds},
    });
}

TEST_F(StackManipulation, ClearingEmptiesStackOrRegistersAndRefusesWhatIsEmpty)
{
    struct Case {
        ElementVector stack;
        bool registerSet;
        std::string keyword;
        std::string operationCode;
        std::string status;
        std::size_t depthAfter;
        bool registerSetAfter;
    };
    // clear and clr empty only the stack, regclear and rclr empty only the registers, and ac
    // empties both. Each is refused only when all it would clear is already empty; for ac that
    // means both the stack and the registers.
    const std::vector<Case> cases = {
        {{a}, false, "clear", "OP_SC", "NO_ERROR", 0, false}, {{a, b}, true, "clr", "OP_SC", "NO_ERROR", 0, true},
        {{}, true, "clear", "OP_SC", "S_EMPTY", 0, true},     {{a}, true, "regclear", "OP_RC", "NO_ERROR", 1, false},
        {{a}, true, "rclr", "OP_RC", "NO_ERROR", 1, false},   {{a}, false, "regclear", "OP_RC", "R_EMPTY", 1, false},
        {{}, true, "ac", "OP_AC", "NO_ERROR", 0, false},      {{a}, false, "ac", "OP_AC", "NO_ERROR", 0, false},
        {{a}, true, "ac", "OP_AC", "NO_ERROR", 0, false},     {{}, false, "ac", "OP_AC", "SR_EMPTY", 0, false},
    };
    engine::GeneralProcessor& processor = engine::GeneralProcessor::instance();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.keyword + " on " + describeStack(row.stack) + (row.registerSet ? " with Q set" : ""));
        state().stack() = row.stack;
        // Registers are reset to registerCount empty slots in each row, so register 16 is the only
        // one that can be set.
        state().registers().assign(registerCount, nullptr);
        if (row.registerSet) state().registers()[16] = integer(9);
        // FLT_OF is raised before every row and must be gone after it, refused rows included.
        processor.setFlag(engine::FLT_OF);
        // execute returns true on failure, so it must be true exactly for rows whose status is not
        // NO_ERROR.
        EXPECT_EQ(calculator.execute(row.keyword), row.status != "NO_ERROR");
        EXPECT_EQ(state().operationCode(), row.operationCode);
        EXPECT_EQ(state().errorCode(), row.status);
        EXPECT_EQ(state().stack().size(), row.depthAfter);
        EXPECT_EQ(state().registers()[16] != nullptr, row.registerSetAfter);
        // Clearing the registers empties their slots but keeps all registerCount of them.
        EXPECT_EQ(state().registers().size(), registerCount);
        EXPECT_EQ(processor.getFlags(), 0) << "a clearing operator starts a new calculation";
    }
}

TEST_F(StackManipulation, DeepStacksRollBothWays)
{
    ElementVector before;
    // With a count of 100000, roll lifts the bottom entry 0 to the top. rolld with the same count
    // sinks it back, and the two together restore the first order.
    for (int64_t i = 0; i < 100000; ++i) before.push_back(integer(i));
    state().stack() = before;
    state().stack().push_back(integer(100000));
    ASSERT_FALSE(calculator.execute("roll"));
    EXPECT_EQ(state().stack().back(), before.front());
    state().stack().push_back(integer(100000));
    ASSERT_FALSE(calculator.execute("rolld"));
    EXPECT_EQ(state().stack(), before);
}

}  // namespace
