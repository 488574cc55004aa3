/*
 * Tests for the calculator state and its stack utilities. They check frozen element blocks finding
 * their common prefix, the state's texts and copies, and each utility's answer (true means
 * refused) and the order it leaves the stack in. The utility table is run twice: once on an open
 * stack, and once on a stack frozen by a snapshot. On the frozen stack, the changed mark read
 * through tarvik_test::changedFrom must stay at or below the first changed entry, and restoring
 * the snapshot must give the original back. Elements are compared as shared_ptr values, so a
 * passing case also shows that entries are shared, not copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/state/calculator_state.h"
#include "support/stack_contents.h"

namespace {

using engine::ElementPtr;
using engine::ElementVector;

// A stack of n distinct Integer elements 1..n, 1 at the bottom.
ElementVector numberedStack(int n)
{
    ElementVector stack;
    // Each element is its own allocation, so pointer comparisons tell positions apart. For
    // example, numberedStack(3) is [1, 2, 3] with 3 last, at the top.
    for (int i = 1; i <= n; ++i) stack.push_back(std::make_shared<engine::Integer>(i));
    return stack;
}

// The entries two frozen stacks have in common from the bottom, found past the
// blocks they share and then entry by entry, up to the first that differs,
// whether or not the blocks are shared.
TEST(SharedElementBlocks, CommonPrefixEndsAtTheFirstEntryThatDiffers)
{
    // The stack spans a whole group, three blocks and five more entries, so the cut points below
    // fall both inside the first group and past it.
    constexpr std::size_t depth = SharedElementBlocks::groupSpan + 3 * SharedElementBlocks::blockSize + 5;
    const ElementVector entries = numberedStack(static_cast<int>(depth));
    const ElementVector other = numberedStack(1);
    // Blocks built from no base at offset 0. In the cases, extend keeps the first entries of the
    // given blocks up to the offset and adds the new entries on top, as the expected prefixes
    // show.
    const auto whole = SharedElementBlocks::extend(nullptr, 0, entries);
    ElementVector changed = entries;
    // This copy is built independently of whole and differs only at index 200, so the prefix must
    // be found entry by entry: 200.
    changed[200] = other[0];
    const struct {
        const char* what;
        std::shared_ptr<const SharedElementBlocks> blocks;
        std::size_t common;
    } cases[] = {
        {"itself", whole, depth},
        {"one pushed", SharedElementBlocks::extend(whole.get(), depth, other), depth},
        {"one dropped", SharedElementBlocks::extend(whole.get(), depth - 1, {}), depth - 1},
        {"one replaced low", SharedElementBlocks::extend(whole.get(), 10, other), 10},
        {"one replaced past a group",
         SharedElementBlocks::extend(whole.get(), SharedElementBlocks::groupSpan + 7, other),
         SharedElementBlocks::groupSpan + 7},
        {"a copy of its own", SharedElementBlocks::extend(nullptr, 0, entries), depth},
        {"a copy with one changed", SharedElementBlocks::extend(nullptr, 0, changed), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directions must agree, since the common prefix is symmetric.
        EXPECT_EQ(whole->commonPrefix(*c.blocks), c.common);
        EXPECT_EQ(c.blocks->commonPrefix(*whole), c.common);
    }
}

TEST(CalculatorState, StartsEmpty)
{
    const CalculatorState state;
    EXPECT_TRUE(state.stack().empty());
    EXPECT_TRUE(state.registers().empty());
    EXPECT_EQ(state.operationCode(), "");
    EXPECT_EQ(state.errorCode(), "");
    EXPECT_EQ(state.detail(), "");
}

// Short codes and long details are held in different places: each write must
// show its own text whole, whatever was written before it.
TEST(CalculatorState, TextsReadBackAsWrittenAcrossLengths)
{
    // The texts switch between short, long, empty and long again, so a write that follows a longer
    // text must not keep that text's tail.
    const std::string longText(40, 'x');
    const std::string longest(31, 'y');
    const std::vector<std::string> texts = {"NO_ERROR", longText, "INT", "", longest, longText + "z", "ONE", longText};
    CalculatorState state;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        state.setDetail(text);
        // writeCodes sets the operation and error codes in one call; both get the same text here
        // so each can be checked against it.
        state.writeCodes(text, text);
        EXPECT_EQ(state.detail(), text);
        EXPECT_EQ(state.operationCode(), text);
        EXPECT_EQ(state.errorCode(), text);
    }
}

TEST(CalculatorState, CopySharesElementsButNotContainers)
{
    CalculatorState state;
    state.stack() = numberedStack(2);
    state.registers().resize(registerCount);
    state.registers()[0] = state.stack()[0];
    state.setOperationCode("OP_ADD");
    state.setErrorCode("NO_ERROR");
    state.setDetail("ONE");

    // The copy holds the same element pointers (EXPECT_EQ on shared_ptr compares addresses), while
    // the changes below must reach only the copy.
    CalculatorState copy(state);
    ASSERT_EQ(copy.stack().size(), 2u);
    EXPECT_EQ(copy.stack()[0], state.stack()[0]);
    EXPECT_EQ(copy.stack()[1], state.stack()[1]);
    EXPECT_EQ(copy.registers()[0], state.stack()[0]);
    EXPECT_EQ(copy.detail(), "ONE");

    copy.stack().pop_back();
    // Clears only the copy's register slot; the original's slot must still point to its element.
    copy.registers()[0].reset();
    copy.setOperationCode("OP_SUB");
    copy.setErrorCode("FEW_ARG");
    copy.setDetail("KILO");
    EXPECT_EQ(state.stack().size(), 2u);
    EXPECT_NE(state.registers()[0], nullptr);
    EXPECT_EQ(state.operationCode(), "OP_ADD");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(state.detail(), "ONE");
}

// The stack holds the very elements of the original at the given positions
// (1 = bottom), bottom first.
void expectArrangement(const ElementVector& stack, const ElementVector& original, const std::vector<int>& after)
{
    // ASSERT stops the helper on a size mismatch, so indexing original below stays in range.
    ASSERT_EQ(stack.size(), after.size());
    for (std::size_t i = 0; i < stack.size(); ++i)
        EXPECT_EQ(stack[i], original[static_cast<std::size_t>(after[i] - 1)]) << "at position " << i;
}

using Utility = bool (*)(ElementStack&, const uint64_t&);

// One row of the utility table. n is a count or a position counted from the top (0 = top), and
// refused is the answer expected from the utility.
struct UtilityCase {
    const char* what;
    Utility utility;
    int depth;
    uint64_t n;
    bool refused;
    std::vector<int> after;  // positions (1 = bottom) of the original elements, bottom first
};

// Counts above 32 bits must not be narrowed before the depth is compared.
constexpr uint64_t above32Bits = (uint64_t{1} << 32) + 1;

// Refused rows must leave the stack as it was. For example, "roll the bottom up" on 1..4 with n =
// 3 moves the entry three below the top (1) to the top, giving 2, 3, 4, 1. "unpick into Y" with n
// = 1 on 1..3 writes the top (3) over Y and pops it, giving 1, 3.
const std::vector<UtilityCase> utilityCases = {
    {"drop all", stackDrop, 3, 3, false, {}},
    {"drop one", stackDrop, 3, 1, false, {1, 2}},
    {"drop one too many", stackDrop, 3, 4, true, {1, 2, 3}},
    {"drop nothing", stackDrop, 3, 0, false, {1, 2, 3}},
    {"drop nothing from empty", stackDrop, 0, 0, false, {}},
    {"drop a huge count", stackDrop, 3, above32Bits + 2, true, {1, 2, 3}},
    {"duplicate top twice", stackDuplicateTop, 1, 2, false, {1, 1, 1}},
    {"duplicate top of three", stackDuplicateTop, 3, 1, false, {1, 2, 3, 3}},
    {"duplicate top zero times", stackDuplicateTop, 1, 0, false, {1}},
    {"duplicate top of empty", stackDuplicateTop, 0, 1, true, {}},
    {"duplicate top of empty zero times", stackDuplicateTop, 0, 0, true, {}},
    {"duplicate block of two", stackDuplicateBlock, 3, 2, false, {1, 2, 3, 2, 3}},
    {"duplicate whole stack", stackDuplicateBlock, 3, 3, false, {1, 2, 3, 1, 2, 3}},
    {"duplicate empty block", stackDuplicateBlock, 3, 0, false, {1, 2, 3}},
    {"duplicate empty block of empty", stackDuplicateBlock, 0, 0, false, {}},
    {"duplicate block deeper than stack", stackDuplicateBlock, 3, 4, true, {1, 2, 3}},
    {"duplicate a huge block", stackDuplicateBlock, 3, above32Bits, true, {1, 2, 3}},
    {"remove top", stackRemoveAt, 3, 0, false, {1, 2}},
    {"remove Y", stackRemoveAt, 3, 1, false, {1, 3}},
    {"remove bottom", stackRemoveAt, 3, 2, false, {2, 3}},
    {"remove below the bottom", stackRemoveAt, 3, 3, true, {1, 2, 3}},
    {"remove from empty", stackRemoveAt, 0, 0, true, {}},
    {"remove at a huge position", stackRemoveAt, 3, above32Bits - 1, true, {1, 2, 3}},
    {"pick the top", stackPick, 3, 0, false, {1, 2, 3, 3}},
    {"pick the bottom", stackPick, 3, 2, false, {1, 2, 3, 1}},
    {"pick below the bottom", stackPick, 3, 3, true, {1, 2, 3}},
    {"pick at a huge position", stackPick, 3, above32Bits, true, {1, 2, 3}},
    {"roll the bottom up", stackRoll, 4, 3, false, {2, 3, 4, 1}},
    {"roll Y up", stackRoll, 4, 1, false, {1, 2, 4, 3}},
    {"roll the top", stackRoll, 4, 0, false, {1, 2, 3, 4}},
    {"roll below the bottom", stackRoll, 4, 4, true, {1, 2, 3, 4}},
    {"roll at a huge position", stackRoll, 4, above32Bits, true, {1, 2, 3, 4}},
    {"roll the top down to the bottom", stackRolld, 4, 3, false, {4, 1, 2, 3}},
    {"roll the top down to Y", stackRolld, 4, 1, false, {1, 2, 4, 3}},
    {"roll the top down nowhere", stackRolld, 4, 0, false, {1, 2, 3, 4}},
    {"roll down below the bottom", stackRolld, 4, 4, true, {1, 2, 3, 4}},
    {"roll down at a huge position", stackRolld, 4, above32Bits, true, {1, 2, 3, 4}},
    {"unpick into Y", stackUnpick, 3, 1, false, {1, 3}},
    {"unpick into the bottom", stackUnpick, 3, 2, false, {3, 2}},
    {"unpick into the top itself", stackUnpick, 3, 0, true, {1, 2, 3}},
    {"unpick below the bottom", stackUnpick, 3, 3, true, {1, 2, 3}},
    {"unpick at a huge position", stackUnpick, 3, above32Bits, true, {1, 2, 3}},
};

TEST(StackUtilities, RefuseOrRearrangeSharingTheElements)
{
    for (const UtilityCase& c : utilityCases) {
        SCOPED_TRACE(c.what);
        const ElementVector original = numberedStack(c.depth);
        ElementStack stack;
        // Each case starts from a fresh stack assigned from the original vector, so no state
        // carries over between rows.
        stack = original;
        EXPECT_EQ(c.utility(stack, c.n), c.refused);
        expectArrangement(tarvik_test::entriesOf(stack), original, c.after);
    }
}

// The first position at which two stacks differ.
std::size_t firstDifference(const ElementVector& before, const ElementVector& after)
{
    // Only the shorter length is compared, so when one stack is a prefix of the other the answer
    // is the shorter size. For example, [1, 2, 3] against [1, 2] gives 2.
    const auto size = std::min(before.size(), after.size());
    return static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(size), after.begin()).first -
        before.begin());
}

// On the state's stack, frozen by a snapshot first, each utility does what it
// does on an open stack, leaves the snapshot as it was, and marks as changed every
// position it changed: the mark lies no higher than the first changed entry.
// On a deep stack it opens nothing below the entries its count reaches.
TEST(StackUtilities, OnTheStateStackMarkWhatTheyChangeAndNoMore)
{
    // Three blocks placed under each case's entries. After a successful utility the mark must not
    // fall inside them, and their entries must still be the same pointers.
    const ElementVector deepPart = numberedStack(3 * static_cast<int>(SharedElementBlocks::blockSize));
    for (const UtilityCase& c : utilityCases) {
        SCOPED_TRACE(c.what);
        const ElementVector original = numberedStack(c.depth);
        ElementStack stack;
        stack = original;
        // From here on, every change to stack must leave this snapshot as it was.
        const auto snapshot = stack.freeze();
        EXPECT_EQ(c.utility(stack, c.n), c.refused);
        const ElementVector after = tarvik_test::entriesOf(stack);
        expectArrangement(after, original, c.after);
        // The mark may lie lower than the first difference, but never above it, so every changed
        // entry is covered.
        EXPECT_LE(tarvik_test::changedFrom(stack), firstDifference(original, after));
        if (c.refused) {
            // A refused utility marks nothing: the mark stays at the full size.
            EXPECT_EQ(tarvik_test::changedFrom(stack), original.size());
        }
        ElementStack restored;
        restored.restore(snapshot);
        EXPECT_EQ(restored, original);
        // Freezing again gives a snapshot of the stack as it now is.
        EXPECT_EQ(stack.freeze()->size(), after.size());
        EXPECT_EQ(stack, after);
        if (c.refused) continue;

        ElementVector deep = deepPart;
        deep.insert(deep.end(), original.begin(), original.end());
        stack = deep;
        // The snapshot is not kept; the freeze is what puts the deep entries behind the mark.
        stack.freeze();
        c.utility(stack, c.n);
        EXPECT_GE(tarvik_test::changedFrom(stack), deepPart.size());
        EXPECT_TRUE(std::equal(deepPart.begin(), deepPart.end(), stack.begin()));
        expectArrangement(ElementVector(stack.begin() + static_cast<std::ptrdiff_t>(deepPart.size()), stack.end()),
                          original, c.after);
    }
}

// Replacing the top reaches below the mark, to it, or stays above it; every
// way leaves the entries below `from` and the results, the mark at the lowest
// position changed, and the frozen snapshot as it was.
TEST(StackUtilities, ReplacingTheTopAcrossTheMarkKeepsTheSnapshot)
{
    const ElementVector original = numberedStack(6);
    const ElementVector results = numberedStack(2);
    struct Case {
        std::size_t pushedAfterFreeze;
        std::size_t from;
        std::size_t resultCount;
    };
    // Each case is {pushedAfterFreeze, from, resultCount}. For example, {2, 7, 1} freezes 1..6,
    // pushes two more entries, keeps the first 7 and adds one result; the mark is min(7, 6) = 6,
    // because entries above the frozen six were never in the snapshot. {0, 0, 2} replaces
    // everything and marks from 0.
    const Case cases[] = {{0, 2, 1}, {0, 0, 2}, {0, 6, 2}, {0, 3, 0}, {2, 7, 1}, {2, 4, 2}, {2, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pushedAfterFreeze << " pushed, from " << c.from << ", " << c.resultCount
                                        << " results");
        ElementStack stack;
        stack = original;
        const auto snapshot = stack.freeze();
        for (std::size_t i = 0; i < c.pushedAfterFreeze; ++i) stack.push_back(results[i]);
        ElementVector expected = tarvik_test::entriesOf(stack);
        expected.resize(c.from);
        ElementVector pushed(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(c.resultCount));
        expected.insert(expected.end(), pushed.begin(), pushed.end());

        stack.replaceTop(c.from, pushed);
        EXPECT_EQ(stack, expected);
        EXPECT_EQ(tarvik_test::changedFrom(stack), std::min(c.from, original.size()));
        ElementStack restored;
        restored.restore(snapshot);
        EXPECT_EQ(restored, original);
    }
}

TEST(StackUtilities, SwapExchangesTwoEntriesOrRefuses)
{
    struct Case {
        uint64_t i;
        uint64_t j;
        bool refused;
        std::vector<int> after;
    };
    // Positions count from the top. {0, 1} exchanges the top two (giving 1, 2, 4, 3), {3, 0}
    // exchanges the bottom and the top, equal positions change nothing and are not refused, and
    // position 4 on a depth of 4 is refused.
    const std::vector<Case> cases = {
        {0, 1, false, {1, 2, 4, 3}}, {3, 0, false, {4, 2, 3, 1}}, {2, 2, false, {1, 2, 3, 4}},
        {0, 4, true, {1, 2, 3, 4}},  {4, 0, true, {1, 2, 3, 4}},  {above32Bits, 1, true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swap " << c.i << " and " << c.j);
        const ElementVector original = numberedStack(4);
        ElementStack stack;
        stack = original;
        EXPECT_EQ(stackSwap(stack, c.i, c.j), c.refused);
        expectArrangement(tarvik_test::entriesOf(stack), original, c.after);
    }
}

TEST(StackUtilities, PeekSharesTheEntryAndChangesNothing)
{
    const ElementVector original = numberedStack(3);
    ElementStack stack;
    stack = original;
    // Position 0 is the top, so on 1..3 it returns the element 3, the very pointer, and the stack
    // stays as it was.
    EXPECT_EQ(stackPeek(stack, 0), original[2]);
    EXPECT_EQ(stackPeek(stack, 1), original[1]);
    EXPECT_EQ(stackPeek(stack, 2), original[0]);
    EXPECT_EQ(stack, original);
}

TEST(StackUtilities, ImpossibleDuplicationFailsBeforeChangingTheStack)
{
    const ElementVector original = numberedStack(2);
    ElementStack stack;
    stack = original;
    // A count of 2^62 cannot be held, so the call must throw length_error with nothing pushed
    // beforehand.
    EXPECT_THROW(stackDuplicateTop(stack, uint64_t{1} << 62), std::length_error);
    EXPECT_EQ(stack, original);
}

}  // namespace
