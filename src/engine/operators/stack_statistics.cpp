#include <cstdint>
#include <memory>
#include <optional>

#include "engine/operators/operator_catalogue.h"
#include "engine/processor/matrix_kernels.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_folds.h"

namespace engine {

namespace {

using support::Mean;

// How a block of entries becomes one result. The accumulator starts as the
// top entry of the block and takes in every deeper entry e, from the top
// downwards, as combine(prepare(e), accumulator): the deeper entry is always
// the left operand. The statistics check the flags after every step; a mean
// ends with a final step on the number of entries.
struct Fold {
    BinaryOperation combine;
    UnaryOperation prepare;  // nullptr: the entry as it is
    // The sums, products and means, whose arithmetic the processor also
    // carries scaled (support::Fold), where the running value leaves the range.
    bool isStatistic;
    support::Fold arithmetic;
};

constexpr Fold allAnd{&GeneralProcessor::bitwiseAnd, nullptr, false, {false, Mean::none}};
constexpr Fold allOr{&GeneralProcessor::bitwiseOr, nullptr, false, {false, Mean::none}};
constexpr Fold allXor{&GeneralProcessor::bitwiseXor, nullptr, false, {false, Mean::none}};
constexpr Fold sum{&GeneralProcessor::add, nullptr, true, {false, Mean::none}};
constexpr Fold product{&GeneralProcessor::mul, nullptr, true, {true, Mean::none}};
constexpr Fold arithmeticMean{&GeneralProcessor::add, nullptr, true, {false, Mean::arithmetic}};
constexpr Fold geometricMean{&GeneralProcessor::mul, nullptr, true, {true, Mean::geometric}};
constexpr Fold harmonicMean{&GeneralProcessor::add, &GeneralProcessor::inv, true, {false, Mean::harmonic}};

// Which entries are folded, and what of the stack the result replaces. A
// counted block is the count X of entries just below X.
struct Block {
    bool counted;
    bool kept;
};

constexpr Block wholeStack{false, false};
constexpr Block wholeStackKept{false, true};
constexpr Block countedBlock{true, false};
constexpr Block countedBlockKept{true, true};

uint64_t entriesReplaced(const Block& block, const uint64_t& depth, const uint64_t& folded)
{
    if (block.counted) return block.kept ? 1 : folded + 1;
    return block.kept ? 0 : depth;
}

ElementPtr prepared(const Fold& fold, const ElementPtr& entry)
{
    return fold.prepare == nullptr ? entry : (GeneralProcessor::instance().*fold.prepare)(entry);
}

// Only these final steps are followed by an overflow check; the others keep an
// overflow as a warning on the result.
bool finalStepChecked(const Mean& mean, const Block& block)
{
    return mean == Mean::harmonic || (mean == Mean::geometric && block.counted);
}

// The entry at depth `position` as a plain number; NeedsElements for any other.
PlainNumber plainEntry(const ElementStack& stack, const uint64_t& position)
{
    return kernels::PlainArithmetic::entry(stack[stack.size() - 1 - static_cast<std::size_t>(position)]);
}

// The running value of a mean over the `folded` entries from depth `top` down,
// with the flags of its exact steps raised, or nothing, with nothing raised,
// where an entry needs elements.
std::optional<support::MeanValue> meanOnPlainNumbers(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                                     const uint64_t& folded)
{
    return kernels::onPlainNumbers(GeneralProcessor::instance(), [&](kernels::PlainArithmetic& arithmetic) {
        support::MeanRun run(fold.arithmetic, arithmetic, plainEntry(stack, top));
        for (uint64_t position = top + 1; position < top + folded; ++position) run.take(plainEntry(stack, position));
        return run.result();
    });
}

// The statistic where every entry of the block is a plain number; nothing,
// with nothing raised, where an entry or a step needs elements. A single entry
// is no step: it stays the very element it is.
std::optional<ElementPtr> resultOnPlainNumbers(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                               const uint64_t& folded)
{
    if (folded < 2 || !fold.isStatistic) return std::nullopt;
    const std::optional<support::MeanValue> value = meanOnPlainNumbers(stack, fold, top, folded);
    if (!value) return std::nullopt;
    return support::resultOf(fold.arithmetic.mean, *value, folded);
}

// The statistic of a block with a Complex entry whose running value leaves the
// range; nothing where the fold on elements keeps it within the range.
std::optional<ElementPtr> complexResultBeyondRange(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                                   const uint64_t& folded)
{
    if (folded < 2 || !fold.isStatistic) return std::nullopt;
    ElementVector entries;
    bool complex = false;
    for (uint64_t position = top; position < top + folded; ++position) {
        entries.push_back(stackPeek(stack, position));
        complex = complex || entries.back()->isType(ElementType::Complex);
    }
    if (!complex) return std::nullopt;
    return support::complexFoldBeyondRange(fold.arithmetic, entries);
}

// The fold of the block on elements, step by step: the code of a failed check,
// or nullptr with the accumulator written.
const char* elementFold(const ElementStack& stack, const Fold& fold, const uint64_t& top, const uint64_t& folded,
                        ElementPtr& accumulator)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    accumulator = prepared(fold, stackPeek(stack, top));
    for (uint64_t position = top + 1; position < top + folded; ++position) {
        accumulator = (processor.*fold.combine)(prepared(fold, stackPeek(stack, position)), accumulator);
        if (!fold.isStatistic) continue;
        // The flags stay raised from step to step, so every check sees all steps before it.
        if (const char* refusal = overflowOrErrorRefusal()) return refusal;
    }
    return nullptr;
}

// Every entry is read once, in place; the stack changes only when the outcome
// is committed.
Outcome foldBlock(const ElementStack& stack, const Fold& fold, const Block& block)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    uint64_t top = 0;  // the depth of the block's top entry
    uint64_t folded = depth;
    if (block.counted) {
        if (const char* refusal = readCount(stack, folded)) return Outcome::refused(refusal);
        if (folded > entriesBelowCount(stack)) return Outcome::refused("BAD_CNT");
        top = 1;
    }
    GeneralProcessor& processor = GeneralProcessor::instance();
    ElementPtr accumulator;
    if (std::optional<ElementPtr> result = resultOnPlainNumbers(stack, fold, top, folded)) {
        accumulator = *result;
    } else if ((result = complexResultBeyondRange(stack, fold, top, folded))) {
        accumulator = *result;
    } else {
        if (const char* refusal = elementFold(stack, fold, top, folded, accumulator)) return Outcome::refused(refusal);
        accumulator = support::meanOf(fold.arithmetic.mean, accumulator, folded);
    }
    if (finalStepChecked(fold.arithmetic.mean, block) && processor.hasFlag(FLT_OF)) return Outcome::refused("TOO_LRGE");
    return Outcome(ElementVector{accumulator}, entriesReplaced(block, depth, folded));
}

}  // namespace

#define FOLD_OPERATOR(Class, keywords, code, fold, block)                                                              \
    bool Class::operate(CalculatorState& state)                                                                        \
    {                                                                                                                  \
        return calculate(*this, state, code, [](const ElementStack& stack) { return foldBlock(stack, fold, block); }); \
    }
#include "engine/operators/operator_catalogue.def"

}  // namespace engine
