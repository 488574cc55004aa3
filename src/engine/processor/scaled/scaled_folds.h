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

// A running sum or product of real or complex numbers: the value the element
// operations give step by step (their flags held back), and beside it, from
// the first step that meets anything but two Floating parts within the normal
// range, the same fold on scaled parts from its first term. Where a term or
// running value of the scaled fold leaves the normal range, its value is the
// result; elsewhere the value of the element steps is, or their refusal.
//
// A determinant's running product is such a product: start it with the sign,
// take each pivot, and read scaledValue(), which keeps the digits of a product
// beyond the range.
class ComplexAccumulator {
public:
    // The first entry starts the run.
    ComplexAccumulator(Accumulation accumulation, const PlainComplex& first);
    // A product of scaled factors, carried scaled from the first, as the
    // pivots of a determinant of any spread are; takeFactor() takes the next
    // and scaledValue() reads it.
    explicit ComplexAccumulator(const ScaledComplex& firstFactor)
        : accumulation(Accumulation::product), scaled(firstFactor)
    {
    }
    void takeFactor(const ScaledComplex& factor) { scaled = scaled->times(factor); }

    // A step with the next entry; Floating parts within the range take the
    // step on doubles, inline.
    [[gnu::always_inline]] void take(const PlainComplex& entry)
    {
        if (!scaled && stepOnDoubles(entry)) return;
        takeOtherwise(entry);
    }

    // Whether the scaled fold gives the result: a term or running value left
    // the normal range, and no term is a zero factor of a product.
    bool scaledDecides() const { return scaled && scaledUsable && leaves; }
    // The fold on scaled parts, from the first term.
    ScaledComplex scaledValue() const { return scaled ? *scaled : ScaledComplex::of(value.toValue()); }
    // The value of the element steps, or the code of their refusal (an
    // overflow or an invalid value), and the flags they raised.
    const PlainComplex& elementValue() const { return value; }
    const char* elementRefusal() const { return refusal; }
    int32_t elementFlags() const { return steps.parts.flags; }

private:
    bool isProduct() const { return accumulation == Accumulation::product; }
    [[gnu::always_inline]] bool stepOnDoubles(const PlainComplex& entry);
    [[gnu::always_inline]] bool stepOnDoubles(double re, double im);
    [[gnu::always_inline]] bool addRealOnDoubles(double x, double re, double im);
    [[gnu::noinline]] void takeOtherwise(const PlainComplex& entry);
    PlainComplex elementTerm(const PlainComplex& entry);
    PlainNumber reciprocalOf(const PlainNumber& x);
    ScaledComplex scaledTerm(const PlainComplex& entry) const;
    bool isScaledFactor(const ComplexValue& x) const;
    void startScaled(const PlainComplex& first);
    void stepOnParts(const PlainComplex& term);

    Accumulation accumulation;
    PlainComplex value;
    std::optional<ScaledComplex> scaled;
    bool scaledUsable = true;
    bool leaves = false;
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

// Where the element steps and the scaled fold are the same steps on doubles
// within the normal range, the step on doubles alone: two Floating parts and
// two Floating parts, and in a sum a real and two Floating parts.
inline bool ComplexAccumulator::stepOnDoubles(const PlainComplex& entry)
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
// scaled fold adds x + 0i, which keeps it too but for a -0.0. A real within
// the range meets an Integer or Rational as its double, as the tower does.
inline bool ComplexAccumulator::addRealOnDoubles(double x, double re, double im)
{
    if (im == 0.0 && std::signbit(im)) return false;
    const double sum = x + re;
    if (!isNormalOrZero(x) || !isNormalOrZero(re) || !isNormalOrZero(im) || !isNormalOrZero(sum)) return false;
    value = PlainComplex::ofFloatingParts(sum, im);
    return true;
}

inline bool ComplexAccumulator::stepOnDoubles(double re, double im)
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
        // factor ends the scaled fold's use, which the other road records.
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

// The running value of a sum or product of reals on plain numbers: the number
// the tower gives step by step (its flags held back), until a step on doubles
// would leave the double range (a sum that overflows, a product that
// overflows or underflows, a reciprocal beyond the normal range). From that
// step on the value is carried scaled, a sum with its scale or a product with
// its exponent apart, so that no intermediate value decides the result; each
// step still rounds as the double step would with an unbounded exponent.
class RealAccumulator {
public:
    // The value at the end: a plain number, or a Floating sum or product
    // carried scaled.
    struct Value {
        PlainNumber plain;
        std::optional<ScaledReal> scaled;
    };

    // The run starts with the first term. A harmonic mean's terms are the
    // reciprocals of its entries, none of them zero or holding -2^63.
    RealAccumulator(const StackFold& fold, const PlainNumber& first);
    // A product of scaled factors, carried scaled from the first, as the
    // pivots of a determinant of any spread are; takeFactor() takes the next
    // and result().scaled reads it.
    explicit RealAccumulator(const ScaledReal& firstFactor) : isProduct(true), isHarmonic(false)
    {
        scaleFrom(firstFactor);
    }
    void takeFactor(const ScaledReal& factor) { product = product.times(factor); }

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

    Value result() const;
    int32_t heldFlags() const { return flags; }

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
