#include "engine/processor/matrix_scaling.h"

#include <algorithm>
#include <climits>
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

MatrixScaling::Balance MatrixScaling::balanced(const std::vector<std::vector<double>>& magnitudes)
{
    const size_t n = magnitudes.size();
    // The entries as scaled reals, their exponents counted from the largest
    // one's; nothing for a zero.
    std::vector<std::vector<std::optional<support::ScaledReal>>> entries(n);
    std::optional<int64_t> top;
    for (size_t i = 0; i < n; ++i) {
        for (const double m : magnitudes[i]) {
            entries[i].push_back(m == 0 ? std::nullopt : std::optional(support::ScaledReal::of(m)));
            if (m != 0) top = std::max(top.value_or(INT64_MIN), entries[i].back()->exponent);
        }
    }
    Balance balance{std::vector<int64_t>(n, 0), std::vector<int64_t>(n, 0)};
    if (!top) return balance;
    std::vector<int64_t>& rows = balance.rows;
    std::vector<int64_t>& columns = balance.columns;
    // Shifts a line (a row or a column) by minus the exponent of the sum of
    // its entries, which brings the sum to [1/2, 1); whether it moved.
    const auto settle = [&](int64_t& shift, const auto& entryAt) {
        std::optional<support::ScaledSum> sum;
        for (size_t k = 0; k < n; ++k) {
            const std::optional<support::ScaledReal> term = entryAt(k);
            if (!term) continue;
            if (sum)
                sum->add(*term);
            else
                sum.emplace(*term);
        }
        if (!sum) return false;
        const int64_t exponent = sum->value().exponent;
        shift -= exponent;
        return exponent != 0;
    };
    const auto entry = [&](size_t i, size_t j) -> std::optional<support::ScaledReal> {
        if (!entries[i][j]) return std::nullopt;
        return support::ScaledReal{entries[i][j]->mantissa, entries[i][j]->exponent - *top + rows[i] + columns[j]};
    };
    // The alternation converges to the scaling that makes every row and
    // column sum 1, which scaling the operand's rows or columns does not
    // change; where it only circles near it, the rounds end.
    for (int round = 0; round < 64; ++round) {
        bool moved = false;
        for (size_t i = 0; i < n; ++i) moved = settle(rows[i], [&](size_t j) { return entry(i, j); }) || moved;
        for (size_t j = 0; j < n; ++j) moved = settle(columns[j], [&](size_t i) { return entry(i, j); }) || moved;
        if (!moved) break;
    }
    for (int64_t& shift : rows) shift -= *top;
    return balance;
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
    // The common case in one pass: every entry within the band. The magnitude
    // of each entry is kept for the scaling.
    bool ordinary = true;
    std::vector<std::vector<double>> magnitudes(n);
    for (size_t i = 0; i < n; ++i) {
        for (const ElementPtr& x : matrix.getRow(i)) {
            const std::optional<double> magnitude = magnitudeOf(x);
            if (!magnitude) return std::nullopt;
            magnitudes[i].push_back(*magnitude);
            ordinary = ordinary && isOrdinary(x, band);
        }
    }
    if (ordinary) return std::nullopt;

    // The balance of rows and columns, where a shift within 2^±64 is left
    // out: rows and columns of exact entries stay exact, and the largest entry
    // of every row and column still lies within 2^±128 of 1. Shifts add, so
    // every entry is scaled once, by the sum of its row's and its column's.
    Balance balance = balanced(magnitudes);
    const auto withinExactRange = [](int64_t& shift) {
        if (-kExactBits <= shift && shift <= kExactBits) shift = 0;
    };
    std::for_each(balance.rows.begin(), balance.rows.end(), withinExactRange);
    std::for_each(balance.columns.begin(), balance.columns.end(), withinExactRange);
    MatrixScaling scaling;
    scaling.rowExponents = std::move(balance.rows);
    scaling.columnExponents = std::move(balance.columns);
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
