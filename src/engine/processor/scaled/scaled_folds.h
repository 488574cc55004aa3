#pragma once

// The folds of a block of stack entries into one value: the bitwise folds,
// and the sums, products and means, whose running value may leave the double
// range while the result does not. The road is chosen from the types of the
// block's entries as they are read: reals on plain numbers, a block with a
// Complex entry on plain complex pairs, anything else on elements; only one
// road gives the result. On plain numbers the running value is the one the
// element operations give step by step, until a step would leave the range;
// from there on it is carried scaled, so that no intermediate value decides
// the result, each step still rounding as it would with an unbounded exponent.

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::support {

enum class Mean { none, arithmetic, geometric, harmonic };

// How a fold combines an entry e with the accumulator a: a := step(e, a), the
// deeper entry always the left operand. The harmonic mean adds reciprocals.
enum class FoldStep { add, multiply, addReciprocal, bitwiseAnd, bitwiseOr, bitwiseXor };

// What a fold of stack entries computes: its step, and the final step of its
// mean, if any.
struct StackFold {
    FoldStep step;
    Mean mean;

    // The sums, products and means, which check the flags after every step.
    bool isStatistic() const { return step == FoldStep::add || step == FoldStep::multiply || isHarmonic(); }
    bool isProduct() const { return step == FoldStep::multiply; }
    bool isHarmonic() const { return step == FoldStep::addReciprocal; }
};

// The result of a fold, or the status code of its refusal (result null).
struct FoldOutcome {
    ElementPtr result;
    const char* refusal = nullptr;
};

// The entry of a block at a position counted from its top (0) down.
using BlockEntry = std::function<const ElementPtr&(uint64_t)>;

// The fold of the `count` entries of a block, from the top down. A counted
// block also checks the flags after the final step of its geometric mean.
FoldOutcome foldBlock(GeneralProcessor& processor, const StackFold& fold, uint64_t count, const BlockEntry& entryAt,
                      bool counted);

// What a running value does with each entry: adds it, multiplies by it, or
// adds its reciprocal (as inv gives it).
enum class Accumulation { sum, product, reciprocalSum };

// What a running sum or product leaves. `plain` is the value of its steps on
// plain numbers, as the element operations give it step by step; `unbounded`
// the same run with an unbounded exponent, and `carriesUnbounded` whether
// that run carries the value: from the first term or step that the steps on
// doubles within the range could not take alike, until an Integer 0 absorbs
// it. `leftRange` is whether a term or partial value of that run left the
// normal range, where the steps on plain numbers lose digits or overflow.
// `flags` is what the steps on plain numbers raised (held back),
// `carriedFlags` what those among them raised that no unbounded run carried,
// and `refusal` the code of their refusal, if any; `zeroFactor` whether a
// Complex product met a zero factor, whose product after an overflow the
// statistics leave to the steps on plain numbers, as the element operations
// refuse it.
template <typename Number, typename Scaled>
struct FoldResult {
    Number plain;
    Scaled unbounded;
    bool carriesUnbounded = false;
    bool leftRange = false;
    bool zeroFactor = false;
    int32_t flags = 0;
    int32_t carriedFlags = 0;
    const char* refusal = nullptr;

    // Whether a statistic's result is the unbounded value.
    bool unboundedDecides() const { return leftRange && !zeroFactor; }
};

// A running sum or product of plain numbers, real (PlainNumber) or complex
// (PlainComplex), whose partial values beyond the double range decide
// nothing: the folds of stack entries and the determinants' products of
// pivots run on it. Each takes its first entry, then take() for every other,
// and result(). The steps are those of the element operations, their flags
// held back: exact while no Floating takes part, the Integer 0 absorbing a
// product, from the first Floating step on doubles. From a step on doubles
// that would leave the normal range (for a Complex, from its first term or
// step that is not two Floating parts within the range) the same run is
// carried with an unbounded exponent, every step rounding as the double step
// would; it gives the result where the steps on doubles left the range. An
// entry already beyond the double range is taken scaled.
template <typename Number>
class ScaledFold;

template <>
class ScaledFold<PlainComplex> {
public:
    using Result = FoldResult<PlainComplex, ScaledComplex>;

    ScaledFold(Accumulation accumulation, const PlainComplex& first);
    ScaledFold(Accumulation accumulation, const ScaledComplex& first);

    // A step with the next entry; Floating parts within the range take the
    // step on doubles, inline.
    [[gnu::always_inline]] void take(const PlainComplex& entry)
    {
        if (!unbounded && stepOnDoubles(entry)) return;
        takeOtherwise(entry);
    }
    // An entry beyond the double range: the steps on plain numbers cannot
    // take it, the unbounded run gives the result.
    void take(const ScaledComplex& entry);

    Result result() const;

private:
    bool isProduct() const { return accumulation == Accumulation::product; }
    static bool isIntegerZero(const PlainComplex& x) { return !x.isComplex && x.real.isIntegerZero(); }
    [[gnu::always_inline]] bool stepOnDoubles(const PlainComplex& entry);
    [[gnu::always_inline]] bool stepOnDoubles(double re, double im);
    [[gnu::always_inline]] bool addRealOnDoubles(double x, double re, double im);
    [[gnu::noinline]] void takeOtherwise(const PlainComplex& entry);
    PlainComplex elementTerm(const PlainComplex& entry);
    PlainNumber reciprocalOf(const PlainNumber& x);
    ScaledComplex scaledTerm(const PlainComplex& entry) const;
    ScaledComplex scaledTerm(const ScaledComplex& entry) const;
    bool isZeroFactor(const ComplexValue& x) const;
    void stepUnbounded(const ScaledComplex& term);
    void stepOnParts(const PlainComplex& term);

    Accumulation accumulation;
    PlainComplex value;
    std::optional<ScaledComplex> unbounded;
    bool leaves = false;
    bool zeroFactor = false;
    int32_t carriedFlags = 0;
    const char* refusal = nullptr;
    PlainComplexSteps<HeldFlagsTower> steps;
};

// Whether a Floating part lies within the normal range, or is a zero: the
// range test of the Complex folds on doubles, taken on every part of every
// step. Read from the bits: a biased exponent of 1 to 2046 is normal, and a
// zero of either sign has no other bit set.
inline bool isNormalOrZero(double x)
{
    const auto bits = std::bit_cast<uint64_t>(x);
    const uint64_t exponent = (bits >> 52) & 0x7ff;
    return exponent - 1 < 0x7fe || (bits << 1) == 0;
}

// Where the steps on plain numbers and the unbounded run are the same steps
// on doubles within the normal range, the step on doubles alone: two
// Floating parts and two Floating parts, and in a sum a real and two
// Floating parts.
inline bool ScaledFold<PlainComplex>::stepOnDoubles(const PlainComplex& entry)
{
    if (entry.hasFloatingParts() && value.hasFloatingParts()) {
        if (accumulation != Accumulation::reciprocalSum)
            return stepOnDoubles(entry.real.getFloating(), entry.imaginary.getFloating());
        // A part of the reciprocal below the range may round to zero.
        const ScaledComplex reciprocal = scaledReciprocalOfPower(ScaledComplex::of(entry.toValue()), 1);
        const ComplexValue term = reciprocal.toValue();
        return !leavesNormalRange(reciprocal) && stepOnDoubles(term.real, term.imaginary);
    }
    if (accumulation != Accumulation::sum) return false;
    if (!entry.isComplex && value.hasFloatingParts())
        return addRealOnDoubles(entry.real.toDouble(), value.real.getFloating(), value.imaginary.getFloating());
    if (entry.hasFloatingParts() && !value.isComplex)
        return addRealOnDoubles(value.real.toDouble(), entry.real.getFloating(), entry.imaginary.getFloating());
    return false;
}

// A real x added to re + im i: the element step keeps the imaginary part, the
// unbounded run adds x + 0i, which keeps it too but for a -0.0. A real within
// the range meets an Integer or Rational as its double, as the tower does.
inline bool ScaledFold<PlainComplex>::addRealOnDoubles(double x, double re, double im)
{
    if (im == 0.0 && std::signbit(im)) return false;
    const double sum = x + re;
    if (!isNormalOrZero(x) || !isNormalOrZero(re) || !isNormalOrZero(im) || !isNormalOrZero(sum)) return false;
    value = PlainComplex::ofFloatingParts(sum, im);
    return true;
}

inline bool ScaledFold<PlainComplex>::stepOnDoubles(double re, double im)
{
    const double valueRe = value.real.getFloating();
    const double valueIm = value.imaginary.getFloating();
    double resultRe = 0.0;
    double resultIm = 0.0;
    if (!isProduct()) {
        resultRe = re + valueRe;
        resultIm = im + valueIm;
    } else {
        // Moderate parts keep the textbook product inside the range; a zero
        // factor is recorded on the other road.
        if (!isModeratePart(re) || !isModeratePart(im) || !isModeratePart(valueRe) || !isModeratePart(valueIm) ||
            (re == 0.0 && im == 0.0))
            return false;
        const ComplexValue product = textbookProduct({re, im}, {valueRe, valueIm});
        resultRe = product.real;
        resultIm = product.imaginary;
    }
    if (!isNormalOrZero(re) || !isNormalOrZero(im) || !isNormalOrZero(resultRe) || !isNormalOrZero(resultIm))
        return false;
    value.real = PlainNumber::ofFloating(resultRe);
    value.imaginary = PlainNumber::ofFloating(resultIm);
    return true;
}

// A running sum or product of reals: exact, on doubles, or from the first step
// on doubles that would leave the double range (a sum that overflows, a
// product that overflows or underflows, a reciprocal beyond the normal range)
// carried scaled, a sum with its scale or a product with its exponent apart.
// Its steps never refuse.
template <>
class ScaledFold<PlainNumber> {
public:
    using Result = FoldResult<PlainNumber, ScaledReal>;

    // A harmonic mean's terms are the reciprocals of its entries, none of them
    // zero or holding -2^63.
    ScaledFold(Accumulation accumulation, const PlainNumber& first);
    ScaledFold(Accumulation accumulation, const ScaledReal& first);

    [[gnu::always_inline]] void take(const PlainNumber& entry)
    {
        if (!isHarmonic) {
            combine(entry);
        } else if (const std::optional<PlainNumber> reciprocal = plainReciprocal(entry)) {
            combine(*reciprocal);
        } else {
            combineScaled(entry, scaledReciprocal(entry));
        }
    }
    void take(const ScaledReal& entry) { stepScaled(isHarmonic ? entry.reciprocal() : entry); }

    Result result() const;

private:
    enum class State { exact, floating, scaled };

    std::optional<PlainNumber> plainReciprocal(const PlainNumber& entry);
    static ScaledReal scaledReciprocal(const PlainNumber& entry)
    {
        return ScaledReal::of(entry.getFloating()).reciprocal();
    }

    // The ordinary road, two Floatings or two exact numbers, inline in the
    // loop of the fold; every other step out of it.
    [[gnu::always_inline]] void combine(const PlainNumber& term)
    {
        if (state == State::floating && term.isFloating()) {
            if (stepOnDoublesStaysInRange(term.getFloating(), floating)) return;
        } else if (state == State::exact && !term.isFloating()) {
            int64_t result = 0;
            if (term.isInteger() && exact.isInteger() && !integerStepOverflows(term.getInteger(), result)) {
                exact = PlainNumber::ofInteger(result);
            } else {
                setPlain(exactStep(term, exact));
            }
            return;
        }
        combineOtherwise(term);
    }
    // The tower's step on two Integers, where it stays exact.
    bool integerStepOverflows(int64_t term, int64_t& result) const
    {
        const int64_t accumulator = exact.getInteger();
        return isProduct ? __builtin_mul_overflow(term, accumulator, &result)
                         : __builtin_add_overflow(term, accumulator, &result);
    }
    [[gnu::noinline]] void combineOtherwise(const PlainNumber& term);
    PlainNumber exactStep(const PlainNumber& term, const PlainNumber& accumulator);
    bool stepOnDoublesStaysInRange(double term, double accumulator)
    {
        const double result = isProduct ? term * accumulator : term + accumulator;
        if (!stepKeepsRange(result, isProduct, term != 0.0 && accumulator != 0.0)) return false;
        state = State::floating;
        floating = result;
        return true;
    }
    void combineScaled(const PlainNumber& term, const ScaledReal& scaledTerm);
    void stepScaled(const ScaledReal& term);
    void setPlain(const PlainNumber& x);
    void scaleFrom(const ScaledReal& start);

    bool isProduct;
    bool isHarmonic;
    State state = State::exact;
    PlainNumber exact = PlainNumber::ofInteger(0);
    double floating = 0.0;
    ScaledSum sum{ScaledReal{}};
    ScaledReal product;
    int32_t flags = 0;
};

}  // namespace engine::support
