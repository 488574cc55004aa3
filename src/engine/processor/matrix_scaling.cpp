#include "engine/processor/matrix_scaling.h"

#include <algorithm>
#include <cmath>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::kernels {

namespace {

// Products of this many bits of exponent leave more than a hundred bits of the
// double range around them.
constexpr uint64_t kOrdinaryBits = 900;
// Exact entries lie within 2^±64 of 1.
constexpr int64_t kExactBits = 64;

// The exponent of a finite x other than 0 (|x| in [2^(e - 1), 2^e)); 0 for
// any other x.
int64_t frexpExponent(double x)
{
    int64_t exponent = 0;
    support::withoutPowerOfTwo(x, exponent);
    return exponent;
}

std::optional<double> realMagnitude(const ElementPtr& x)
{
    if (!support::isReal(x)) return std::nullopt;
    const double magnitude = std::fabs(support::realToDouble(x));
    if (!std::isfinite(magnitude)) return std::nullopt;
    return magnitude;
}

}  // namespace

int MatrixScaling::bandFor(uint64_t reach) { return static_cast<int>(kOrdinaryBits / std::max<uint64_t>(reach, 1)); }

bool MatrixScaling::isOrdinary(double part, int band)
{
    const int64_t exponent = frexpExponent(part);
    return -band <= exponent && exponent <= band;
}

bool MatrixScaling::isOrdinary(const ElementPtr& entry, int band)
{
    const auto isOrdinaryPart = [band](const ElementPtr& part) {
        return !part->isType(ElementType::Floating) || isOrdinary(as<Floating>(part).getValue(), band);
    };
    if (!entry->isType(ElementType::Complex) || support::holdsNoValue(entry)) return isOrdinaryPart(entry);
    const auto& z = as<Complex>(entry);
    return isOrdinaryPart(z.getReal()) && isOrdinaryPart(z.getImaginary());
}

std::optional<int64_t> MatrixScaling::exponentOf(double magnitude)
{
    if (magnitude == 0) return std::nullopt;
    return frexpExponent(magnitude);
}

std::vector<int64_t> MatrixScaling::balancedRowShifts(const std::vector<std::vector<std::optional<int64_t>>>& exponents)
{
    const size_t n = exponents.size();
    std::optional<int64_t> top;
    for (const auto& row : exponents)
        for (const std::optional<int64_t>& e : row)
            if (e && (!top || *e > *top)) top = e;
    std::vector<int64_t> rows(n, 0);
    if (!top) return rows;
    std::vector<int64_t> columns(n, 0);
    // floor(x / 2), so that a largest entry below 1 moves up.
    const auto half = [](int64_t x) { return x >= 0 ? x / 2 : -((1 - x) / 2); };
    // The exponents span fewer than 2^12 bits; halving settles them in as
    // many rounds, and the rounds stop earlier where nothing moves.
    for (int round = 0; round < 24; ++round) {
        std::vector<std::optional<int64_t>> rowLargest(n);
        std::vector<std::optional<int64_t>> columnLargest(n);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                if (!exponents[i][j]) continue;
                const int64_t e = *exponents[i][j] - *top + rows[i] + columns[j];
                if (!rowLargest[i] || e > *rowLargest[i]) rowLargest[i] = e;
                if (!columnLargest[j] || e > *columnLargest[j]) columnLargest[j] = e;
            }
        }
        bool moved = false;
        for (size_t k = 0; k < n; ++k) {
            const int64_t rowShift = rowLargest[k] ? -half(*rowLargest[k]) : 0;
            const int64_t columnShift = columnLargest[k] ? -half(*columnLargest[k]) : 0;
            rows[k] += rowShift;
            columns[k] += columnShift;
            moved = moved || rowShift != 0 || columnShift != 0;
        }
        if (!moved) break;
    }
    return rows;
}

std::optional<double> MatrixScaling::magnitudeOf(const ElementPtr& entry)
{
    if (!entry->isType(ElementType::Complex) || support::holdsNoValue(entry)) return realMagnitude(entry);
    const auto& z = as<Complex>(entry);
    const std::optional<double> real = realMagnitude(z.getReal());
    const std::optional<double> imaginary = realMagnitude(z.getImaginary());
    if (!real || !imaginary) return std::nullopt;
    return std::max(*real, *imaginary);
}

std::optional<MatrixScaling> MatrixScaling::whereNeeded(const Matrix& matrix, uint64_t reach)
{
    const int band = bandFor(reach);
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    // The common case in one pass: every entry within the band. The exponent
    // of each entry's magnitude is kept for the scaling (nothing for a zero).
    bool ordinary = true;
    std::vector<std::vector<std::optional<int64_t>>> exponents(n);
    for (size_t i = 0; i < n; ++i) {
        for (const ElementPtr& x : matrix.getRow(i)) {
            const std::optional<double> magnitude = magnitudeOf(x);
            if (!magnitude) return std::nullopt;
            exponents[i].push_back(exponentOf(*magnitude));
            ordinary = ordinary && isOrdinary(x, band);
        }
    }
    if (ordinary) return std::nullopt;

    // Each row whose largest entry lies beyond 2^±64 to [1/2, 1), then each
    // column likewise: the largest entry of every row and every column then
    // lies within 2^±64, and rows and columns of exact entries stay exact.
    // Shifts add, so every entry is scaled once, by the sum of its row's and
    // its column's shift.
    MatrixScaling scaling;
    scaling.rowExponents.assign(n, 0);
    scaling.columnExponents.assign(n, 0);
    const auto shiftToLargest = [](const auto& shiftedExponents) -> int64_t {
        std::optional<int64_t> largest;
        for (const std::optional<int64_t>& e : shiftedExponents)
            if (e && (!largest || *e > *largest)) largest = e;
        return largest && (*largest < -kExactBits || *largest > kExactBits) ? -*largest : 0;
    };
    for (size_t i = 0; i < n; ++i) scaling.rowExponents[i] = shiftToLargest(exponents[i]);
    for (size_t j = 0; j < n; ++j) {
        std::vector<std::optional<int64_t>> column;
        for (size_t i = 0; i < n; ++i)
            column.push_back(exponents[i][j] ? std::optional(*exponents[i][j] + scaling.rowExponents[i])
                                             : std::nullopt);
        scaling.columnExponents[j] = shiftToLargest(column);
    }
    const auto isZero = [](int64_t e) { return e == 0; };
    if (std::all_of(scaling.rowExponents.begin(), scaling.rowExponents.end(), isZero) &&
        std::all_of(scaling.columnExponents.begin(), scaling.columnExponents.end(), isZero))
        return std::nullopt;
    return scaling;
}

int64_t MatrixScaling::determinantExponent() const
{
    int64_t sum = 0;
    for (const int64_t e : rowExponents) sum += e;
    for (const int64_t e : columnExponents) sum += e;
    return -sum;
}

}  // namespace engine::kernels
