#include "engine/processor/matrices/matrix_scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

namespace {

// Exact entries lie within 2^+-64 of 1.
constexpr int64_t kExactBits = 64;

std::optional<double> realMagnitude(const ElementPtr& x)
{
    if (!support::isReal(x)) return std::nullopt;
    const double magnitude = std::fabs(support::realToDouble(x));
    if (!std::isfinite(magnitude)) return std::nullopt;
    return magnitude;
}

// Whether an entry of the scaled matrix other than zero lies outside the band.
bool leavesBand(const Magnitudes& magnitudes, const std::optional<MatrixScaling>& scaling, int band)
{
    const size_t n = magnitudes.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (magnitudes[i][j] == 0) continue;
            const int64_t exponent =
                support::binaryExponentOf(magnitudes[i][j]) + (scaling ? scaling->shiftOf(i, j) : 0);
            if (exponent < -band || exponent > band) return true;
        }
    }
    return false;
}

// How far below 1 the entries of the equilibrated matrix, each scaled by its
// row's and its column's largest, may lie for partial pivoting: an entry
// further below meets entries near 1 that leave it few of its digits, and
// where the matrix holds its digits in such entries (the high powers of the
// small nodes of a Vandermonde matrix, which are well conditioned by entries
// though not by norms) the determinant and the inverse lose them. A dense
// matrix of random entries lies within it.
constexpr int64_t kPivotingBand = 20;

// Whether an entry other than zero of the equilibrated matrix lies below the
// band of partial pivoting.
bool spreadsBeyondPivoting(const Magnitudes& magnitudes, const Equilibration& equilibration)
{
    for (size_t i = 0; i < magnitudes.size(); ++i) {
        for (size_t j = 0; j < magnitudes[i].size(); ++j) {
            if (magnitudes[i][j] == 0) continue;
            const int64_t exponent =
                support::binaryExponentOf(magnitudes[i][j]) + equilibration.rows[i] + equilibration.columns[j];
            if (exponent < -kPivotingBand) return true;
        }
    }
    return false;
}

// Whether the exponents of the entries other than zero lie within a window
// that one power of two brings within the band.
bool fitsOnePowerOfTwo(const Magnitudes& magnitudes, int band)
{
    std::optional<int64_t> lowest;
    std::optional<int64_t> highest;
    for (const auto& row : magnitudes) {
        for (const double m : row) {
            if (m == 0) continue;
            const int64_t exponent = support::binaryExponentOf(m);
            lowest = std::min(lowest.value_or(exponent), exponent);
            highest = std::max(highest.value_or(exponent), exponent);
        }
    }
    return !lowest || *highest - *lowest <= 2 * int64_t{band};
}

// Whether the columns of the rows brought to 1 lie more than 2^64 apart: then
// the scale of a column, not of a row, decides some rows' maxima, and so the
// weights of the equilibration.
bool columnsLieFarApart(const Equilibration& equilibration)
{
    const auto [lowest, highest] = std::minmax_element(equilibration.columns.begin(), equilibration.columns.end());
    return *highest - *lowest > kExactBits;
}

// The row weights of the balance under which every row and every column of
// the magnitudes sums to 1 (the Sinkhorn-Knopp scaling), as whole powers of
// two. Unlike the maxima of an equilibration, that balance is the same for
// the matrix with any row or column times any factor, so pivots weighed by
// it are those the matrix of ordinary scale would take, and the digits of the
// inverse of a matrix with badly scaled rows and columns are those of the
// well-scaled one. Rows and columns take turns, in binary logarithms counted
// from the largest entry, until no row moves by more than 2^-10 of a binary
// place, or for 64 rounds: where the balance does not converge (a triangular
// pattern), the entries off its support fall behind, as they should for the
// choice of a pivot.
std::vector<int64_t> balancedRowWeights(const Magnitudes& magnitudes)
{
    const size_t n = magnitudes.size();
    std::optional<int64_t> top;
    for (const auto& row : magnitudes)
        for (const double m : row)
            if (m != 0) top = std::max(top.value_or(INT64_MIN), support::binaryExponentOf(m));
    std::vector<int64_t> weights(n, 0);
    if (!top) return weights;
    std::vector<std::vector<std::optional<double>>> logarithms(n);
    for (size_t i = 0; i < n; ++i) {
        for (const double m : magnitudes[i]) {
            int64_t exponent = -*top;
            const double mantissa = support::withoutPowerOfTwo(m, exponent);
            logarithms[i].push_back(m == 0 ? std::nullopt
                                           : std::optional(static_cast<double>(exponent) + std::log2(mantissa)));
        }
    }
    std::vector<double> rows(n, 0.0);
    std::vector<double> columns(n, 0.0);
    // Sets a line's shift so that its entries sum to 1, the sum formed against
    // its largest entry; gives how far it moved.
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
    constexpr double kSettled = 0x1p-10;
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) {
        double moved = 0;
        for (size_t i = 0; i < n; ++i) moved = std::max(moved, settle(rows[i], [&](size_t j) { return entry(i, j); }));
        for (size_t j = 0; j < n; ++j) settle(columns[j], [&](size_t i) { return entry(i, j); });
        if (moved <= kSettled && round > 0) break;
    }
    for (size_t i = 0; i < n; ++i) weights[i] = std::llround(rows[i] - static_cast<double>(*top));
    return weights;
}

// Whether the eliminations take every pivot without a choice: from the
// diagonal down, each column holds at most one entry other than zero once
// the rows of the earlier pivots have moved up, as in a matrix whose rows
// some order makes upper triangular. Then every multiplier below a pivot is
// zero, the rows below keep their entries, and the one candidate of each
// column is its pivot whatever the weights. The balance does not converge on
// such a pattern. An entry other than zero has a magnitude other than zero:
// an exact one is a fraction of 64-bit integers.
bool takesEveryPivotWithoutChoice(const Magnitudes& magnitudes)
{
    const size_t n = magnitudes.size();
    std::vector<size_t> rowAt(n);
    std::iota(rowAt.begin(), rowAt.end(), size_t{0});
    for (size_t k = 0; k < n; ++k) {
        std::optional<size_t> candidate;
        for (size_t l = k; l < n; ++l) {
            if (magnitudes[rowAt[l]][k] == 0) continue;
            if (candidate) return false;
            candidate = l;
        }
        // A column without a pivot ends both eliminations.
        if (!candidate) return true;
        std::swap(rowAt[*candidate], rowAt[k]);
    }
    return true;
}

}  // namespace

Equilibration Equilibration::of(const Magnitudes& magnitudes)
{
    const size_t n = magnitudes.size();
    Equilibration equilibration{std::vector<int64_t>(n, 0), std::vector<int64_t>(n, 0), {}};
    // The largest exponent of each row, then of each column of the rows so
    // scaled; nothing for a line of zeros.
    std::vector<std::optional<int64_t>> columnTops(n);
    for (size_t i = 0; i < n; ++i) {
        std::optional<int64_t> rowTop;
        for (const double m : magnitudes[i])
            if (m != 0) rowTop = std::max(rowTop.value_or(INT64_MIN), support::binaryExponentOf(m));
        if (!rowTop) continue;
        equilibration.rows[i] = -*rowTop;
        for (size_t j = 0; j < n; ++j) {
            if (magnitudes[i][j] == 0) continue;
            const int64_t scaled = support::binaryExponentOf(magnitudes[i][j]) - *rowTop;
            columnTops[j] = std::max(columnTops[j].value_or(INT64_MIN), scaled);
        }
    }
    for (size_t j = 0; j < n; ++j)
        if (columnTops[j]) equilibration.columns[j] = -*columnTops[j];
    // The pivot weights: each row's factor, and the factor that brings the
    // largest entry of the row, its columns scaled, back to [1/2, 1).
    equilibration.pivotWeights = equilibration.rows;
    for (size_t i = 0; i < n; ++i) {
        std::optional<int64_t> top;
        for (size_t j = 0; j < n; ++j)
            if (magnitudes[i][j] != 0)
                top = std::max(top.value_or(INT64_MIN),
                               support::binaryExponentOf(magnitudes[i][j]) + equilibration.columns[j]);
        if (top) equilibration.pivotWeights[i] = -*top;
    }
    return equilibration;
}

// The Hungarian algorithm (shortest augmenting paths with potentials), O(n^3),
// on whole costs, so that every potential is a whole number.
std::optional<Matching> Matching::of(const Magnitudes& magnitudes)
{
    const size_t n = magnitudes.size();
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // The cost of each entry, -e_ij, read n times by the search: nothing for
    // a zero, which no matching takes.
    std::vector<std::vector<double>> costs(n, std::vector<double>(n, kNone));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (magnitudes[i][j] != 0) costs[i][j] = -static_cast<double>(support::binaryExponentOf(magnitudes[i][j]));
    // Index 0 stands for no row and no column; row i and column j are i + 1
    // and j + 1.
    std::vector<double> u(n + 1, 0.0);
    std::vector<double> v(n + 1, 0.0);
    std::vector<size_t> rowOf(n + 1, 0);
    std::vector<size_t> way(n + 1, 0);
    std::vector<double> least(n + 1);
    std::vector<bool> used(n + 1);
    for (size_t row = 1; row <= n; ++row) {
        rowOf[0] = row;
        size_t column = 0;
        std::fill(least.begin(), least.end(), kNone);
        std::fill(used.begin(), used.end(), false);
        do {
            used[column] = true;
            const size_t i = rowOf[column];
            double delta = kNone;
            size_t next = 0;
            for (size_t j = 1; j <= n; ++j) {
                if (used[j]) continue;
                const double cost = costs[i - 1][j - 1];
                if (cost != kNone) {
                    const double reduced = cost - u[i] - v[j];
                    if (reduced < least[j]) {
                        least[j] = reduced;
                        way[j] = column;
                    }
                }
                if (least[j] < delta) {
                    delta = least[j];
                    next = j;
                }
            }
            if (next == 0) return std::nullopt;
            for (size_t j = 0; j <= n; ++j) {
                if (used[j]) {
                    u[rowOf[j]] += delta;
                    v[j] -= delta;
                } else {
                    least[j] -= delta;
                }
            }
            column = next;
        } while (rowOf[column] != 0);
        do {
            const size_t previous = way[column];
            rowOf[column] = rowOf[previous];
            column = previous;
        } while (column != 0);
    }
    Matching matching;
    for (size_t j = 1; j <= n; ++j) matching.rowOfColumn.push_back(rowOf[j] - 1);
    for (size_t i = 1; i <= n; ++i) matching.rowPotentials.push_back(std::llround(u[i]));
    for (size_t j = 1; j <= n; ++j) matching.columnPotentials.push_back(std::llround(v[j]));
    return matching;
}

bool MatrixScaling::isOrdinary(const ElementPtr& entry, int band)
{
    const auto isOrdinaryPart = [band](const ElementPtr& part) {
        return !part->isType(ElementType::Floating) || support::isWithinMatrixBand(as<Floating>(part).getValue(), band);
    };
    if (!entry->isType(ElementType::Complex) || support::holdsNoValue(entry)) return isOrdinaryPart(entry);
    const auto& z = as<Complex>(entry);
    return isOrdinaryPart(z.getReal()) && isOrdinaryPart(z.getImaginary());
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

std::optional<MatrixScaling> MatrixScaling::applying(const Equilibration& equilibration)
{
    const auto applied = [](int64_t shift) { return -kExactBits <= shift && shift <= kExactBits ? 0 : shift; };
    MatrixScaling scaling;
    for (const int64_t shift : equilibration.rows) scaling.rowExponents.push_back(applied(shift));
    for (const int64_t shift : equilibration.columns) scaling.columnExponents.push_back(applied(shift));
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

MatrixRoad MatrixRoad::of(const Matrix& matrix, uint64_t reach)
{
    const int band = support::matrixBandFor(reach);
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    // The common case in one pass: every entry within the band. The magnitude
    // of each entry is kept for the equilibration.
    bool ordinary = true;
    bool floatingData = false;
    MatrixRoad road;
    Magnitudes magnitudes(n);
    for (size_t i = 0; i < n; ++i) {
        for (const ElementPtr& x : matrix.getRow(i)) {
            const std::optional<double> magnitude = MatrixScaling::magnitudeOf(x);
            if (!magnitude) return {};
            magnitudes[i].push_back(*magnitude);
            ordinary = ordinary && MatrixScaling::isOrdinary(x, band);
            road.complexEntries = road.complexEntries || x->isType(ElementType::Complex);
            floatingData = floatingData || support::hasFloatingPart(x);
        }
    }
    // The elimination of Floating data chooses its pivots by magnitude, which
    // the equilibration must find reliable.
    const bool pivotsFloating = n > 3 && floatingData;
    if (ordinary && !pivotsFloating) return road;
    road.equilibration = Equilibration::of(magnitudes);
    road.wide = pivotsFloating && spreadsBeyondPivoting(magnitudes, *road.equilibration);
    // An ordinary matrix keeps its entries, its pivots weighed by the
    // equilibration.
    if (ordinary) return road;
    road.scaling = MatrixScaling::applying(*road.equilibration);
    road.wide = road.wide || leavesBand(magnitudes, road.scaling, band);
    // A matrix that one power of two brings within the band, its columns of
    // like scale, is an ordinary one scaled, and takes its pivots. One whose
    // entries spread further, or whose columns lie far apart, may have the
    // largest entries of all its rows in a few columns, which the maxima of
    // rows and columns cannot tell apart: on the double road its pivots are
    // weighed by the balance, which no scale of a row or column moves (the
    // wide road takes its pivots from its matching). Where no pivot is
    // chosen, no weight is needed.
    if (!road.wide && (!fitsOnePowerOfTwo(magnitudes, band) || columnsLieFarApart(*road.equilibration)) &&
        !takesEveryPivotWithoutChoice(magnitudes))
        road.equilibration->pivotWeights = balancedRowWeights(magnitudes);
    return road;
}

}  // namespace engine::kernels
