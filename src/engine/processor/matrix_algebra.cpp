#include <optional>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Rows = std::vector<Matrix::Row>;

// A tuple of the other orientation or the transposed matrix, each element
// passed through map.
template <typename Map>
ElementPtr transposeWith(const char* context, const ElementPtr& x, Map&& map)
{
    support::requireOperands(context, x);
    if (x->isType(ElementType::ETuple)) {
        const auto& tuple = as<ETuple>(x);
        const int32_t orientation = tuple.getOrientation();
        if (orientation != 0 && orientation != 1) throw TechnicalError("Unknown tuple type", context);
        return support::buildTuple(tuple.getSize(), 1 - orientation,
                                   [&](uint64_t i) { return map(tuple.getElement(i)); });
    }
    if (x->isType(ElementType::Matrix)) {
        const auto& matrix = as<Matrix>(x);
        return support::buildMatrix(matrix.getColumnCount(), matrix.getRowCount(),
                                    [&](uint64_t j, uint64_t i) { return map(matrix.getElement(i, j)); });
    }
    support::rejectType(context);
}

const Matrix& requireSquareMatrix(const char* context, const ElementPtr& x)
{
    if (!x->isType(ElementType::Matrix)) support::rejectType(context);
    const auto& matrix = as<Matrix>(x);
    if (!matrix.isSquare()) throw BadArgument("BAD_MSIZ", context);
    return matrix;
}

// The rows of a matrix in memory; the order fits size_t.
size_t orderOf(const Matrix& matrix) { return static_cast<size_t>(matrix.getRowCount()); }

Rows rowsOf(const Matrix& matrix)
{
    Rows rows;
    for (size_t i = 0; i < orderOf(matrix); ++i) rows.push_back(matrix.getRow(i));
    return rows;
}

// Makes w[k][k] a pivot that is not zero. A zero entry there is exchanged with
// every later row whose entry in column k is not zero, one after the other, and
// the same rows of the companion (when given) with it. Gives the number of
// exchanges, or nothing when column k holds only zeros from row k down.
std::optional<size_t> exchangeForPivot(GeneralProcessor& processor, Rows& w, Rows* companion, size_t k)
{
    if (!processor.isZero(w[k][k])) return 0;
    size_t exchanges = 0;
    for (size_t l = k + 1; l < w.size(); ++l) {
        if (processor.isZero(w[l][k])) continue;
        std::swap(w[l], w[k]);
        if (companion) std::swap((*companion)[l], (*companion)[k]);
        ++exchanges;
    }
    if (exchanges == 0) return std::nullopt;
    return exchanges;
}

// The determinant of order 4 and more by elimination without magnitude
// pivoting; a column without a pivot ends it with a zero on the diagonal.
ElementPtr eliminationDeterminant(GeneralProcessor& processor, const Matrix& matrix)
{
    Rows w = rowsOf(matrix);
    const size_t n = w.size();
    ElementPtr sign = support::makeInteger(1);
    for (size_t k = 0; k < n; ++k) {
        const auto exchanges = exchangeForPivot(processor, w, nullptr, k);
        if (!exchanges) break;
        for (size_t e = 0; e < *exchanges; ++e) sign = processor.neg(sign);
        for (size_t q = k + 1; q < n; ++q) {
            const ElementPtr factor = processor.div(w[q][k], w[k][k]);
            for (size_t c = 0; c < n; ++c) w[q][c] = processor.sub(w[q][c], processor.mul(w[k][c], factor));
        }
    }
    ElementPtr product = sign;
    for (size_t i = 0; i < n; ++i) product = processor.mul(product, w[i][i]);
    return product;
}

// Gauss-Jordan elimination of order 4 and more: the rows of w become the
// identity while the same steps turn the identity into the inverse.
ElementPtr gaussJordanInverse(GeneralProcessor& processor, const Matrix& matrix, const char* context)
{
    Rows w = rowsOf(matrix);
    const size_t n = w.size();
    Rows r(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < n; ++c) r[i].push_back(support::makeInteger(i == c ? 1 : 0));
    for (size_t i = 0; i < n; ++i) {
        if (!exchangeForPivot(processor, w, &r, i)) throw InvalidValue("DET_ZERO", context);
        const ElementPtr pivot = w[i][i];
        for (size_t c = 0; c < n; ++c) {
            w[i][c] = processor.div(w[i][c], pivot);
            r[i][c] = processor.div(r[i][c], pivot);
        }
        for (size_t q = 0; q < n; ++q) {
            if (q == i) continue;
            const ElementPtr factor = w[q][i];
            for (size_t c = 0; c < n; ++c) {
                w[q][c] = processor.sub(w[q][c], processor.mul(w[i][c], factor));
                r[q][c] = processor.sub(r[q][c], processor.mul(r[i][c], factor));
            }
        }
    }
    return std::make_shared<Matrix>(r);
}

struct Position {
    uint64_t row;
    uint64_t column;
};

// Element (i, j) of the inverse of a 3×3 matrix is (second product − first
// product) / det; each product is named by the positions of its factors.
struct CofactorProducts {
    Position firstLeft, firstRight, secondLeft, secondRight;
};

constexpr CofactorProducts inverseOfOrderThree[3][3] = {
    {{{1, 2}, {2, 1}, {1, 1}, {2, 2}}, {{2, 2}, {0, 1}, {2, 1}, {0, 2}}, {{0, 2}, {1, 1}, {0, 1}, {1, 2}}},
    {{{1, 0}, {2, 2}, {2, 0}, {1, 2}}, {{2, 0}, {0, 2}, {0, 0}, {2, 2}}, {{0, 0}, {1, 2}, {1, 0}, {0, 2}}},
    {{{2, 0}, {1, 1}, {1, 0}, {2, 1}}, {{0, 0}, {2, 1}, {2, 0}, {0, 1}}, {{1, 0}, {0, 1}, {0, 0}, {1, 1}}},
};

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::transpose(const Ptr& x)
{
    return transposeWith(PROCESSOR_CONTEXT(transpose), x, [](const Ptr& element) { return element; });
}

GeneralProcessor::Ptr GeneralProcessor::hermitianTranspose(const Ptr& x)
{
    return transposeWith(PROCESSOR_CONTEXT(hermitianTranspose), x,
                         [this](const Ptr& element) { return conj(element); });
}

GeneralProcessor::Ptr GeneralProcessor::trace(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trace);
    support::requireOperands(context, x);
    const Matrix& matrix = requireSquareMatrix(context, x);
    Ptr sum = support::makeInteger(0);
    for (uint64_t i = 0; i < matrix.getRowCount(); ++i) sum = add(sum, matrix.getElement(i, i));
    return sum;
}

GeneralProcessor::Ptr GeneralProcessor::determinant(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(determinant);
    support::requireOperands(context, x);
    const Matrix& matrix = requireSquareMatrix(context, x);
    const auto a = [&matrix](uint64_t i, uint64_t j) { return matrix.getElement(i, j); };
    switch (matrix.getRowCount()) {
        case 1: return a(0, 0);
        case 2: {
            const Ptr cross = mul(a(0, 1), a(1, 0));
            const Ptr diagonal = mul(a(0, 0), a(1, 1));
            return sub(diagonal, cross);
        }
        case 3: {
            // Rule of Sarrus: each term is an element of row 0 times the product of
            // two elements of the lower rows, that product formed first.
            const auto term = [&](uint64_t column, Position lower1, Position lower2) {
                const Ptr lower = mul(a(lower1.row, lower1.column), a(lower2.row, lower2.column));
                return mul(a(0, column), lower);
            };
            Ptr result = term(0, {1, 1}, {2, 2});
            result = add(result, term(1, {1, 2}, {2, 0}));
            result = add(result, term(2, {1, 0}, {2, 1}));
            result = sub(result, term(0, {1, 2}, {2, 1}));
            result = sub(result, term(1, {1, 0}, {2, 2}));
            return sub(result, term(2, {1, 1}, {2, 0}));
        }
        default: {
            Ptr result = eliminationDeterminant(*this, matrix);
            if (hasFlag(FLT_OF)) throw InvalidValue("TOO_LRGE", context);
            return result;
        }
    }
}

GeneralProcessor::Ptr GeneralProcessor::invMatrix(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(invMatrix);
    const Matrix& matrix = requireSquareMatrix(context, x);
    const auto a = [&matrix](uint64_t i, uint64_t j) { return matrix.getElement(i, j); };
    const uint64_t n = matrix.getRowCount();
    if (n == 1) {
        if (isZero(a(0, 0))) throw BadArgument("DET_ZERO", context);
        return std::make_shared<Matrix>(Rows{{inv(a(0, 0))}});
    }
    if (n >= 4)
        return support::underOverflowTrap<InvalidValue>(*this, context,
                                                        [&] { return gaussJordanInverse(*this, matrix, context); });

    // Orders 2 and 3: the determinant is formed before the trap is set.
    const Ptr det = determinant(x);
    if (isZero(det)) throw BadArgument("DET_ZERO", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        if (n == 2) {
            const Ptr r00 = div(a(1, 1), det);
            const Ptr r01 = div(neg(a(0, 1)), det);
            const Ptr r10 = div(neg(a(1, 0)), det);
            const Ptr r11 = div(a(0, 0), det);
            return Ptr(std::make_shared<Matrix>(Rows{{r00, r01}, {r10, r11}}));
        }
        return support::buildMatrix(3, 3, [&](uint64_t i, uint64_t j) {
            const CofactorProducts& p = inverseOfOrderThree[i][j];
            const Ptr first = mul(a(p.firstLeft.row, p.firstLeft.column), a(p.firstRight.row, p.firstRight.column));
            const Ptr second =
                mul(a(p.secondLeft.row, p.secondLeft.column), a(p.secondRight.row, p.secondRight.column));
            return div(sub(second, first), det);
        });
    });
}

}  // namespace engine
