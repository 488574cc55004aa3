#include <cstdint>
#include <memory>

#include "engine/operators/operator_catalogue.h"

namespace engine {

namespace {

enum class Mean { none, arithmetic, geometric, harmonic };

// How a block of entries becomes one result. The accumulator starts as the
// top entry of the block and takes in every deeper entry e, from the top
// downwards, as combine(prepare(e), accumulator): the deeper entry is always
// the left operand. The statistics check the flags after every step; a mean
// ends with a final step on the number of entries.
struct Fold {
    BinaryOperation combine;
    UnaryOperation prepare;  // nullptr: the entry as it is
    bool isStatistic;
    Mean mean;
};

constexpr Fold allAnd{&GeneralProcessor::bitwiseAnd, nullptr, false, Mean::none};
constexpr Fold allOr{&GeneralProcessor::bitwiseOr, nullptr, false, Mean::none};
constexpr Fold allXor{&GeneralProcessor::bitwiseXor, nullptr, false, Mean::none};
constexpr Fold sum{&GeneralProcessor::add, nullptr, true, Mean::none};
constexpr Fold product{&GeneralProcessor::mul, nullptr, true, Mean::none};
constexpr Fold arithmeticMean{&GeneralProcessor::add, nullptr, true, Mean::arithmetic};
constexpr Fold geometricMean{&GeneralProcessor::mul, nullptr, true, Mean::geometric};
constexpr Fold harmonicMean{&GeneralProcessor::add, &GeneralProcessor::inv, true, Mean::harmonic};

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

ElementPtr finishMean(const Mean& mean, const ElementPtr& accumulator, const uint64_t& folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    const ElementPtr n = makeElement<Integer>(static_cast<int64_t>(folded));
    switch (mean) {
        case Mean::arithmetic: return processor.div(accumulator, n);
        case Mean::geometric: return processor.nthRoot(accumulator, n);
        case Mean::harmonic: return processor.mul(processor.inv(accumulator), n);
        case Mean::none: break;
    }
    return accumulator;
}

// Only these final steps are followed by an overflow check; the others keep an
// overflow as a warning on the result.
bool finalStepChecked(const Mean& mean, const Block& block)
{
    return mean == Mean::harmonic || (mean == Mean::geometric && block.counted);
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
    ElementPtr accumulator = prepared(fold, stackPeek(stack, top));
    for (uint64_t position = top + 1; position < top + folded; ++position) {
        accumulator = (processor.*fold.combine)(prepared(fold, stackPeek(stack, position)), accumulator);
        if (!fold.isStatistic) continue;
        // The flags stay raised from step to step, so every check sees all steps before it.
        if (const char* refusal = overflowOrErrorRefusal()) return Outcome::refused(refusal);
    }
    if (fold.mean != Mean::none) {
        accumulator = finishMean(fold.mean, accumulator, folded);
        if (finalStepChecked(fold.mean, block) && processor.hasFlag(FLT_OF)) return Outcome::refused("TOO_LRGE");
    }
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
