#include "engine/processor/matrix_wide_road.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/processor/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_folds.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::kernels {

namespace {

using support::ScaledComplex;
using support::ScaledReal;

// The arithmetic of the wide road on a scaled real and on a scaled complex
// number, each value mantissa * 2^exponent part by part.
bool isZero(const ScaledReal& x) { return x.mantissa == 0.0; }
bool isZero(const ScaledComplex& z) { return isZero(z.real) && isZero(z.imaginary); }

ScaledReal negated(const ScaledReal& x) { return x.negated(); }
ScaledComplex negated(const ScaledComplex& z) { return {z.real.negated(), z.imaginary.negated()}; }

ScaledReal timesPowerOfTwo(const ScaledReal& x, int64_t exponent)
{
    if (isZero(x)) return x;
    return ScaledReal::normalized(x.mantissa, x.exponent + exponent);
}
ScaledComplex timesPowerOfTwo(const ScaledComplex& z, int64_t exponent)
{
    return {timesPowerOfTwo(z.real, exponent), timesPowerOfTwo(z.imaginary, exponent)};
}

// a - b c.
ScaledReal lessProduct(const ScaledReal& a, const ScaledReal& b, const ScaledReal& c)
{
    return a.plus(b.times(c).negated());
}
ScaledComplex lessProduct(const ScaledComplex& a, const ScaledComplex& b, const ScaledComplex& c)
{
    return a.plus(negated(b.times(c)));
}

// The magnitude that ranks a pivot: a real's, a Complex's by its larger part
// (within a factor of the square root of 2 of its modulus).
ScaledReal magnitude(const ScaledReal& x) { return {std::fabs(x.mantissa), x.exponent}; }
bool isLarger(const ScaledReal& a, const ScaledReal& b)
{
    if (isZero(b)) return !isZero(a);
    if (isZero(a)) return false;
    return a.exponent != b.exponent ? a.exponent > b.exponent : a.mantissa > b.mantissa;
}
ScaledReal magnitude(const ScaledComplex& z)
{
    const ScaledReal re = magnitude(z.real);
    const ScaledReal im = magnitude(z.imaginary);
    return isLarger(im, re) ? im : re;
}

ScaledReal one(ScaledReal*) { return ScaledReal::of(1.0); }
ScaledComplex one(ScaledComplex*) { return {ScaledReal::of(1.0), {}}; }

ScaledReal valueOf(const ElementPtr& x, ScaledReal*) { return ScaledReal::of(support::realToDouble(x)); }
ScaledComplex valueOf(const ElementPtr& x, ScaledComplex*)
{
    if (support::isReal(x)) return {ScaledReal::of(support::realToDouble(x)), {}};
    return ScaledComplex::of(support::complexValueOf(x));
}

ElementPtr elementOf(GeneralProcessor& processor, const ScaledReal& x)
{
    return support::makeFloating(processor, x.toDouble());
}
ElementPtr elementOf(GeneralProcessor& processor, const ScaledComplex& z)
{
    return support::floatingComplexOf(processor, z.toValue());
}

template <typename Number>
using Grid = std::vector<std::vector<Number>>;

// The matrix with its rows permuted so that the matching lies on the
// diagonal, row i and column j scaled by 2^rowShifts[i] and 2^columnShifts[j]
// (row i being the operand's row rowOfColumn[i]): every matched entry is then
// about 1 and no entry much larger.
template <typename Number>
struct MatchedMatrix {
    Grid<Number> rows;
    std::vector<size_t> operandRow;  // the operand's row each row holds
    std::vector<int64_t> rowShifts;
    std::vector<int64_t> columnShifts;
    bool odd = false;  // the permutation's sign

    int64_t determinantExponent() const
    {
        int64_t sum = 0;
        for (const int64_t e : rowShifts) sum += e;
        for (const int64_t e : columnShifts) sum += e;
        return -sum;
    }
};

Magnitudes magnitudesOf(const Matrix& matrix)
{
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    Magnitudes magnitudes(n);
    for (size_t i = 0; i < n; ++i)
        for (const ElementPtr& x : matrix.getRow(i)) magnitudes[i].push_back(MatrixScaling::magnitudeOf(x).value_or(0));
    return magnitudes;
}

bool isOddPermutation(std::vector<size_t> p)
{
    bool odd = false;
    for (size_t i = 0; i < p.size(); ++i) {
        while (p[i] != i) {
            std::swap(p[i], p[p[i]]);
            odd = !odd;
        }
    }
    return odd;
}

template <typename Number>
std::optional<MatchedMatrix<Number>> matchedMatrixOf(const Matrix& matrix)
{
    const Magnitudes magnitudes = magnitudesOf(matrix);
    const std::optional<Matching> matching = Matching::of(magnitudes);
    if (!matching) return std::nullopt;
    const size_t n = magnitudes.size();
    MatchedMatrix<Number> matched;
    matched.operandRow = matching->rowOfColumn;
    matched.odd = isOddPermutation(matched.operandRow);
    for (size_t i = 0; i < n; ++i) matched.rowShifts.push_back(matching->rowPotentials[matched.operandRow[i]]);
    matched.columnShifts = matching->columnPotentials;
    matched.rows.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Matrix::Row& row = matrix.getRow(matched.operandRow[i]);
        matched.rows[i].reserve(n);
        for (size_t j = 0; j < n; ++j) {
            const Number x =
                magnitudes[matched.operandRow[i]][j] == 0 ? Number{} : valueOf(row[j], static_cast<Number*>(nullptr));
            matched.rows[i].push_back(timesPowerOfTwo(x, matched.rowShifts[i] + matched.columnShifts[j]));
        }
    }
    return matched;
}

// Threshold partial pivoting: row k keeps its entry in column k unless
// another candidate below is more than twice as large, in which case the
// largest takes its place. Gives whether rows were exchanged, or nothing where
// the column holds only zeros from row k down.
template <typename Number, typename Exchange>
std::optional<bool> thresholdPivot(const Grid<Number>& w, size_t k, Exchange&& exchange)
{
    std::optional<size_t> largest;
    ScaledReal largestMagnitude;
    for (size_t l = k + 1; l < w.size(); ++l) {
        if (isZero(w[l][k])) continue;
        const ScaledReal m = magnitude(w[l][k]);
        if (!largest || isLarger(m, largestMagnitude)) {
            largest = l;
            largestMagnitude = m;
        }
    }
    if (!isZero(w[k][k])) {
        const ScaledReal twice = timesPowerOfTwo(magnitude(w[k][k]), 1);
        if (!largest || !isLarger(largestMagnitude, twice)) return false;
    } else if (!largest) {
        return std::nullopt;
    }
    exchange(*largest);
    return true;
}

// The columns from `first` on where a row holds an entry other than zero.
template <typename Number>
std::vector<size_t> nonzeroColumns(const std::vector<Number>& row, size_t first)
{
    std::vector<size_t> columns;
    for (size_t c = first; c < row.size(); ++c)
        if (!isZero(row[c])) columns.push_back(c);
    return columns;
}

// The folds' accumulator for a running product of scaled pivots.
template <typename Number>
using ProductAccumulator =
    std::conditional_t<std::is_same_v<Number, ScaledComplex>, support::ComplexAccumulator, support::RealAccumulator>;

ScaledReal scaledProduct(const support::RealAccumulator& product) { return *product.result().scaled; }
ScaledComplex scaledProduct(const support::ComplexAccumulator& product) { return product.scaledValue(); }

// The product of the pivots, the sign and a power of two, as a scaled number:
// no partial product leaves the range on the way.
template <typename Number>
Number productOfPivots(const Grid<Number>& w, bool odd, int64_t exponent)
{
    ProductAccumulator<Number> accumulator(w[0][0]);
    for (size_t k = 1; k < w.size(); ++k) accumulator.takeFactor(w[k][k]);
    const Number product = scaledProduct(accumulator);
    return timesPowerOfTwo(odd ? negated(product) : product, exponent);
}

template <typename Number>
ElementPtr determinantOn(GeneralProcessor& processor, const Matrix& matrix)
{
    std::optional<MatchedMatrix<Number>> matched = matchedMatrixOf<Number>(matrix);
    if (!matched) return support::makeInteger(0);
    Grid<Number>& w = matched->rows;
    bool odd = matched->odd;
    const size_t n = w.size();
    for (size_t k = 0; k < n; ++k) {
        const std::optional<bool> exchanged = thresholdPivot(w, k, [&](size_t l) { std::swap(w[k], w[l]); });
        if (!exchanged) return elementOf(processor, Number{});
        odd = odd != *exchanged;
        const std::vector<size_t> columns = nonzeroColumns(w[k], k + 1);
        for (size_t q = k + 1; q < n; ++q) {
            if (isZero(w[q][k])) continue;
            const Number factor = w[q][k].dividedBy(w[k][k]);
            for (const size_t c : columns) w[q][c] = lessProduct(w[q][c], w[k][c], factor);
        }
    }
    return elementOf(processor, productOfPivots(w, odd, matched->determinantExponent()));
}

// Gauss-Jordan elimination of the matched matrix B = R P A C beside R P, which
// it turns into B^-1 R P; the inverse of the operand is then C B^-1 R P.
template <typename Number>
ElementPtr inverseOn(GeneralProcessor& processor, const Matrix& matrix, const char* context)
{
    const size_t n = static_cast<size_t>(matrix.getRowCount());
    const auto singular = [&]() -> ElementPtr {
        if (n <= 3) throw BadArgument("DET_ZERO", context);
        throw InvalidValue("DET_ZERO", context);
    };
    std::optional<MatchedMatrix<Number>> matched = matchedMatrixOf<Number>(matrix);
    if (!matched) return singular();
    Grid<Number>& w = matched->rows;
    Grid<Number> r(n, std::vector<Number>(n));
    // Whether an entry of r has taken a value: one that never did is an exact
    // zero.
    std::vector<std::vector<bool>> touched(n, std::vector<bool>(n, false));
    for (size_t i = 0; i < n; ++i) {
        r[i][matched->operandRow[i]] = timesPowerOfTwo(one(static_cast<Number*>(nullptr)), matched->rowShifts[i]);
        touched[i][matched->operandRow[i]] = true;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto exchange = [&](size_t l) {
            std::swap(w[i], w[l]);
            std::swap(r[i], r[l]);
            std::swap(touched[i], touched[l]);
        };
        if (!thresholdPivot(w, i, exchange)) return singular();
        const Number pivot = w[i][i];
        const std::vector<size_t> columns = nonzeroColumns(w[i], i + 1);
        const std::vector<size_t> inverseColumns = nonzeroColumns(r[i], 0);
        for (size_t q = 0; q < n; ++q) {
            if (q == i || isZero(w[q][i])) continue;
            const Number factor = w[q][i].dividedBy(pivot);
            w[q][i] = Number{};
            for (const size_t c : columns) w[q][c] = lessProduct(w[q][c], w[i][c], factor);
            for (const size_t c : inverseColumns) {
                r[q][c] = lessProduct(r[q][c], r[i][c], factor);
                touched[q][c] = true;
            }
        }
        for (const size_t c : columns) w[i][c] = w[i][c].dividedBy(pivot);
        for (const size_t c : inverseColumns) r[i][c] = r[i][c].dividedBy(pivot);
    }
    return support::buildMatrix(n, n, [&](uint64_t i, uint64_t j) {
        if (!touched[i][j]) return support::makeInteger(0);
        return elementOf(processor, timesPowerOfTwo(r[i][j], matched->columnShifts[i]));
    });
}

// Whether a Complex takes part: the matrix then runs on scaled complex numbers.
bool holdsComplex(const Matrix& matrix)
{
    for (uint64_t i = 0; i < matrix.getRowCount(); ++i)
        for (const ElementPtr& x : matrix.getRow(i))
            if (x->isType(ElementType::Complex)) return true;
    return false;
}

}  // namespace

ElementPtr wideDeterminant(GeneralProcessor& processor, const Matrix& matrix)
{
    return holdsComplex(matrix) ? determinantOn<ScaledComplex>(processor, matrix)
                                : determinantOn<ScaledReal>(processor, matrix);
}

ElementPtr wideInverse(GeneralProcessor& processor, const Matrix& matrix, const char* context)
{
    return holdsComplex(matrix) ? inverseOn<ScaledComplex>(processor, matrix, context)
                                : inverseOn<ScaledReal>(processor, matrix, context);
}

}  // namespace engine::kernels
