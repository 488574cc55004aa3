#pragma once

// Sums, products and means of a block of entries whose running value may leave
// the double range while the result does not. The running value is the one the
// element operations give step by step, until a step would leave the range;
// from there on it is carried scaled, so that no intermediate value decides
// the result, each step still rounding as it would with an unbounded exponent.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/processor/matrix_kernels.h"
#include "engine/processor/plain_number.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::support {

enum class Mean { none, arithmetic, geometric, harmonic };

// What a fold does with its entries: it multiplies them or adds them (a
// harmonic mean adds their reciprocals), and ends with the final step of its
// mean, if any.
struct Fold {
    bool isProduct;
    Mean mean;
};

// The value a fold ends with on plain numbers, before the final step of its
// mean: a plain number, or a Floating sum or product carried scaled.
struct MeanValue {
    PlainNumber plain;
    std::optional<ScaledReal> scaled;
};

inline bool holdsInt64Min(const PlainNumber& x) { return !x.isFloating() && isInt64Min(x.exactValue().getNumerator()); }

// The running value of a sum, product or mean on plain numbers: the number the tower gives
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
        : arithmetic(arithmetic), isProduct(fold.isProduct), isHarmonic(fold.mean == Mean::harmonic)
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
        combineScaled(term, ScaledReal::of(doubleOf(term)));
    }

    // The tower's step on doubles, taken where its result is within the range.
    bool stepOnDoublesStaysInRange(double term, double accumulator)
    {
        const double result = isProduct ? term * accumulator : term + accumulator;
        if (!stepKeepsRange(result, isProduct, term != 0.0 && accumulator != 0.0)) return false;
        state = State::floating;
        floating = result;
        return true;
    }

    // A step from the first one that leaves the range on, on the term's value
    // scaled.
    void combineScaled(const PlainNumber& term, const ScaledReal& scaledTerm)
    {
        if (state != State::scaled) scaleFrom(ScaledReal::of(state == State::exact ? doubleOf(exact) : floating));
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

    void scaleFrom(const ScaledReal& start)
    {
        state = State::scaled;
        product = start;
        sum = ScaledSum(start);
    }

    // The tower's double of an operand (an Integer or Rational rounded).
    static double doubleOf(const PlainNumber& x) { return x.isFloating() ? x.getFloating() : x.toDouble(); }

    kernels::PlainArithmetic& arithmetic;
    bool isProduct;
    bool isHarmonic;
    State state = State::exact;
    PlainNumber exact = PlainNumber::ofInteger(0);
    double floating = 0.0;
    ScaledSum sum{ScaledReal{}};
    ScaledReal product;
};

// The final step of a mean on the running value on elements; the value itself
// where there is no mean.
ElementPtr meanOf(Mean mean, const ElementPtr& accumulator, uint64_t folded);

// The result of a fold from its running value on plain numbers: an exact value
// and a Floating within the range take the final step on elements, as the fold
// on elements would. Nothing where a sum or product lies beyond the range: the
// fold on elements gives its overflow answer.
std::optional<ElementPtr> resultOf(Mean mean, const MeanValue& value, uint64_t folded);

// The fold of entries of which some is a Complex, in the order the fold takes
// them (the first is the starting value, each later one the left operand of
// its step), on scaled values. Nothing where every term and running value
// stays within the normal range, so that the fold on elements gives the result
// as it always has; nothing too where an entry is no number or zero (the
// reciprocal is refused, an exact zero absorbs a product), or where the result
// lies beyond the range.
std::optional<ElementPtr> complexFoldBeyondRange(const Fold& fold, std::span<const ElementPtr> entries);

}  // namespace engine::support
