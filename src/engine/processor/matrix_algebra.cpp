#include <optional>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/matrix_kernels.h"
#include "engine/processor/plain_number.h"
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

template <typename Arithmetic>
kernels::Rows<typename Arithmetic::Value> plainRowsOf(Arithmetic& arithmetic, const Matrix& matrix)
{
    return kernels::plainRows(arithmetic, matrix.getRowCount(), matrix.getColumnCount(), [&matrix](uint64_t i) {
        return [&row = matrix.getRow(i)](uint64_t j) -> const ElementPtr& { return row[static_cast<size_t>(j)]; };
    });
}

bool isIntegerZero(const PlainNumber& x) { return x.isIntegerZero(); }
bool isIntegerZero(int64_t x) { return x == 0; }

// Each row of values is freed as soon as its elements are made, so that the
// result is built mostly in memory the heap has already touched.
template <typename Value>
ElementPtr matrixOf(GeneralProcessor& processor, kernels::Rows<Value> values)
{
    const ElementPtr zero = support::makeInteger(0);
    std::vector<Matrix::Row> rows;
    rows.reserve(values.size());
    for (std::vector<Value>& valueRow : values) {
        Matrix::Row& row = rows.emplace_back();
        row.reserve(valueRow.size());
        for (const Value& x : valueRow) {
            if (isIntegerZero(x))
                row.push_back(zero);
            else
                row.push_back(elementOf(processor, x));
        }
        std::vector<Value>().swap(valueRow);
    }
    return makeElement<Matrix>(std::move(rows));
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

std::optional<ElementPtr> kernels::determinantOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix)
{
    return onIntegersOrPlainNumbers(
        processor,
        [&](auto& arithmetic) { return eliminationDeterminant(arithmetic, plainRowsOf(arithmetic, matrix)); },
        [&](const auto& value) { return elementOf(processor, value); });
}

ElementPtr kernels::determinantOnElements(GeneralProcessor& processor, const Matrix& matrix)
{
    ElementArithmetic arithmetic(processor);
    return eliminationDeterminant(arithmetic, rowsOf(matrix));
}

std::optional<ElementPtr> kernels::inverseOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                         const char* context)
{
    return onIntegersOrPlainNumbers(
        processor,
        [&](auto& arithmetic) { return gaussJordanInverse(arithmetic, plainRowsOf(arithmetic, matrix), context); },
        [&](auto values) { return matrixOf(processor, std::move(values)); });
}

ElementPtr kernels::inverseOnElements(GeneralProcessor& processor, const Matrix& matrix, const char* context)
{
    ElementArithmetic arithmetic(processor);
    return makeElement<Matrix>(gaussJordanInverse(arithmetic, rowsOf(matrix), context));
}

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
            std::optional<Ptr> plain = kernels::determinantOnPlainNumbers(*this, matrix);
            Ptr result = plain ? std::move(*plain) : kernels::determinantOnElements(*this, matrix);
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
        return makeElement<Matrix>(Rows{{inv(a(0, 0))}});
    }
    if (n >= 4)
        return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
            std::optional<Ptr> plain = kernels::inverseOnPlainNumbers(*this, matrix, context);
            return plain ? std::move(*plain) : kernels::inverseOnElements(*this, matrix, context);
        });

    // Orders 2 and 3: the determinant is formed before the trap is set.
    const Ptr det = determinant(x);
    if (isZero(det)) throw BadArgument("DET_ZERO", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        if (n == 2) {
            const Ptr r00 = div(a(1, 1), det);
            const Ptr r01 = div(neg(a(0, 1)), det);
            const Ptr r10 = div(neg(a(1, 0)), det);
            const Ptr r11 = div(a(0, 0), det);
            return Ptr(makeElement<Matrix>(Rows{{r00, r01}, {r10, r11}}));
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
