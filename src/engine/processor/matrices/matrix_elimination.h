#pragma once

// The eliminations the determinant and the inverse share, written once for
// every arithmetic: the choice and exchange of pivots, the elimination below
// the diagonal, the rows of a scaled matrix and Gauss-Jordan.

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
#include "engine/processor/matrices/matrix_arithmetics.h"
#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

// How an elimination chooses its pivots. Exact data (no Floating entry and no
// Complex with a Floating part) keeps its exchange rule: its results are exact
// whichever pivot it takes. For Floating data a small pivot magnifies the
// rounding of every later step, so the pivot is the candidate of largest
// magnitude in its column, each row's weighed by its factor in the
// equilibration of the operand (scaled partial pivoting): a row does not win
// by its scale alone. The weights are those of the operand's rows, less the
// shift of each row where the matrix is scaled, so that a matrix takes the
// same pivots, and gives the same digits, scaled or not, and so does the
// matrix with a row times a power of two.
struct Pivoting {
    bool byMagnitude = false;
    std::vector<int64_t> rowWeights;  // those of the rows of w as they stand

    // The equilibration where the caller has it, else that of the values.
    template <typename Arithmetic, typename Value>
    static Pivoting of(Arithmetic& arithmetic, const Rows<Value>& w, bool floatingData,
                       const std::optional<Equilibration>& equilibration)
    {
        Pivoting pivoting{floatingData, {}};
        if (!floatingData) return pivoting;
        if (equilibration) {
            pivoting.rowWeights = equilibration->pivotWeights;
            return pivoting;
        }
        // A value that is not finite counts as the largest double.
        Magnitudes magnitudes(w.size());
        for (size_t i = 0; i < w.size(); ++i)
            for (const Value& x : w[i])
                magnitudes[i].push_back(std::min(arithmetic.magnitude(x), std::numeric_limits<double>::max()));
        pivoting.rowWeights = Equilibration::of(magnitudes).pivotWeights;
        return pivoting;
    }

    void followScaling(const MatrixScaling& scaling)
    {
        for (size_t i = 0; i < rowWeights.size(); ++i) rowWeights[i] -= scaling.rowShift(i);
    }
};

// The weighed magnitude of a candidate, compared by its exponent first: a
// weight moves it by any power of two without overflow. A number that is not
// finite counts as the largest double, and a candidate that is not a number
// (magnitude 0 although not zero) ranks below every number.
inline support::ScaledReal weighedMagnitude(double magnitude, int64_t weight)
{
    if (!(magnitude > 0)) return {0.0, INT64_MIN};
    support::ScaledReal weighed = support::ScaledReal::of(std::min(magnitude, std::numeric_limits<double>::max()));
    weighed.exponent += weight;
    return weighed;
}

inline bool isLarger(const support::ScaledReal& a, const support::ScaledReal& b)
{
    return a.exponent != b.exponent ? a.exponent > b.exponent : a.mantissa > b.mantissa;
}

// Makes w[k][k] a pivot that is not zero, exchanging the same rows of the
// companion (when given) and the row weights. Gives the number of exchanges,
// or nothing when column k holds only zeros from row k down. For exact data a
// zero entry there is exchanged with every later row whose entry in column k
// is not zero, one after the other; for Floating data the row of the pivot
// takes the place of row k.
template <typename Arithmetic, typename Value>
std::optional<size_t> exchangeForPivot(Arithmetic& arithmetic, Rows<Value>& w,
                                       std::type_identity_t<Rows<Value>>* companion, Pivoting& pivoting, size_t k)
{
    const auto exchange = [&](size_t l) {
        std::swap(w[l], w[k]);
        if (companion) std::swap((*companion)[l], (*companion)[k]);
    };
    if (pivoting.byMagnitude) {
        std::optional<size_t> pivot;
        support::ScaledReal largest;
        for (size_t l = k; l < w.size(); ++l) {
            if (arithmetic.isZero(w[l][k])) continue;
            const support::ScaledReal candidate =
                weighedMagnitude(arithmetic.magnitude(w[l][k]), pivoting.rowWeights[l]);
            if (!pivot || isLarger(candidate, largest)) {
                pivot = l;
                largest = candidate;
            }
        }
        if (!pivot) return std::nullopt;
        if (*pivot == k) return 0;
        exchange(*pivot);
        std::swap(pivoting.rowWeights[*pivot], pivoting.rowWeights[k]);
        return 1;
    }
    if (!arithmetic.isZero(w[k][k])) return 0;
    size_t exchanges = 0;
    for (size_t l = k + 1; l < w.size(); ++l) {
        if (arithmetic.isZero(w[l][k])) continue;
        exchange(l);
        ++exchanges;
    }
    if (exchanges == 0) return std::nullopt;
    return exchanges;
}

// Elimination below the diagonal, for the determinant of order 4 and more; a
// column without a pivot ends it with a zero on the diagonal. Gives the sign
// of the row exchanges.
template <typename Arithmetic, typename Value>
Value eliminateBelowDiagonal(Arithmetic& arithmetic, Rows<Value>& w, Pivoting& pivoting)
{
    const size_t n = w.size();
    Value sign = Arithmetic::integer(1);
    for (size_t k = 0; k < n; ++k) {
        if (arithmetic.hasGivenUp()) return sign;
        const auto exchanges = exchangeForPivot(arithmetic, w, nullptr, pivoting, k);
        if (!exchanges) break;
        for (size_t e = 0; e < *exchanges; ++e) sign = arithmetic.neg(sign);
        for (size_t q = k + 1; q < n; ++q) {
            const Value factor = arithmetic.div(w[q][k], w[k][k]);
            if (Arithmetic::skipsRowOperation(factor)) continue;
            for (size_t c = 0; c < n; ++c) w[q][c] = arithmetic.sub(w[q][c], arithmetic.mul(w[k][c], factor));
        }
    }
    return sign;
}

// The rows of the scaled matrix as the values of an arithmetic: an entry that
// keeps its scale and an Integer 0 stay as they are, every other entry is the
// operand's times its power of two, of Floatings.
template <typename Arithmetic>
Rows<typename Arithmetic::Value> scaledRows(Arithmetic& arithmetic, const Matrix& matrix, const MatrixScaling& scaling)
{
    Rows<typename Arithmetic::Value> rows(static_cast<size_t>(matrix.getRowCount()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Matrix::Row& row = matrix.getRow(i);
        rows[i].reserve(row.size());
        for (size_t j = 0; j < row.size(); ++j) {
            const ElementPtr& x = row[j];
            rows[i].push_back(scaling.keepsEntry(i, j) || support::isIntegerZero(x)
                                  ? arithmetic.entry(x)
                                  : arithmetic.timesPowerOfTwo(arithmetic.entry(x), scaling.shiftOf(i, j)));
        }
    }
    return rows;
}

// Gauss-Jordan elimination of order 4 and more: the rows of w become the
// identity while the same steps turn the identity into the inverse.
template <typename Arithmetic, typename Value = typename Arithmetic::Value>
Rows<Value> gaussJordanInverse(Arithmetic& arithmetic, Rows<Value> matrix, Pivoting pivoting, const char* context)
{
    // A local, not the parameter, so that its memory is free again when the
    // caller builds the result from the inverse.
    Rows<Value> w = std::move(matrix);
    const size_t n = w.size();
    if (arithmetic.hasGivenUp()) return {};
    Rows<Value> r(n);
    for (size_t i = 0; i < n; ++i) {
        r[i].assign(n, Arithmetic::integer(0));
        r[i][i] = Arithmetic::integer(1);
    }
    for (size_t i = 0; i < n; ++i) {
        if (arithmetic.hasGivenUp()) return r;
        if (!exchangeForPivot(arithmetic, w, &r, pivoting, i)) throw InvalidValue("DET_ZERO", context);
        const Value pivot = w[i][i];
        const auto dividePivotRow = [&] {
            if (Arithmetic::keepsEveryDividend(pivot)) return;
            for (size_t c = 0; c < n; ++c) {
                w[i][c] = arithmetic.div(w[i][c], pivot);
                r[i][c] = arithmetic.div(r[i][c], pivot);
            }
        };
        const auto subtractFromOthers = [&](const auto& factorOf) {
            for (size_t q = 0; q < n; ++q) {
                if (q == i) continue;
                const Value factor = factorOf(q);
                if (Arithmetic::skipsRowOperation(factor)) continue;
                for (size_t c = 0; c < n; ++c) {
                    w[q][c] = arithmetic.sub(w[q][c], arithmetic.mul(w[i][c], factor));
                    r[q][c] = arithmetic.sub(r[q][c], arithmetic.mul(r[i][c], factor));
                }
            }
        };
        if (pivoting.byMagnitude) {
            // Floating data: the multipliers meet the pivot row before it is
            // divided, so that a row equal to it leaves a row of exact zeros
            // and a singular matrix shows no pivot.
            subtractFromOthers([&](size_t q) { return arithmetic.div(w[q][i], pivot); });
            dividePivotRow();
        } else {
            dividePivotRow();
            subtractFromOthers([&](size_t q) { return w[q][i]; });
        }
    }
    return r;
}

}  // namespace engine::kernels
