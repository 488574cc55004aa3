#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/operators/operator_catalogue.h"
#include "engine/processor/matrix_kernels.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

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
    // The same step on plain numbers, for the sums and products; nullptr where
    // the fold has none. The means take a road of their own (MeanRun below).
    PlainStep plainCombine;
};

constexpr Fold allAnd{&GeneralProcessor::bitwiseAnd, nullptr, false, Mean::none, nullptr};
constexpr Fold allOr{&GeneralProcessor::bitwiseOr, nullptr, false, Mean::none, nullptr};
constexpr Fold allXor{&GeneralProcessor::bitwiseXor, nullptr, false, Mean::none, nullptr};
constexpr Fold sum{&GeneralProcessor::add, nullptr, true, Mean::none, &kernels::PlainArithmetic::add};
constexpr Fold product{&GeneralProcessor::mul, nullptr, true, Mean::none, &kernels::PlainArithmetic::mul};
constexpr Fold arithmeticMean{&GeneralProcessor::add, nullptr, true, Mean::arithmetic, nullptr};
constexpr Fold geometricMean{&GeneralProcessor::mul, nullptr, true, Mean::geometric, nullptr};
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

// The principal n-th root; of two entries the square root, whose root of a
// negative real has an exactly zero real part.
ElementPtr rootOf(const ElementPtr& x, const uint64_t& n)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    if (n == 2 && support::isReal(x) && processor.isNegative(x)) return processor.sqrt(x);
    return processor.nthRoot(x, makeElement<Integer>(static_cast<int64_t>(n)));
}

ElementPtr finishMean(const Mean& mean, const ElementPtr& accumulator, const uint64_t& folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    const ElementPtr n = makeElement<Integer>(static_cast<int64_t>(folded));
    switch (mean) {
        case Mean::arithmetic: return processor.div(accumulator, n);
        case Mean::geometric: return rootOf(accumulator, folded);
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

// The entry at depth `position` as a plain number; NeedsElements for any other.
PlainNumber plainEntry(const ElementStack& stack, const uint64_t& position)
{
    return kernels::PlainArithmetic::entry(stack[stack.size() - 1 - static_cast<std::size_t>(position)]);
}

// The value a mean's fold ends with on plain numbers: a plain number, or a
// Floating sum or product carried scaled.
struct MeanValue {
    PlainNumber plain;
    std::optional<support::ScaledReal> scaled;
};

bool isProductFold(const Fold& fold) { return fold.combine == &GeneralProcessor::mul; }

bool holdsInt64Min(const PlainNumber& x) { return !x.isFloating() && isInt64Min(x.exactValue().getNumerator()); }

// The running value of a mean on plain numbers: the number the tower gives
// step by step, until a step on doubles would leave the double range (a sum
// that overflows, a product that overflows or underflows, a reciprocal beyond
// the normal range). From that step on the value is carried scaled, a sum with
// its scale or a product with its exponent apart, so that no intermediate
// value decides the mean; each step still rounds as the double step would with
// an unbounded exponent.
class MeanRun {
public:
    // The run starts with the first entry's term.
    MeanRun(const Fold& fold, kernels::PlainArithmetic& arithmetic, const PlainNumber& first)
        : arithmetic(arithmetic), isProduct(isProductFold(fold)), isHarmonic(fold.mean == Mean::harmonic)
    {
        if (!isHarmonic) {
            setPlain(first);
        } else if (const std::optional<PlainNumber> reciprocal = plainReciprocal(first)) {
            setPlain(*reciprocal);
        } else {
            scaleFrom(scaledReciprocal(first));
        }
    }

    // Every later entry takes a step with its term.
    void take(const PlainNumber& entry)
    {
        if (!isHarmonic) {
            combine(entry);
        } else if (const std::optional<PlainNumber> reciprocal = plainReciprocal(entry)) {
            combine(*reciprocal);
        } else {
            combineScaled(entry, scaledReciprocal(entry));
        }
    }

    MeanValue result() const
    {
        switch (state) {
            case State::exact: return {exact, std::nullopt};
            case State::floating: return {PlainNumber::ofFloating(floating), std::nullopt};
            default: return {exact, isProduct ? product : sum.value()};
        }
    }

private:
    enum class State { exact, floating, scaled };

    // The term of the harmonic mean is the reciprocal, as inv gives it; a
    // Floating reciprocal beyond the normal range is scaled instead. A zero,
    // whose reciprocal is refused, and an Integer or numerator of -2^63, whose
    // reciprocal the tower alone does not give, leave plain numbers.
    std::optional<PlainNumber> plainReciprocal(const PlainNumber& entry)
    {
        if (entry.isZero() || holdsInt64Min(entry)) throw kernels::PlainArithmetic::NeedsElements{};
        if (!entry.isFloating()) return arithmetic.div(PlainNumber::ofInteger(1), entry);
        const double reciprocal = 1.0 / entry.getFloating();
        if (!std::isnormal(reciprocal)) return std::nullopt;
        return PlainNumber::ofFloating(reciprocal);
    }

    static support::ScaledReal scaledReciprocal(const PlainNumber& entry)
    {
        return support::ScaledReal::of(entry.getFloating()).reciprocal();
    }

    // The ordinary road, two Floatings or two exact numbers, inline in the
    // loop of the fold; every other step out of it.
    [[gnu::always_inline]] void combine(const PlainNumber& term)
    {
        if (state == State::floating && term.isFloating()) {
            if (stepOnDoublesStaysInRange(term.getFloating(), floating)) return;
        } else if (state == State::exact && !term.isFloating()) {
            setPlain(isProduct ? arithmetic.mul(term, exact) : arithmetic.add(term, exact));
            return;
        }
        combineOtherwise(term);
    }

    [[gnu::noinline]] void combineOtherwise(const PlainNumber& term)
    {
        if (state != State::scaled) {
            const PlainNumber accumulator = state == State::exact ? exact : PlainNumber::ofFloating(floating);
            // The tower steps on doubles where a Floating takes part, unless an
            // Integer 0 absorbs the product.
            const bool absorbed = isProduct && (term.isIntegerZero() || accumulator.isIntegerZero());
            if (absorbed || (!term.isFloating() && !accumulator.isFloating())) {
                setPlain(isProduct ? arithmetic.mul(term, accumulator) : arithmetic.add(term, accumulator));
                return;
            }
            if (stepOnDoublesStaysInRange(doubleOf(term), doubleOf(accumulator))) return;
        }
        combineScaled(term, support::ScaledReal::of(doubleOf(term)));
    }

    // The tower's step on doubles, taken where its result is within the range.
    bool stepOnDoublesStaysInRange(double term, double accumulator)
    {
        const double result = isProduct ? term * accumulator : term + accumulator;
        if (!std::isfinite(result)) return false;
        if (isProduct && std::fabs(result) < DBL_MIN && term != 0.0 && accumulator != 0.0) return false;
        state = State::floating;
        floating = result;
        return true;
    }

    // A step from the first one that leaves the range on, on the term's value
    // scaled.
    void combineScaled(const PlainNumber& term, const support::ScaledReal& scaledTerm)
    {
        if (state != State::scaled)
            scaleFrom(support::ScaledReal::of(state == State::exact ? doubleOf(exact) : floating));
        // The Integer 0 absorbs a product of any size, as it absorbs every Floating.
        if (isProduct && term.isIntegerZero()) {
            setPlain(term);
        } else if (isProduct) {
            product = product.times(scaledTerm);
        } else {
            sum.add(scaledTerm);
        }
    }

    void setPlain(const PlainNumber& x)
    {
        if (x.isFloating()) {
            state = State::floating;
            floating = x.getFloating();
        } else {
            state = State::exact;
            exact = x;
        }
    }

    void scaleFrom(const support::ScaledReal& start)
    {
        state = State::scaled;
        product = start;
        sum = support::ScaledSum(start);
    }

    // The tower's double of an operand (an Integer or Rational rounded).
    static double doubleOf(const PlainNumber& x) { return x.isFloating() ? x.getFloating() : x.toDouble(); }

    kernels::PlainArithmetic& arithmetic;
    bool isProduct;
    bool isHarmonic;
    State state = State::exact;
    PlainNumber exact = PlainNumber::ofInteger(0);
    double floating = 0.0;
    support::ScaledSum sum{support::ScaledReal{}};
    support::ScaledReal product;
};

// The running value of a mean over the `folded` entries from depth `top` down,
// with the flags of its exact steps raised, or nothing, with nothing raised,
// where an entry needs elements.
std::optional<MeanValue> meanOnPlainNumbers(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                            const uint64_t& folded)
{
    return kernels::onPlainNumbers(GeneralProcessor::instance(), [&](kernels::PlainArithmetic& arithmetic) {
        MeanRun run(fold, arithmetic, plainEntry(stack, top));
        for (uint64_t position = top + 1; position < top + folded; ++position) run.take(plainEntry(stack, position));
        return run.result();
    });
}

// Whether the final step of the mean on the double nearest a Floating sum or
// product x gives the mean as x itself would: where that double is x, or is
// within the range the final step needs.
bool finishesOnTheDouble(const Mean& mean, const support::ScaledReal& x)
{
    if (x.mantissa == 0.0) return true;
    const double nearest = x.toDouble();
    switch (mean) {
        case Mean::arithmetic: return std::isfinite(nearest);
        case Mean::geometric: return std::isnormal(nearest);
        case Mean::harmonic: return std::isfinite(nearest) && std::isnormal(1.0 / nearest);
        case Mean::none: break;
    }
    return true;
}

// The final step on a sum or product beyond the range the step needs, rounded
// as the step on doubles would round with an unbounded exponent. A negative
// product has the principal root, as the root of a negative Floating has.
ElementPtr finishScaled(const Mean& mean, const support::ScaledReal& x, const uint64_t& folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    const auto n = static_cast<double>(folded);
    switch (mean) {
        case Mean::arithmetic: return support::makeFloating(processor, support::scaledBy(x.mantissa / n, x.exponent));
        case Mean::harmonic: {
            const support::ScaledReal reciprocal = x.reciprocal();
            return support::makeFloating(processor, support::scaledBy(reciprocal.mantissa * n, reciprocal.exponent));
        }
        default: break;
    }
    const double modulus = support::positiveRootOf({std::fabs(x.mantissa), x.exponent}, folded);
    const ElementPtr root = support::makeFloating(processor, modulus);
    if (x.mantissa > 0.0) return root;
    const ElementPtr principalRootOfMinusOne = rootOf(support::makeFloating(processor, -1.0), folded);
    return processor.mul(root, principalRootOfMinusOne);
}

// The mean from its running value: an exact value and a Floating within the
// range take the final step on elements, as the fold on elements would.
ElementPtr meanOf(const Mean& mean, const MeanValue& value, const uint64_t& folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    if (!value.scaled && !value.plain.isFloating()) return finishMean(mean, elementOf(processor, value.plain), folded);
    const support::ScaledReal x = value.scaled.value_or(support::ScaledReal::of(value.plain.getFloating()));
    if (finishesOnTheDouble(mean, x)) return finishMean(mean, support::makeFloating(processor, x.toDouble()), folded);
    return finishScaled(mean, x, folded);
}

// The statistic where every entry of the block is a plain number; nothing,
// with nothing raised, where an entry or a step needs elements. A single entry
// is no step: it stays the very element it is.
std::optional<ElementPtr> resultOnPlainNumbers(const ElementStack& stack, const Fold& fold, const uint64_t& top,
                                               const uint64_t& folded)
{
    if (folded < 2) return std::nullopt;
    GeneralProcessor& processor = GeneralProcessor::instance();
    if (fold.plainCombine == nullptr && fold.mean == Mean::none) return std::nullopt;
    const std::optional<MeanValue> value = meanOnPlainNumbers(stack, fold, top, folded);
    if (!value) return std::nullopt;
    if (fold.mean != Mean::none) return meanOf(fold.mean, *value, folded);
    if (!value->scaled) return elementOf(processor, value->plain);
    // A sum or product beyond the range takes the fold on elements, which
    // gives its overflow answer.
    const double result = value->scaled->toDouble();
    if (!std::isfinite(result)) return std::nullopt;
    return support::makeFloating(processor, result);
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
    if (const std::optional<ElementPtr> result = resultOnPlainNumbers(stack, fold, top, folded)) {
        accumulator = *result;
    } else {
        if (const char* refusal = elementFold(stack, fold, top, folded, accumulator)) return Outcome::refused(refusal);
        accumulator = finishMean(fold.mean, accumulator, folded);
    }
    if (finalStepChecked(fold.mean, block) && processor.hasFlag(FLT_OF)) return Outcome::refused("TOO_LRGE");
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
