#pragma once

// The determinant as the product of the diagonal an elimination leaves, taken
// by the folds' running product (support::ScaledFold), whose rules for the
// Integer 0 and the first Floating step it follows.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/matrix_elimination.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

// A value of an arithmetic as a running product of Number takes it: a real,
// or for a product on pairs a plain pair; nothing where the arithmetic's own
// step takes it. A real Floating that is not finite is carried scaled too,
// as it is a real factor of the product.
template <typename Number>
struct PlainFactor;

template <>
struct PlainFactor<PlainNumber> {
    static std::optional<PlainNumber> of(int64_t x) { return PlainNumber::ofInteger(x); }
    static std::optional<PlainNumber> of(const PlainNumber& x) { return x; }
    static std::optional<PlainNumber> of(const support::PlainComplex& x)
    {
        if (x.isComplex) return std::nullopt;
        return x.real;
    }
    static std::optional<PlainNumber> of(const ElementPtr& x)
    {
        if (!support::isReal(x)) return std::nullopt;
        return PlainNumber::of(x);
    }
};

// On pairs, a Complex with an exact zero part takes the arithmetic's step
// too: its steps keep that zero exact, where the unbounded run would carry a
// Floating one. The Integer 0 is the run's to absorb.
template <>
struct PlainFactor<support::PlainComplex> {
    static std::optional<support::PlainComplex> of(const support::PlainComplex& x)
    {
        if (x.isComplex && (x.real.isIntegerZero() || x.imaginary.isIntegerZero())) return std::nullopt;
        return x;
    }
    // A real, or a Complex of real parts, with finite values.
    static std::optional<support::PlainComplex> of(const ElementPtr& x)
    {
        if (support::isReal(x)) {
            if (!std::isfinite(support::realToDouble(x))) return std::nullopt;
            return support::PlainComplex::ofReal(PlainNumber::of(x));
        }
        if (!x->isType(ElementType::Complex) || support::holdsNoValue(x)) return std::nullopt;
        const auto& z = as<Complex>(x);
        if (!support::isReal(z.getReal()) || !support::isReal(z.getImaginary())) return std::nullopt;
        const support::PlainComplex pair{PlainNumber::of(z.getReal()), PlainNumber::of(z.getImaginary()), true};
        const support::ComplexValue value = pair.toValue();
        if (!std::isfinite(value.real) || !std::isfinite(value.imaginary)) return std::nullopt;
        return of(pair);
    }
};

// The product of the sign and the pivots a determinant takes: a running
// product of the folds (support::ScaledFold) on reals, on plain pairs from the
// first Complex on; a pivot it does not carry takes the arithmetic's step
// from the product so far, and the next pivot starts a run from there.
template <typename Arithmetic>
class PivotProduct {
public:
    using Value = typename Arithmetic::Value;

    PivotProduct(Arithmetic& arithmetic, const Value& sign) : arithmetic(arithmetic), product(sign) {}

    void take(const Value& pivot)
    {
        if constexpr (Arithmetic::carriesComplex) {
            if (pairs || Arithmetic::isComplex(pivot) || (!reals && Arithmetic::isComplex(product))) {
                takeOnPairs(pivot);
                return;
            }
        }
        takeOnReals(pivot);
    }

    // The product times 2^exponent.
    Value value(int64_t exponent)
    {
        if (reals) return valueOf(*reals, exponent);
        if constexpr (Arithmetic::carriesComplex) {
            if (pairs) return valueOf(*pairs, exponent);
        }
        return arithmetic.timesPowerOfTwo(product, exponent);
    }

private:
    void takeOnReals(const Value& pivot)
    {
        const std::optional<PlainNumber> factor = PlainFactor<PlainNumber>::of(pivot);
        if (factor && !reals) {
            if (const std::optional<PlainNumber> start = PlainFactor<PlainNumber>::of(product))
                reals.emplace(support::Accumulation::product, *start);
        }
        if (factor && reals) {
            reals->take(*factor);
            return;
        }
        takeByArithmetic(pivot);
    }

    // The run on pairs starts at the first step where a Floating takes part:
    // until then the arithmetic's steps are exact.
    void takeOnPairs(const Value& pivot)
    {
        const std::optional<support::PlainComplex> factor = PlainFactor<support::PlainComplex>::of(pivot);
        if (factor && !pairs) startPairs(factor->hasFloatingPart());
        if (factor && pairs) {
            pairs->take(*factor);
            return;
        }
        takeByArithmetic(pivot);
    }

    // The run on pairs goes on from the run on reals, or starts from the
    // product so far.
    void startPairs(bool floatingFactor)
    {
        if (!reals) {
            const std::optional<support::PlainComplex> start = PlainFactor<support::PlainComplex>::of(product);
            if (start && (floatingFactor || start->hasFloatingPart()))
                pairs.emplace(support::Accumulation::product, *start);
            return;
        }
        const support::ScaledFold<PlainNumber>::Result real = reals->result();
        if (real.carriesUnbounded) {
            pairs.emplace(support::Accumulation::product, support::ScaledComplex{real.unbounded, {}});
        } else {
            const auto start = PlainFactor<support::PlainComplex>::of(support::PlainComplex::ofReal(real.plain));
            if (!start || !(floatingFactor || start->hasFloatingPart())) return;
            pairs.emplace(support::Accumulation::product, *start);
        }
        arithmetic.holdFlags(real.carriedFlags);
        reals.reset();
    }

    void takeByArithmetic(const Value& pivot)
    {
        if (reals) product = valueOf(*reals, 0);
        if constexpr (Arithmetic::carriesComplex) {
            if (pairs) product = valueOf(*pairs, 0);
            pairs.reset();
        }
        reals.reset();
        product = arithmetic.mul(product, pivot);
    }

    // The value of a run times 2^exponent, with the flags its steps held
    // back: the unbounded run where it carries the value, else the value of
    // the steps on plain numbers.
    template <typename Number>
    Value valueOf(const support::ScaledFold<Number>& run, int64_t exponent)
    {
        const auto result = run.result();
        arithmetic.holdFlags(result.carriedFlags);
        if (!result.carriesUnbounded) return arithmetic.timesPowerOfTwo(arithmetic.ofPlain(result.plain), exponent);
        const auto shifted = [&](const support::ScaledReal& x) {
            return support::ScaledReal{x.mantissa, x.exponent + exponent}.toDouble();
        };
        if constexpr (std::is_same_v<Number, support::PlainComplex>) {
            return arithmetic.floatingComplex({shifted(result.unbounded.real), shifted(result.unbounded.imaginary)});
        } else {
            return arithmetic.floating(shifted(result.unbounded));
        }
    }

    struct NoRun {};
    using PairRun = std::conditional_t<Arithmetic::carriesComplex, support::ScaledFold<support::PlainComplex>, NoRun>;

    Arithmetic& arithmetic;
    Value product;
    std::optional<support::ScaledFold<PlainNumber>> reals;
    std::optional<PairRun> pairs;
};

// The determinant times 2^exponent: the sign times the diagonal left by the
// elimination. No partial product leaves the range where the determinant
// does not, and where the partial products stay in range the digits are
// those of the plain product.
template <typename Arithmetic, typename Value = typename Arithmetic::Value>
Value eliminationDeterminant(Arithmetic& arithmetic, Rows<Value> w, Pivoting pivoting, int64_t exponent = 0)
{
    const Value sign = eliminateBelowDiagonal(arithmetic, w, pivoting);
    if (arithmetic.hasGivenUp()) return sign;
    PivotProduct<Arithmetic> product(arithmetic, sign);
    for (size_t i = 0; i < w.size(); ++i) product.take(w[i][i]);
    return product.value(exponent);
}

}  // namespace engine::kernels
