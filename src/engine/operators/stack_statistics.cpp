/*
 * Implements the operators that fold stack entries into one result: bitwise and, or and xor, sum,
 * product, and three means. The entries are either the whole stack or a counted block below X, and
 * the operands are either replaced or kept. Each row of operator_catalogue.def expands through
 * FOLD_OPERATOR into an operate that runs calculate with foldBlock. foldBlock reads entries in
 * place and leaves the fold itself to support::foldBlock. It answers an Outcome with an explicit
 * pop count, so the stack changes only at commit.
 */
#include <cstdint>
#include <memory>

#include "engine/operators/operator_catalogue.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"

namespace engine {

namespace {

using support::FoldStep;
using support::Mean;
using support::StackFold;

// Each fold pairs a step with a mean kind, and support::foldBlock applies both.
constexpr StackFold allAnd{FoldStep::bitwiseAnd, Mean::none};
constexpr StackFold allOr{FoldStep::bitwiseOr, Mean::none};
constexpr StackFold allXor{FoldStep::bitwiseXor, Mean::none};
constexpr StackFold sum{FoldStep::add, Mean::none};
constexpr StackFold product{FoldStep::multiply, Mean::none};
constexpr StackFold arithmeticMean{FoldStep::add, Mean::arithmetic};
constexpr StackFold geometricMean{FoldStep::multiply, Mean::geometric};
constexpr StackFold harmonicMean{FoldStep::addReciprocal, Mean::harmonic};

// Which entries are folded, and what of the stack the result replaces. A
// counted block is the count X of entries just below X.
struct Block {
    // True when the count is read from X and the block lies below it.
    bool counted;
    // True when the folded entries stay and the result is pushed above them.
    bool kept;
};

constexpr Block wholeStack{false, false};
constexpr Block wholeStackKept{false, true};
constexpr Block countedBlock{true, false};
constexpr Block countedBlockKept{true, true};

// Counted and replaced with 3 folded pops 4 (the block and X); counted and kept pops only X; whole
// and replaced pops the depth; whole and kept pops 0 and pushes onto the full stack.
uint64_t entriesReplaced(const Block& block, const uint64_t& depth, const uint64_t& folded)
{
    if (block.counted) return block.kept ? 1 : folded + 1;
    return block.kept ? 0 : depth;
}

// Every entry is read once, in place; the stack changes only when the outcome
// is committed.
Outcome foldBlock(const ElementStack& stack, const StackFold& fold, const Block& block)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    uint64_t top = 0;  // the depth of the block's top entry
    // The whole stack folds every entry.
    uint64_t folded = depth;
    if (block.counted) {
        if (const char* refusal = readCount(stack, folded)) return Outcome::refused(refusal);
        // A count of 5 with only 4 entries below X is "BAD_CNT".
        if (folded > entriesBelowCount(stack)) return Outcome::refused("BAD_CNT");
        // Skips X, so position 0 is the entry just below it.
        top = 1;
    }
    const support::BlockEntry entryAt = [&](uint64_t position) -> const ElementPtr& {
        // With size 6, top 1 and position 2, the index is 6 - 1 - 3 = 2.
        return stack[stack.size() - 1 - static_cast<std::size_t>(top + position)];
    };
    const support::FoldOutcome outcome =
        support::foldBlock(GeneralProcessor::instance(), fold, folded, entryAt, block.counted);
    if (outcome.refusal != nullptr) return Outcome::refused(outcome.refusal);
    // The vector form is the one that carries the explicit pop count.
    return Outcome(ElementVector{outcome.result}, entriesReplaced(block, depth, folded));
}

}  // namespace

// Each catalogue row names its fold and block constants, so the lambda needs no captures.
#define FOLD_OPERATOR(Class, keywords, code, fold, block)                                                              \
    bool Class::operate(CalculatorState& state)                                                                        \
    {                                                                                                                  \
        return calculate(*this, state, code, [](const ElementStack& stack) { return foldBlock(stack, fold, block); }); \
    }
#include "engine/operators/operator_catalogue.def"

}  // namespace engine
