#include "engine/processor/scaled/scaled_folds.h"

#include <algorithm>
#include <cmath>

#include "engine/processor/processor_support.h"

namespace engine::support {

namespace {

// The principal n-th root; of two entries the square root, whose root of a
// negative real has an exactly zero real part.
ElementPtr rootOf(GeneralProcessor& processor, const ElementPtr& x, const uint64_t& n)
{
    if (n == 2 && isReal(x) && processor.isNegative(x)) return processor.sqrt(x);
    return processor.nthRoot(x, makeElement<Integer>(static_cast<int64_t>(n)));
}

// The final step of a mean on the running value on elements; the value itself
// where there is no mean.
ElementPtr meanOf(GeneralProcessor& processor, Mean mean, const ElementPtr& accumulator, uint64_t folded)
{
    const ElementPtr n = makeElement<Integer>(static_cast<int64_t>(folded));
    switch (mean) {
        case Mean::arithmetic: return processor.div(accumulator, n);
        case Mean::geometric: return rootOf(processor, accumulator, folded);
        case Mean::harmonic: return processor.mul(processor.inv(accumulator), n);
        case Mean::none: break;
    }
    return accumulator;
}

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
ElementPtr finishScaled(GeneralProcessor& processor, Mean mean, const ScaledReal& x, uint64_t folded)
{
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
    const ElementPtr principalRootOfMinusOne = rootOf(processor, makeFloating(processor, -1.0), folded);
    return processor.mul(root, principalRootOfMinusOne);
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

// Only these final steps are followed by an overflow check; the others keep an
// overflow as a warning on the result.
bool finalStepChecked(const Mean& mean, bool counted)
{
    return mean == Mean::harmonic || (mean == Mean::geometric && counted);
}

// The outcome of a road that leaves the overflow check of the final step to
// its caller.
FoldOutcome withFinalStepChecked(const GeneralProcessor& processor, const FoldOutcome& outcome, const Mean& mean,
                                 bool counted)
{
    if (outcome.refusal == nullptr && finalStepChecked(mean, counted) && processor.hasFlag(FLT_OF))
        return {nullptr, "TOO_LRGE"};
    return outcome;
}

// The refusal the statistics make after a step that raised these flags.
const char* refusalFor(int32_t flags)
{
    if ((flags & FLT_OF) != 0) return "TOO_LRGE";
    return (flags & ERR_CALC) != 0 ? "ERR_CALC" : nullptr;
}

// ---- The road of a block -------------------------------------------------

// Whether the fold may run on plain numbers at all: a statistic of two
// entries or more, whose flags held back change nothing, where no flag but
// FLT_OF is trapped and no trapped flag is raised already. A single entry is
// no step: it stays the very element it is.
bool foldsOnPlainNumbers(const GeneralProcessor& processor, const StackFold& fold, uint64_t count)
{
    if (!fold.isStatistic() || count < 2) return false;
    const int32_t trapMask = processor.getTrapMask();
    return (trapMask & ~FLT_OF) == 0 && (processor.getFlags() & trapMask) == 0;
}

// A Rational entry as plainRealOf reads it.
std::optional<PlainNumber> plainRationalOf(const ElementPtr& x, bool harmonic)
{
    if (!x->isType(ElementType::Rational)) return std::nullopt;
    const RationalValue value = as<Rational>(x).getValue();
    if (value.getDenominator() < 2 || (harmonic && isInt64Min(value.getNumerator()))) return std::nullopt;
    return PlainNumber::ofRational(value);
}

// A real entry as the plain numbers carry it: a finite Floating, an Integer, a
// Rational in lowest terms; nothing for any other. A harmonic mean's term is
// the reciprocal, which the tower alone gives for no zero and no -2^63.
// Telling the entry and reading it are one look at its type, so that a fold
// reads each entry once; the Floating and the Integer inline in its loop.
[[gnu::always_inline]] inline std::optional<PlainNumber> plainRealOf(const ElementPtr& x, bool harmonic)
{
    const int32_t type = x->type();
    if (type == ElementType::Floating) {
        const double value = as<Floating>(x).getValue();
        if (!std::isfinite(value) || (harmonic && value == 0.0)) return std::nullopt;
        return PlainNumber::ofFloating(value);
    }
    if (type == ElementType::Integer) {
        const int64_t value = as<Integer>(x).getValue();
        if (harmonic && (value == 0 || isInt64Min(value))) return std::nullopt;
        return PlainNumber::ofInteger(value);
    }
    return plainRationalOf(x, harmonic);
}

// A real entry of a block with a Complex entry, as readPlainPair reads it.
std::optional<PlainComplex> plainRealPairOf(const ElementPtr& x, bool harmonic)
{
    if (harmonic && x->isType(ElementType::Integer) && isInt64Min(as<Integer>(x).getValue()))
        return PlainComplex::ofReal(PlainNumber::of(x));
    const std::optional<PlainNumber> real = plainRealOf(x, harmonic);
    if (!real) return std::nullopt;
    return PlainComplex::ofReal(*real);
}

// An entry of a block the plain complex pairs carry, read into `pair`: a
// Complex of two plain real parts (not a zero in a harmonic mean, whose
// reciprocal inv refuses), or a real the plain numbers carry, which in a
// harmonic mean may also be the Integer -2^63, whose reciprocal the pairs take
// as inv gives it; false for any other. `complex` records that the block holds
// a Complex entry. The Complex, the common entry, inline in the loop of the
// fold.
[[gnu::always_inline]] inline bool readPlainPair(const ElementPtr& x, bool harmonic, bool& complex, PlainComplex& pair)
{
    if (x->type() != ElementType::Complex) {
        const std::optional<PlainComplex> real = plainRealPairOf(x, harmonic);
        if (real) pair = *real;
        return real.has_value();
    }
    const auto& z = as<Complex>(x);
    if (z.isInvalid()) return false;
    const std::optional<PlainNumber> re = plainRealOf(z.getReal(), false);
    if (!re) return false;
    const std::optional<PlainNumber> im = plainRealOf(z.getImaginary(), false);
    if (!im || (harmonic && re->isZero() && im->isZero())) return false;
    complex = true;
    pair.real = *re;
    pair.imaginary = *im;
    pair.isComplex = true;
    return true;
}

// ---- Elements ------------------------------------------------------------

using Step = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);

Step elementStep(FoldStep step)
{
    switch (step) {
        case FoldStep::multiply: return &GeneralProcessor::mul;
        case FoldStep::bitwiseAnd: return &GeneralProcessor::bitwiseAnd;
        case FoldStep::bitwiseOr: return &GeneralProcessor::bitwiseOr;
        case FoldStep::bitwiseXor: return &GeneralProcessor::bitwiseXor;
        default: return &GeneralProcessor::add;
    }
}

// The fold of the block on elements, step by step, the statistics checking the
// flags after every step (they stay raised from step to step, so every check
// sees all steps before it).
FoldOutcome foldOnElements(GeneralProcessor& processor, const StackFold& fold, uint64_t count,
                           const BlockEntry& entryAt)
{
    const auto prepared = [&](const ElementPtr& entry) { return fold.isHarmonic() ? processor.inv(entry) : entry; };
    const Step step = elementStep(fold.step);
    ElementPtr accumulator = prepared(entryAt(0));
    for (uint64_t position = 1; position < count; ++position) {
        accumulator = (processor.*step)(prepared(entryAt(position)), accumulator);
        if (!fold.isStatistic()) continue;
        if (const char* refusal = refusalFor(processor.getFlags())) return {nullptr, refusal};
    }
    return {meanOf(processor, fold.mean, accumulator, count)};
}

// ---- Reals on plain numbers ----------------------------------------------

Accumulation accumulationOf(const StackFold& fold)
{
    if (fold.isHarmonic()) return Accumulation::reciprocalSum;
    return fold.isProduct() ? Accumulation::product : Accumulation::sum;
}

// The result of a fold whose every entry went into the run.
FoldOutcome finishReals(GeneralProcessor& processor, const StackFold& fold, const ScaledFold<PlainNumber>::Result& run,
                        uint64_t count)
{
    if (run.flags != 0) processor.setFlag(run.flags);
    if (!run.leftRange && !run.plain.isFloating())
        return {meanOf(processor, fold.mean, elementOf(processor, run.plain), count)};
    const ScaledReal& x = run.unbounded;
    // A sum or product beyond the range overflows, as its steps on doubles do.
    if (fold.mean == Mean::none && !std::isfinite(x.toDouble())) {
        processor.setFlag(FLT_OF);
        return {nullptr, "TOO_LRGE"};
    }
    if (finishesOnTheDouble(fold.mean, x))
        return {meanOf(processor, fold.mean, makeFloating(processor, x.toDouble()), count)};
    return {finishScaled(processor, fold.mean, x, count)};
}

// The fold of a block of reals, read from its top down until an entry the
// plain numbers do not carry: the outcome where every entry was read, else
// nothing, with nothing raised, and `read` the position of that entry.
std::optional<FoldOutcome> foldOfReals(GeneralProcessor& processor, const StackFold& fold, uint64_t count,
                                       const BlockEntry& entryAt, uint64_t& read)
{
    read = 0;
    const bool harmonic = fold.isHarmonic();
    const std::optional<PlainNumber> first = plainRealOf(entryAt(0), harmonic);
    if (!first) return std::nullopt;
    ScaledFold<PlainNumber> run(accumulationOf(fold), *first);
    for (read = 1; read < count; ++read) {
        const std::optional<PlainNumber> entry = plainRealOf(entryAt(read), harmonic);
        if (!entry) return std::nullopt;
        run.take(*entry);
    }
    return finishReals(processor, fold, run.result(), count);
}

// ---- Complex entries on plain pairs --------------------------------------

// The fold of a block with a Complex entry, read from its top down after the
// reals stopped at the entry at `stoppedAt`: nothing, with nothing raised,
// where an entry needs elements, or where no entry is a Complex (a harmonic
// mean of reals with the Integer -2^63).
std::optional<FoldOutcome> foldOfComplexPairs(GeneralProcessor& processor, const StackFold& fold, uint64_t count,
                                              const BlockEntry& entryAt, uint64_t stoppedAt, bool counted)
{
    const bool harmonic = fold.isHarmonic();
    bool complex = false;
    PlainComplex entry;
    // The entry that ended the reals tells first whether the pairs carry it.
    if (!readPlainPair(entryAt(stoppedAt), harmonic, complex, entry)) return std::nullopt;
    if (!readPlainPair(entryAt(0), harmonic, complex, entry)) return std::nullopt;
    ScaledFold<PlainComplex> run(accumulationOf(fold), entry);
    for (uint64_t position = 1; position < count; ++position) {
        if (!readPlainPair(entryAt(position), harmonic, complex, entry)) return std::nullopt;
        run.take(entry);
    }
    if (!complex) return std::nullopt;
    const ScaledFold<PlainComplex>::Result result = run.result();
    if (result.unboundedDecides()) {
        const ComplexValue finished = finishScaled(fold.mean, result.unbounded, count);
        if (std::isfinite(finished.real) && std::isfinite(finished.imaginary))
            return FoldOutcome{floatingComplexOf(processor, finished)};
    }
    if (result.flags != 0) processor.setFlag(result.flags);
    if (result.refusal != nullptr) return FoldOutcome{nullptr, result.refusal};
    return withFinalStepChecked(processor, {meanOf(processor, fold.mean, elementOf(processor, result.plain), count)},
                                fold.mean, counted);
}

}  // namespace

// The road is chosen as the block is read: the reals on plain numbers until
// an entry they do not carry, then a block with a Complex entry on plain pairs
// alone, read again from its top, and anything else on elements.
FoldOutcome foldBlock(GeneralProcessor& processor, const StackFold& fold, uint64_t count, const BlockEntry& entryAt,
                      bool counted)
{
    if (foldsOnPlainNumbers(processor, fold, count)) {
        uint64_t read = 0;
        if (std::optional<FoldOutcome> reals = foldOfReals(processor, fold, count, entryAt, read))
            return withFinalStepChecked(processor, *reals, fold.mean, counted);
        if (std::optional<FoldOutcome> pairs = foldOfComplexPairs(processor, fold, count, entryAt, read, counted))
            return *pairs;
    }
    return withFinalStepChecked(processor, foldOnElements(processor, fold, count, entryAt), fold.mean, counted);
}

// ---- ScaledFold<PlainComplex> ----------------------------------------------

ScaledFold<PlainComplex>::ScaledFold(Accumulation accumulation, const PlainComplex& first) : accumulation(accumulation)
{
    value = elementTerm(first);
    steps.parts.flags |= flagsOfElement(value);
    carriedFlags = steps.parts.flags;
    // The unbounded run starts at the first term unless the two are the same:
    // two Floating parts within the normal range, or in a sum a real (the
    // unbounded run's first term is its double plus 0i until the first step,
    // which stepOnDoubles takes only where the two are the same).
    const bool sameOnDoubles = value.hasFloatingParts() && isNormalOrZero(value.real.getFloating()) &&
                               isNormalOrZero(value.imaginary.getFloating()) && !isZeroFactor(value.toValue()) &&
                               !leavesNormalRange(scaledTerm(first));
    const bool realStartsSum =
        accumulation == Accumulation::sum && !first.isComplex && isNormalOrZero(first.real.toDouble());
    if (sameOnDoubles || realStartsSum) return;
    zeroFactor = isZeroFactor(first.toValue());
    unbounded = scaledTerm(first);
    leaves = leavesNormalRange(*unbounded);
}

// The steps on plain numbers start from the nearest doubles; the unbounded
// run carries the value.
ScaledFold<PlainComplex>::ScaledFold(Accumulation accumulation, const ScaledComplex& first)
    : accumulation(accumulation), unbounded(scaledTerm(first)), leaves(true)
{
    const ComplexValue nearest = unbounded->toValue();
    value = PlainComplex::ofFloatingParts(nearest.real, nearest.imaginary);
}

void ScaledFold<PlainComplex>::take(const ScaledComplex& entry)
{
    if (!unbounded) unbounded = ScaledComplex::of(value.toValue());
    stepUnbounded(scaledTerm(entry));
    leaves = true;
}

ScaledFold<PlainComplex>::Result ScaledFold<PlainComplex>::result() const
{
    return {value,
            unbounded.value_or(ScaledComplex::of(value.toValue())),
            unbounded.has_value(),
            leaves,
            zeroFactor,
            steps.parts.flags,
            carriedFlags,
            refusal};
}

// The term of an entry: the entry, or for a harmonic mean its reciprocal as
// inv gives it, with the flags inv raises.
PlainComplex ScaledFold<PlainComplex>::elementTerm(const PlainComplex& entry)
{
    if (accumulation != Accumulation::reciprocalSum) return entry;
    if (!entry.isComplex) return PlainComplex::ofReal(reciprocalOf(entry.real));
    return steps.reciprocal(entry);
}

// 1 / x of a real other than 0, as inv gives it.
PlainNumber ScaledFold<PlainComplex>::reciprocalOf(const PlainNumber& x)
{
    if (x.isFloating()) return PlainNumber::ofFloating(1.0 / x.getFloating());
    if (x.isInteger() && isInt64Min(x.getInteger())) {
        steps.parts.flags |= INT_OF;
        return PlainNumber::ofFloating(1.0 / static_cast<double>(x.getInteger()));
    }
    return steps.parts.div(PlainNumber::ofInteger(1), x);
}

// The term of an entry on scaled parts: its value, or the reciprocal of its
// value.
ScaledComplex ScaledFold<PlainComplex>::scaledTerm(const ScaledComplex& entry) const
{
    return accumulation == Accumulation::reciprocalSum ? scaledReciprocalOfPower(entry, 1) : entry;
}

ScaledComplex ScaledFold<PlainComplex>::scaledTerm(const PlainComplex& entry) const
{
    return scaledTerm(ScaledComplex::of(entry.toValue()));
}

bool ScaledFold<PlainComplex>::isZeroFactor(const ComplexValue& x) const
{
    return accumulation != Accumulation::sum && x.real == 0.0 && x.imaginary == 0.0;
}

void ScaledFold<PlainComplex>::takeOtherwise(const PlainComplex& entry)
{
    if (isProduct() && (isIntegerZero(entry) || isIntegerZero(value))) {
        // The Integer 0 absorbs a product of any size, and raises nothing: the
        // value is exact again. A refusal of the steps before stays theirs.
        zeroFactor = true;
        unbounded.reset();
        leaves = false;
        value = PlainComplex::ofReal(PlainNumber::ofInteger(0));
        return;
    }
    if (!unbounded) {
        // Until now the unbounded run was the steps on doubles.
        unbounded = ScaledComplex::of(value.toValue());
    }
    zeroFactor = zeroFactor || isZeroFactor(entry.toValue());
    stepUnbounded(scaledTerm(entry));
    if (refusal == nullptr) stepOnParts(entry);
}

void ScaledFold<PlainComplex>::stepUnbounded(const ScaledComplex& term)
{
    unbounded = isProduct() ? term.times(*unbounded) : term.plus(*unbounded);
    leaves = leaves || leavesNormalRange(term) || leavesNormalRange(*unbounded);
}

// As the element operations step: a real meets the real part alone, two
// Complex take the textbook product of their parts. The flags of a step
// that no unbounded run carries are the carried value's.
void ScaledFold<PlainComplex>::stepOnParts(const PlainComplex& entry)
{
    int32_t& flags = steps.parts.flags;
    const int32_t before = flags;
    flags = 0;
    const PlainComplex term = elementTerm(entry);
    flags |= flagsOfElement(term);
    value = isProduct() ? steps.product(term, value) : steps.sum(term, value);
    flags |= flagsOfElement(value);
    if (!unbounded) carriedFlags |= flags;
    flags |= before;
    refusal = refusalFor(flags);
}

// ---- ScaledFold<PlainNumber> -----------------------------------------------

ScaledFold<PlainNumber>::ScaledFold(Accumulation accumulation, const PlainNumber& first)
    : isProduct(accumulation == Accumulation::product), isHarmonic(accumulation == Accumulation::reciprocalSum)
{
    if (!isHarmonic) {
        setPlain(first);
    } else if (const std::optional<PlainNumber> reciprocal = plainReciprocal(first)) {
        setPlain(*reciprocal);
    } else {
        scaleFrom(scaledReciprocal(first));
    }
}

ScaledFold<PlainNumber>::ScaledFold(Accumulation accumulation, const ScaledReal& first)
    : isProduct(accumulation == Accumulation::product), isHarmonic(accumulation == Accumulation::reciprocalSum)
{
    scaleFrom(isHarmonic ? first.reciprocal() : first);
}

ScaledFold<PlainNumber>::Result ScaledFold<PlainNumber>::result() const
{
    switch (state) {
        case State::exact: return {exact, ScaledReal::of(exact.toDouble()), false, false, false, flags, flags, nullptr};
        case State::floating:
            return {PlainNumber::ofFloating(floating),
                    ScaledReal::of(floating),
                    false,
                    false,
                    false,
                    flags,
                    flags,
                    nullptr};
        default: return {exact, isProduct ? product : sum.value(), true, true, false, flags, flags, nullptr};
    }
}

// The term of the harmonic mean is the reciprocal, as inv gives it; a Floating
// reciprocal beyond the normal range is scaled instead.
std::optional<PlainNumber> ScaledFold<PlainNumber>::plainReciprocal(const PlainNumber& entry)
{
    if (!entry.isFloating()) {
        const TowerResult reciprocal = towerQuotient(PlainNumber::ofInteger(1), entry);
        flags |= reciprocal.overflowFlag;
        return reciprocal.value;
    }
    const double reciprocal = 1.0 / entry.getFloating();
    if (!std::isnormal(reciprocal)) return std::nullopt;
    return PlainNumber::ofFloating(reciprocal);
}

PlainNumber ScaledFold<PlainNumber>::exactStep(const PlainNumber& term, const PlainNumber& accumulator)
{
    const TowerResult result = isProduct ? towerProduct(term, accumulator) : towerSum(term, accumulator);
    flags |= result.overflowFlag;
    return result.value;
}

void ScaledFold<PlainNumber>::combineOtherwise(const PlainNumber& term)
{
    if (state != State::scaled) {
        const PlainNumber accumulator = state == State::exact ? exact : PlainNumber::ofFloating(floating);
        // The tower steps on doubles where a Floating takes part, unless an
        // Integer 0 absorbs the product.
        const bool absorbed = isProduct && (term.isIntegerZero() || accumulator.isIntegerZero());
        if (absorbed || (!term.isFloating() && !accumulator.isFloating())) {
            setPlain(exactStep(term, accumulator));
            return;
        }
        if (stepOnDoublesStaysInRange(term.toDouble(), accumulator.toDouble())) return;
    }
    combineScaled(term, ScaledReal::of(term.toDouble()));
}

// A step from the first one that leaves the range on, on the term's value
// scaled. The Integer 0 absorbs a product of any size, as it absorbs every
// Floating.
void ScaledFold<PlainNumber>::combineScaled(const PlainNumber& term, const ScaledReal& scaledTerm)
{
    if (isProduct && term.isIntegerZero()) {
        setPlain(term);
    } else {
        stepScaled(scaledTerm);
    }
}

void ScaledFold<PlainNumber>::stepScaled(const ScaledReal& term)
{
    if (state != State::scaled) scaleFrom(ScaledReal::of(state == State::exact ? exact.toDouble() : floating));
    if (isProduct) {
        product = product.times(term);
    } else {
        sum.add(term);
    }
}

void ScaledFold<PlainNumber>::setPlain(const PlainNumber& x)
{
    if (x.isFloating()) {
        state = State::floating;
        floating = x.getFloating();
    } else {
        state = State::exact;
        exact = x;
    }
}

void ScaledFold<PlainNumber>::scaleFrom(const ScaledReal& start)
{
    state = State::scaled;
    product = start;
    sum = ScaledSum(start);
}

}  // namespace engine::support
