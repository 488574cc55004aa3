#include "engine/processor/matrices/matrix_wide_road.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

namespace {

using support::ScaledComplex;
using support::ScaledReal;

// The arithmetic of the wide road on a scaled real and on a scaled complex
// number, each value mantissa * 2^exponent part by part, and on a double.
bool isZero(const ScaledReal& x) { return x.mantissa == 0.0; }
bool isZero(const ScaledComplex& z) { return isZero(z.real) && isZero(z.imaginary); }
bool isZero(double x) { return x == 0.0; }
bool isZero(const support::ComplexValue& z) { return z.real == 0.0 && z.imaginary == 0.0; }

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

// A value as a scaled number, which carries it beyond the range.
ScaledReal scaledOf(double x) { return ScaledReal::of(x); }
ScaledComplex scaledOf(const support::ComplexValue& z) { return ScaledComplex::of(z); }
const ScaledReal& scaledOf(const ScaledReal& x) { return x; }
const ScaledComplex& scaledOf(const ScaledComplex& z) { return z; }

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
double magnitude(double x) { return std::fabs(x); }
double magnitude(const support::ComplexValue& z) { return std::max(std::fabs(z.real), std::fabs(z.imaginary)); }
bool isLarger(double a, double b) { return a > b; }

// The matching's scaling brings every matched entry to [1/2, 1) but leaves
// the others up to 1, as large as the matched ones, so after a step of
// elimination a candidate below may be a few times larger than a matched
// entry that is still the pivot to keep (as on a dominant diagonal seen in
// another scale). A candidate takes its place only beyond four times its
// magnitude (threshold pivoting with u = 1/4): every multiplier stays at
// most 4.
constexpr int64_t kThresholdExponent = 2;
ScaledReal threshold(const ScaledReal& x) { return timesPowerOfTwo(x, kThresholdExponent); }
double threshold(double x) { return std::ldexp(x, kThresholdExponent); }

ScaledReal one(ScaledReal*) { return ScaledReal::of(1.0); }
ScaledComplex one(ScaledComplex*) { return {ScaledReal::of(1.0), {}}; }
double one(double*) { return 1.0; }
support::ComplexValue one(support::ComplexValue*) { return {1.0, 0.0}; }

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

// The two steps that round, a - b c and a / b. On scaled numbers each rounds
// as it would with an unbounded exponent.
template <typename Number>
struct ScaledSteps {
    using Value = Number;

    static Number entry(const ElementPtr& x, int64_t shift)
    {
        return timesPowerOfTwo(valueOf(x, static_cast<Number*>(nullptr)), shift);
    }
    static Number lessProduct(const Number& a, const Number& b, const Number& c) { return a.plus(negated(b.times(c))); }
    static Number quotient(const Number& a, const Number& b) { return a.dividedBy(b); }
};

// On doubles the steps round as the scaled numbers' do while every entry,
// product and quotient made of values other than zero lies in the normal
// range: one below it has lost digits that the scaled numbers keep, and one
// beyond it has left them. The steps note such a value; a sum beyond the range
// shows as a pivot or a result that is not finite. Only where neither came up
// do the doubles give the result.
class DoubleRange {
public:
    bool isLeft() const { return left; }

protected:
    // A value made of operands other than zero.
    double noted(double x)
    {
        left |= !(std::fabs(x) >= std::numeric_limits<double>::min() && std::fabs(x) <= kLargest);
        return x;
    }
    // A part of a scaled number; a zero stays a zero.
    double partOf(const ScaledReal& x) { return x.mantissa == 0 ? 0.0 : noted(x.toDouble()); }
    // A product of parts, either of which may be zero.
    double product(double a, double b) { return a == 0 || b == 0 ? a * b : noted(a * b); }

private:
    static constexpr double kLargest = std::numeric_limits<double>::max();
    bool left = false;
};

struct DoubleSteps : DoubleRange {
    using Value = double;

    double entry(const ElementPtr& x, int64_t shift) { return partOf(ScaledSteps<ScaledReal>::entry(x, shift)); }
    // Only values other than zero meet these steps.
    double lessProduct(double a, double b, double c) { return a - noted(b * c); }
    double quotient(double a, double b) { return noted(a / b); }
};

// The textbook product and quotient of ScaledComplex, step by step.
struct DoubleComplexSteps : DoubleRange {
    using Value = support::ComplexValue;

    Value entry(const ElementPtr& x, int64_t shift)
    {
        const ScaledComplex z = ScaledSteps<ScaledComplex>::entry(x, shift);
        return {partOf(z.real), partOf(z.imaginary)};
    }
    Value lessProduct(const Value& a, const Value& b, const Value& c)
    {
        const double imIm = product(b.imaginary, c.imaginary);
        const double imRe = product(b.imaginary, c.real);
        const Value bc{product(b.real, c.real) - imIm, product(b.real, c.imaginary) + imRe};
        return {a.real - bc.real, a.imaginary - bc.imaginary};
    }
    Value quotient(const Value& a, const Value& b)
    {
        const double s = product(b.real, b.real) + product(b.imaginary, b.imaginary);
        const double real = product(a.real, b.real) + product(a.imaginary, b.imaginary);
        const double imaginary = product(a.imaginary, b.real) - product(a.real, b.imaginary);
        return {real == 0 ? real / s : noted(real / s), imaginary == 0 ? imaginary / s : noted(imaginary / s)};
    }
};

template <typename Number>
using Grid = std::vector<std::vector<Number>>;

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

// The matched matrix B = R P A C: the operand's rows permuted so that the
// matching lies on the diagonal (row i being the operand's row
// operandRow[i]), row i and column j scaled by 2^rowShifts[i] and
// 2^columnShifts[j], so that every matched entry is about 1 and no entry
// larger.
struct MatchedScaling {
    std::vector<size_t> operandRow;
    std::vector<int64_t> rowShifts;
    std::vector<int64_t> columnShifts;
    bool odd = false;  // the permutation's sign

    static std::optional<MatchedScaling> of(const Magnitudes& magnitudes)
    {
        const std::optional<Matching> matching = Matching::of(magnitudes);
        if (!matching) return std::nullopt;
        MatchedScaling scaling;
        scaling.operandRow = matching->rowOfColumn;
        scaling.odd = isOddPermutation(scaling.operandRow);
        for (const size_t row : scaling.operandRow) scaling.rowShifts.push_back(matching->rowPotentials[row]);
        scaling.columnShifts = matching->columnPotentials;
        return scaling;
    }

    int64_t determinantExponent() const
    {
        int64_t sum = 0;
        for (const int64_t e : rowShifts) sum += e;
        for (const int64_t e : columnShifts) sum += e;
        return -sum;
    }

    // The rows of B as the steps' values.
    template <typename Steps>
    Grid<typename Steps::Value> rowsOf(Steps& steps, const Matrix& matrix, const Magnitudes& magnitudes) const
    {
        using Number = typename Steps::Value;
        const size_t n = operandRow.size();
        Grid<Number> rows(n);
        for (size_t i = 0; i < n; ++i) {
            const Matrix::Row& row = matrix.getRow(operandRow[i]);
            rows[i].reserve(n);
            for (size_t j = 0; j < n; ++j)
                rows[i].push_back(
                    magnitudes[operandRow[i]][j] == 0 ? Number{} : steps.entry(row[j], rowShifts[i] + columnShifts[j]));
        }
        return rows;
    }
};

// Threshold partial pivoting: row k keeps its entry in column k unless
// another candidate below is more than four times as large, in which case the
// largest takes its place. Gives whether rows were exchanged, or nothing where
// the column holds only zeros from row k down.
template <typename Number, typename Exchange>
std::optional<bool> thresholdPivot(const Grid<Number>& w, size_t k, Exchange&& exchange)
{
    using Magnitude = decltype(magnitude(w[k][k]));
    std::optional<size_t> largest;
    Magnitude largestMagnitude{};
    for (size_t l = k + 1; l < w.size(); ++l) {
        if (isZero(w[l][k])) continue;
        const Magnitude m = magnitude(w[l][k]);
        if (!largest || isLarger(m, largestMagnitude)) {
            largest = l;
            largestMagnitude = m;
        }
    }
    if (!isZero(w[k][k])) {
        if (!largest || !isLarger(largestMagnitude, threshold(magnitude(w[k][k])))) return false;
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

// The folds' running product that takes pivots of this kind, scaled.
template <typename Scaled>
using ScaledPivotRun =
    support::ScaledFold<std::conditional_t<std::is_same_v<Scaled, ScaledComplex>, support::PlainComplex, PlainNumber>>;

// The pivots of B left on the diagonal of w by elimination, and whether the
// row exchanges are odd; nothing where B is singular.
template <typename Steps, typename Number>
std::optional<bool> eliminateBelowDiagonal(Steps& steps, Grid<Number>& w)
{
    bool odd = false;
    const size_t n = w.size();
    for (size_t k = 0; k < n; ++k) {
        const std::optional<bool> exchanged = thresholdPivot(w, k, [&](size_t l) { std::swap(w[k], w[l]); });
        if (!exchanged) return std::nullopt;
        odd = odd != *exchanged;
        const std::vector<size_t> columns = nonzeroColumns(w[k], k + 1);
        for (size_t q = k + 1; q < n; ++q) {
            if (isZero(w[q][k])) continue;
            const Number factor = steps.quotient(w[q][k], w[k][k]);
            for (const size_t c : columns) w[q][c] = steps.lessProduct(w[q][c], w[k][c], factor);
        }
    }
    return odd;
}

// The determinant of the operand as a scaled number: the product of the
// pivots, the sign and a power of two, no partial product leaving the range
// on the way; zero where B is singular.
template <typename Steps, typename Number>
auto determinantOf(Steps& steps, Grid<Number> w, const MatchedScaling& scaling)
{
    using Scaled = std::remove_cvref_t<decltype(scaledOf(Number{}))>;
    const std::optional<bool> odd = eliminateBelowDiagonal(steps, w);
    if (!odd) return Scaled{};
    ScaledPivotRun<Scaled> run(support::Accumulation::product, scaledOf(w[0][0]));
    for (size_t k = 1; k < w.size(); ++k) run.take(scaledOf(w[k][k]));
    const Scaled product = run.result().unbounded;
    return timesPowerOfTwo(*odd != scaling.odd ? negated(product) : product, scaling.determinantExponent());
}

// B^-1 by Gauss-Jordan elimination of B beside the identity, and which of its
// entries ever took a value (one that never did is an exact zero); nothing
// where B is singular.
template <typename Number>
struct Inverse {
    Grid<Number> values;
    std::vector<std::vector<bool>> touched;
};

template <typename Steps, typename Number>
std::optional<Inverse<Number>> inverseOf(Steps& steps, Grid<Number> w)
{
    const size_t n = w.size();
    Inverse<Number> inverse{Grid<Number>(n, std::vector<Number>(n)),
                            std::vector<std::vector<bool>>(n, std::vector<bool>(n, false))};
    Grid<Number>& r = inverse.values;
    for (size_t i = 0; i < n; ++i) {
        r[i][i] = one(static_cast<Number*>(nullptr));
        inverse.touched[i][i] = true;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto exchange = [&](size_t l) {
            std::swap(w[i], w[l]);
            std::swap(r[i], r[l]);
            std::swap(inverse.touched[i], inverse.touched[l]);
        };
        if (!thresholdPivot(w, i, exchange)) return std::nullopt;
        const Number pivot = w[i][i];
        const std::vector<size_t> columns = nonzeroColumns(w[i], i + 1);
        const std::vector<size_t> inverseColumns = nonzeroColumns(r[i], 0);
        for (size_t q = 0; q < n; ++q) {
            if (q == i || isZero(w[q][i])) continue;
            const Number factor = steps.quotient(w[q][i], pivot);
            w[q][i] = Number{};
            for (const size_t c : columns) w[q][c] = steps.lessProduct(w[q][c], w[i][c], factor);
            for (const size_t c : inverseColumns) {
                r[q][c] = steps.lessProduct(r[q][c], r[i][c], factor);
                inverse.touched[q][c] = true;
            }
        }
        for (const size_t c : columns) w[i][c] = steps.quotient(w[i][c], pivot);
        for (const size_t c : inverseColumns) r[i][c] = steps.quotient(r[i][c], pivot);
    }
    return inverse;
}

// A^-1 = C B^-1 R P: entry (i, operandRow[k]) of the operand's inverse is
// entry (i, k) of B^-1 times 2^(columnShifts[i] + rowShifts[k]).
template <typename Number>
ElementPtr operandInverse(GeneralProcessor& processor, const Inverse<Number>& inverse, const MatchedScaling& scaling)
{
    const size_t n = scaling.operandRow.size();
    std::vector<size_t> matchedRow(n);
    for (size_t k = 0; k < n; ++k) matchedRow[scaling.operandRow[k]] = k;
    return support::buildMatrix(n, n, [&](uint64_t i, uint64_t j) {
        const size_t k = matchedRow[j];
        if (!inverse.touched[i][k]) return support::makeInteger(0);
        return elementOf(
            processor, timesPowerOfTwo(scaledOf(inverse.values[i][k]), scaling.columnShifts[i] + scaling.rowShifts[k]));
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

bool isFinite(double x) { return std::isfinite(x); }
bool isFinite(const support::ComplexValue& z) { return std::isfinite(z.real) && std::isfinite(z.imaginary); }
bool isFinite(const ScaledReal& x) { return std::isfinite(x.mantissa); }
bool isFinite(const ScaledComplex& z) { return isFinite(z.real) && isFinite(z.imaginary); }

template <typename Number>
bool holdsFiniteValues(const Grid<Number>& values)
{
    for (const std::vector<Number>& row : values)
        for (const Number& x : row)
            if (!isFinite(x)) return false;
    return true;
}

template <typename Steps>
constexpr bool onDoubles = std::is_base_of_v<DoubleRange, std::remove_reference_t<Steps>>;

// Runs the wide road: on doubles first, whose result stands where every value
// kept the normal range (then it is the scaled numbers' own), else on scaled
// numbers. finish(steps, rows of B, scaling) gives the result of a road, or
// nothing where the doubles' result does not stand. A matrix with no nonzero
// diagonal gives singular().
template <typename OnDoubles, typename OnScaled, typename Finish, typename Singular>
ElementPtr onWideRoad(const Matrix& matrix, Finish&& finish, Singular&& singular)
{
    const Magnitudes magnitudes = magnitudesOf(matrix);
    const std::optional<MatchedScaling> scaling = MatchedScaling::of(magnitudes);
    if (!scaling) return singular();
    OnDoubles doubles;
    auto rows = scaling->rowsOf(doubles, matrix, magnitudes);
    if (!doubles.isLeft()) {
        if (std::optional<ElementPtr> result = finish(doubles, std::move(rows), *scaling)) return *result;
    }
    OnScaled scaled;
    return *finish(scaled, scaling->rowsOf(scaled, matrix, magnitudes), *scaling);
}

template <typename Finish, typename Singular>
ElementPtr onWideRoad(const Matrix& matrix, Finish&& finish, Singular&& singular)
{
    if (holdsComplex(matrix))
        return onWideRoad<DoubleComplexSteps, ScaledSteps<ScaledComplex>>(matrix, finish, singular);
    return onWideRoad<DoubleSteps, ScaledSteps<ScaledReal>>(matrix, finish, singular);
}

}  // namespace

ElementPtr wideDeterminant(GeneralProcessor& processor, const Matrix& matrix)
{
    const auto finish = [&](auto& steps, auto rows, const MatchedScaling& scaling) -> std::optional<ElementPtr> {
        const auto det = determinantOf(steps, std::move(rows), scaling);
        if constexpr (onDoubles<decltype(steps)>) {
            if (steps.isLeft() || !isFinite(det)) return std::nullopt;
        }
        return elementOf(processor, det);
    };
    return onWideRoad(matrix, finish, [] { return support::makeInteger(0); });
}

ElementPtr wideInverse(GeneralProcessor& processor, const Matrix& matrix, const char* context)
{
    const auto singular = [&]() -> ElementPtr {
        if (matrix.getRowCount() <= 3) throw BadArgument("DET_ZERO", context);
        throw InvalidValue("DET_ZERO", context);
    };
    const auto finish = [&](auto& steps, auto rows, const MatchedScaling& scaling) -> std::optional<ElementPtr> {
        const auto inverse = inverseOf(steps, std::move(rows));
        if constexpr (onDoubles<decltype(steps)>) {
            if (steps.isLeft() || (inverse && !holdsFiniteValues(inverse->values))) return std::nullopt;
        }
        if (!inverse) return singular();
        return operandInverse(processor, *inverse, scaling);
    };
    return onWideRoad(matrix, finish, singular);
}

}  // namespace engine::kernels
