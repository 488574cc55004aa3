#include "engine/processor/matrix_scaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::kernels {

namespace {

// The binary exponent of a real entry: its magnitude lies in [2^e, 2^(e + 1)).
// Nothing for a zero.
std::optional<int> exponentOf(const ElementPtr& x)
{
    const double value = support::realToDouble(x);
    if (value == 0) return std::nullopt;
    return std::ilogb(value);
}

// The exponent that brings a largest exponent outside [-band, band] to 0, and
// leaves one inside as it is.
int shiftFor(int largest, int band) { return largest < -band || largest > band ? -largest : 0; }

}  // namespace

std::optional<MatrixScaling> MatrixScaling::whereNeeded(const Matrix& matrix, uint64_t reach)
{
    const int band = bandFor(reach);
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    // The common case in one pass: every Floating within the band.
    bool ordinary = true;
    for (size_t i = 0; i < n; ++i) {
        for (const ElementPtr& x : matrix.getRow(i)) {
            switch (x->type()) {
                case ElementType::Integer: break;
                // A Rational over zero has no exponent: the ordinary road refuses it.
                case ElementType::Rational:
                    if (!std::isfinite(support::realToDouble(x))) return std::nullopt;
                    break;
                case ElementType::Floating: {
                    const double value = as<Floating>(x).getValue();
                    if (!std::isfinite(value)) return std::nullopt;
                    ordinary = ordinary && isOrdinary(value, band);
                    break;
                }
                default: return std::nullopt;
            }
        }
    }
    if (ordinary) return std::nullopt;

    MatrixScaling scaling;
    scaling.rowExponents.assign(n, 0);
    scaling.columnExponents.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        int largest = INT_MIN;
        for (const ElementPtr& x : matrix.getRow(i))
            if (const std::optional<int> e = exponentOf(x)) largest = std::max(largest, *e);
        if (largest != INT_MIN) scaling.rowExponents[i] = shiftFor(largest, band);
    }
    for (size_t j = 0; j < n; ++j) {
        int largest = INT_MIN;
        for (size_t i = 0; i < n; ++i)
            if (const std::optional<int> e = exponentOf(matrix.getRow(i)[j]))
                largest = std::max(largest, *e + scaling.rowExponents[i]);
        if (largest != INT_MIN) scaling.columnExponents[j] = shiftFor(largest, band);
    }
    const auto isZero = [](int e) { return e == 0; };
    if (std::all_of(scaling.rowExponents.begin(), scaling.rowExponents.end(), isZero) &&
        std::all_of(scaling.columnExponents.begin(), scaling.columnExponents.end(), isZero))
        return std::nullopt;
    return scaling;
}

double MatrixScaling::scaledValue(const ElementPtr& entry, size_t i, size_t j) const
{
    return support::scaledBy(support::realToDouble(entry), shiftOf(i, j));
}

int64_t MatrixScaling::determinantExponent() const
{
    int64_t sum = 0;
    for (const int e : rowExponents) sum += e;
    for (const int e : columnExponents) sum += e;
    return -sum;
}

int64_t MatrixScaling::inverseExponent(size_t i, size_t j) const
{
    return int64_t{columnExponents[i]} + rowExponents[j];
}

}  // namespace engine::kernels
