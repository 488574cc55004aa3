#include "engine/processor/matrix_scaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::kernels {

namespace {

// Exact entries lie within 2^±64 of 1.
constexpr int64_t kExactBits = 64;

std::optional<double> realMagnitude(const ElementPtr& x)
{
    if (!support::isReal(x)) return std::nullopt;
    const double magnitude = std::fabs(support::realToDouble(x));
    if (!std::isfinite(magnitude)) return std::nullopt;
    return magnitude;
}

}  // namespace

bool MatrixScaling::isOrdinary(const ElementPtr& entry, int band)
{
    const auto isOrdinaryPart = [band](const ElementPtr& part) {
        return !part->isType(ElementType::Floating) || support::isWithinMatrixBand(as<Floating>(part).getValue(), band);
    };
    if (!entry->isType(ElementType::Complex) || support::holdsNoValue(entry)) return isOrdinaryPart(entry);
    const auto& z = as<Complex>(entry);
    return isOrdinaryPart(z.getReal()) && isOrdinaryPart(z.getImaginary());
}

MatrixScaling::Balance MatrixScaling::balanced(const std::vector<std::vector<double>>& magnitudes)
{
    const size_t n = magnitudes.size();
    // The binary logarithms of the entries, counted from the largest entry's
    // exponent; nothing for a zero.
    std::vector<std::vector<std::optional<double>>> logarithms(n);
    std::optional<int64_t> top;
    for (const auto& row : magnitudes)
        for (const double m : row)
            if (m != 0) top = std::max(top.value_or(INT64_MIN), support::binaryExponentOf(m));
    Balance balance{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    if (!top) return balance;
    for (size_t i = 0; i < n; ++i) {
        for (const double m : magnitudes[i]) {
            int64_t exponent = -*top;
            const double mantissa = support::withoutPowerOfTwo(m, exponent);
            logarithms[i].push_back(m == 0 ? std::nullopt
                                           : std::optional(static_cast<double>(exponent) + std::log2(mantissa)));
        }
    }
    std::vector<double>& rows = balance.rows;
    std::vector<double>& columns = balance.columns;
    // Sets a line's (a row's or a column's) shift so that its entries sum to
    // 1, the sum formed against its largest entry; gives how far it moved.
    const auto settle = [&](double& shift, const auto& logarithmAt) {
        std::optional<double> largest;
        for (size_t k = 0; k < n; ++k)
            if (const std::optional<double> l = logarithmAt(k)) largest = std::max(largest.value_or(*l), *l);
        if (!largest) return 0.0;
        double sum = 0;
        for (size_t k = 0; k < n; ++k)
            if (const std::optional<double> l = logarithmAt(k)) sum += std::exp2(*l - *largest);
        const double moved = *largest + std::log2(sum);
        shift -= moved;
        return std::fabs(moved);
    };
    const auto entry = [&](size_t i, size_t j) -> std::optional<double> {
        if (!logarithms[i][j]) return std::nullopt;
        return *logarithms[i][j] + rows[i] + columns[j];
    };
    // Rows and columns in turn converge to the scaling under which every row
    // and column sums to 1; the rounds stop once no row moves by more than
    // 2^-10 of a binary place, or after enough of them for any matrix whose
    // pivots the balance should decide.
    constexpr double kSettled = 0x1p-10;
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) {
        double moved = 0;
        for (size_t i = 0; i < n; ++i) moved = std::max(moved, settle(rows[i], [&](size_t j) { return entry(i, j); }));
        for (size_t j = 0; j < n; ++j) settle(columns[j], [&](size_t i) { return entry(i, j); });
        if (moved <= kSettled && round > 0) break;
    }
    for (double& shift : rows) shift -= static_cast<double>(*top);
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
    const int band = support::matrixBandFor(reach);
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
    const Balance balance = balanced(magnitudes);
    const auto powerOfTwo = [](double shift) {
        const auto whole = static_cast<int64_t>(std::lround(shift));
        return -kExactBits <= whole && whole <= kExactBits ? 0 : whole;
    };
    MatrixScaling scaling;
    std::transform(balance.rows.begin(), balance.rows.end(), std::back_inserter(scaling.rowExponents), powerOfTwo);
    std::transform(balance.columns.begin(), balance.columns.end(), std::back_inserter(scaling.columnExponents),
                   powerOfTwo);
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
