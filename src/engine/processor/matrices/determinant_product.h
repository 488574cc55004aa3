#pragma once

// The determinant as the product of the diagonal an elimination leaves, with
// its rules for the Integer 0, the first Floating step and a Complex factor.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/matrix_elimination.h"
#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

// The product of scaled factors that a determinant's product carries from
// the step where it leaves the element steps: the fold accumulator's, as the
// wide road's product of pivots is.
inline support::ScaledReal scaledValueOf(const support::RealAccumulator& product) { return *product.result().scaled; }

// A step of a determinant's product where a Complex takes part:
// on scaled parts from a step that meets a Floating part on, while every
// factor is a number without an exact zero; the Integer 0 absorbs it, and any
// other factor takes the element step from the scaled product's value.
// Whether the step is taken here.
template <typename Arithmetic, typename Value>
bool complexProductStep(Arithmetic& arithmetic, Value& product, std::optional<support::RealAccumulator>& scaled,
                        std::optional<support::ComplexAccumulator>& scaledComplex, const Value& factor)
{
    if (!scaledComplex && !Arithmetic::isComplex(factor) && !Arithmetic::isComplex(product)) return false;
    const std::optional<support::ComplexValue> f = Arithmetic::scalableValue(factor);
    if (f) {
        if (!scaledComplex) {
            if (scaled) {
                scaledComplex.emplace(support::ScaledComplex{scaledValueOf(*scaled), {}});
            } else if (Arithmetic::hasFloatingPart(product) || Arithmetic::hasFloatingPart(factor)) {
                if (const auto p = Arithmetic::scalableValue(product))
                    scaledComplex.emplace(support::ScaledComplex::of(*p));
            }
        }
        if (scaledComplex) {
            scaledComplex->takeFactor(support::ScaledComplex::of(*f));
            scaled.reset();
            return true;
        }
    }
    if (!scaledComplex) return false;
    product = arithmetic.isIntegerZero(factor)
                  ? factor
                  : arithmetic.mul(arithmetic.floatingComplex(scaledComplex->scaledValue().toValue()), factor);
    scaledComplex.reset();
    return true;
}

// The determinant times 2^exponent: the sign times the diagonal left by the
// elimination. Where a step of the product multiplies two real values, one of
// them a Floating and neither the Integer 0, it is the double product of the
// two, and from there the product is carried as a scaled real until a factor
// of another kind meets it; where a Complex takes part, as a scaled complex
// number (complexProductStep): no partial product leaves the range where the
// determinant does not, and where the partial products stay in range the
// digits are those of the plain product.
template <typename Arithmetic, typename Value = typename Arithmetic::Value>
Value eliminationDeterminant(Arithmetic& arithmetic, Rows<Value> w, Pivoting pivoting, int64_t exponent = 0)
{
    Value product = eliminateBelowDiagonal(arithmetic, w, pivoting);
    if (arithmetic.hasGivenUp()) return product;
    std::optional<support::RealAccumulator> scaled;
    [[maybe_unused]] std::optional<support::ComplexAccumulator> scaledComplex;
    for (size_t i = 0; i < w.size(); ++i) {
        const Value& factor = w[i][i];
        if constexpr (Arithmetic::carriesComplex) {
            if (complexProductStep(arithmetic, product, scaled, scaledComplex, factor)) continue;
        }
        const bool realFactor = arithmetic.isReal(factor) && !arithmetic.isIntegerZero(factor);
        const bool floatingStep =
            realFactor && (scaled || (arithmetic.isReal(product) && !arithmetic.isIntegerZero(product) &&
                                      (arithmetic.isFloating(product) || arithmetic.isFloating(factor))));
        if (floatingStep) {
            if (!scaled) scaled.emplace(support::ScaledReal::of(arithmetic.toDouble(product)));
            scaled->takeFactor(support::ScaledReal::of(arithmetic.toDouble(factor)));
            continue;
        }
        if (scaled && arithmetic.isIntegerZero(factor)) {
            // The Integer 0 absorbs a Floating.
            product = factor;
        } else {
            if (scaled) product = arithmetic.floating(scaledValueOf(*scaled).toDouble());
            product = arithmetic.mul(product, factor);
        }
        scaled.reset();
    }
    const auto shifted = [&](const support::ScaledReal& x) {
        return support::ScaledReal{x.mantissa, x.exponent + exponent}.toDouble();
    };
    if constexpr (Arithmetic::carriesComplex) {
        if (scaledComplex) {
            const support::ScaledComplex z = scaledComplex->scaledValue();
            return arithmetic.floatingComplex({shifted(z.real), shifted(z.imaginary)});
        }
    }
    if (scaled) return arithmetic.floating(shifted(scaledValueOf(*scaled)));
    return arithmetic.timesPowerOfTwo(product, exponent);
}

}  // namespace engine::kernels
