#include "engine/processor/scaled_folds.h"

#include <algorithm>

#include "engine/processor/processor_support.h"

namespace engine::support {

namespace {

// The principal n-th root; of two entries the square root, whose root of a
// negative real has an exactly zero real part.
ElementPtr rootOf(const ElementPtr& x, const uint64_t& n)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    if (n == 2 && isReal(x) && processor.isNegative(x)) return processor.sqrt(x);
    return processor.nthRoot(x, makeElement<Integer>(static_cast<int64_t>(n)));
}

}  // namespace

ElementPtr meanOf(Mean mean, const ElementPtr& accumulator, uint64_t folded)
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

namespace {

// Whether the final step of the mean on the double nearest a Floating sum or
// product x gives the mean as x itself would: where that double is x, or is
// within the range the final step needs.
bool finishesOnTheDouble(const Mean& mean, const ScaledReal& x)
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
ElementPtr finishScaled(Mean mean, const ScaledReal& x, uint64_t folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    const auto n = static_cast<double>(folded);
    switch (mean) {
        case Mean::arithmetic: return makeFloating(processor, scaledBy(x.mantissa / n, x.exponent));
        case Mean::harmonic: {
            const ScaledReal reciprocal = x.reciprocal();
            return makeFloating(processor, scaledBy(reciprocal.mantissa * n, reciprocal.exponent));
        }
        default: break;
    }
    const double modulus = positiveRootOf({std::fabs(x.mantissa), x.exponent}, folded);
    const ElementPtr root = makeFloating(processor, modulus);
    if (x.mantissa > 0.0) return root;
    const ElementPtr principalRootOfMinusOne = rootOf(makeFloating(processor, -1.0), folded);
    return processor.mul(root, principalRootOfMinusOne);
}

}

// The final step of the mean on the scaled running value, each part rounded
// once as the final step on elements rounds it at ordinary magnitudes.
ComplexValue finishScaled(Mean mean, const ScaledComplex& z, uint64_t folded)
{
    const ScaledReal n = ScaledReal::of(static_cast<double>(folded));
    switch (mean) {
        case Mean::arithmetic: return ScaledComplex{z.real.dividedBy(n), z.imaginary.dividedBy(n)}.toValue();
        case Mean::harmonic: {
            const ScaledComplex reciprocal = scaledReciprocalOfPower(z, 1);
            return ScaledComplex{reciprocal.real.times(n), reciprocal.imaginary.times(n)}.toValue();
        }
        case Mean::geometric: return principalRootOf(z, folded);
        case Mean::none: break;
    }
    return z.toValue();
}

}  // namespace

std::optional<ElementPtr> resultOf(Mean mean, const MeanValue& value, uint64_t folded)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    if (!value.scaled && !value.plain.isFloating()) return meanOf(mean, elementOf(processor, value.plain), folded);
    const ScaledReal x = value.scaled.value_or(ScaledReal::of(value.plain.getFloating()));
    if (mean == Mean::none && !std::isfinite(x.toDouble())) return std::nullopt;
    if (finishesOnTheDouble(mean, x)) return meanOf(mean, makeFloating(processor, x.toDouble()), folded);
    return finishScaled(mean, x, folded);
}

std::optional<ElementPtr> complexFoldBeyondRange(const Fold& fold, std::span<const ElementPtr> entries)
{
    const bool harmonic = fold.mean == Mean::harmonic;
    bool leaves = false;
    std::optional<ScaledComplex> running;
    for (const ElementPtr& entry : entries) {
        if (!isNumber(entry)) return std::nullopt;
        const ComplexValue value = complexValueOfNumber(entry);
        if (!std::isfinite(value.real) || !std::isfinite(value.imaginary)) return std::nullopt;
        if ((fold.isProduct || harmonic) && value.real == 0.0 && value.imaginary == 0.0) return std::nullopt;
        ScaledComplex term = ScaledComplex::of(value);
        if (harmonic) term = scaledReciprocalOfPower(term, 1);
        running = !running ? term : fold.isProduct ? term.times(*running) : term.plus(*running);
        leaves = leaves || leavesNormalRange(term) || leavesNormalRange(*running);
    }
    if (!leaves || !running) return std::nullopt;
    const ComplexValue result = finishScaled(fold.mean, *running, entries.size());
    if (!std::isfinite(result.real) || !std::isfinite(result.imaginary)) return std::nullopt;
    return floatingComplexOf(GeneralProcessor::instance(), result);
}

}  // namespace engine::support
