#include <cstdint>
#include <memory>
#include <optional>

#include "engine/operators/operator_catalogue.h"
#include "engine/processor/matrix_kernels.h"

namespace engine {

namespace {

enum class Mean { none, arithmetic, geometric, harmonic };

// How a block of entries becomes one result. The accumulator starts as the
// top entry of the block and takes in every deeper entry e, from the top
// downwards, as combine(prepare(e), accumulator): the deeper entry is always
// the left operand. The statistics check the flags after every step; a mean
// ends with a final step on the number of entries.
struct Fold {
    using PlainStep = PlainNumber (kernels::PlainArithmetic::*)(const PlainNumber&, const PlainNumber&);

    BinaryOperation combine;
    UnaryOperation prepare;  // nullptr: the entry as it is
    bool isStatistic;
    Mean mean;
    // The same step on plain numbers; nullptr where the fold has none.
    PlainStep plainCombine;
};

constexpr Fold allAnd{&GeneralProcessor::bitwiseAnd, nullptr, false, Mean::none, nullptr};
constexpr Fold allOr{&GeneralProcessor::bitwiseOr, nullptr, false, Mean::none, nullptr};
constexpr Fold allXor{&GeneralProcessor::bitwiseXor, nullptr, false, Mean::none, nullptr};
constexpr Fold sum{&GeneralProcessor::add, nullptr, true, Mean::none, &kernels::PlainArithmetic::add};
constexpr Fold product{&GeneralProcessor::mul, nullptr, true, Mean::none, &kernels::PlainArithmetic::mul};
constexpr Fold arithmeticMean{&GeneralProcessor::add, nullptr, true, Mean::arithmetic, &kernels::PlainArithmetic::add};
constexpr Fold geometricMean{&GeneralProcessor::mul, nullptr, true, Mean::geometric, &kernels::PlainArithmetic::mul};
constexpr Fold harmonicMean{&GeneralProcessor::add, &GeneralProcessor::inv, true, Mean::harmonic, nullptr};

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

// The fold of the `folded` entries from depth `top` down on plain numbers, with
// the flags of its steps raised, or nothing, with nothing raised, where an
// entry or a step needs elements. Within plain numbers no step raises FLT_OF or
// ERR_CALC, so the checks after every step have nothing to find. A single
// entry is no step: it stays the very element it is.
std::optional<PlainNumber> plainFold(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                     const uint64_t& folded)
{
    if (fold.plainCombine == nullptr || folded < 2) return std::nullopt;
    const auto entry = [&](const uint64_t& position) {
        return kernels::PlainArithmetic::entry(stack[stack.size() - 1 - static_cast<std::size_t>(position)]);
    };
    return kernels::onPlainNumbers(GeneralProcessor::instance(), [&](kernels::PlainArithmetic& arithmetic) {
        PlainNumber accumulator = entry(top);
        for (uint64_t position = top + 1; position < top + folded; ++position)
            accumulator = (arithmetic.*fold.plainCombine)(entry(position), accumulator);
        return accumulator;
    });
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
    if (const std::optional<PlainNumber> plain = plainFold(stack, fold, top, folded)) {
        accumulator = elementOf(processor, *plain);
    } else {
        if (const char* refusal = elementFold(stack, fold, top, folded, accumulator)) return Outcome::refused(refusal);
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
