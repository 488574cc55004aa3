#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/matrix_kernels.h"
#include "engine/processor/matrix_wide_road.h"
#include "engine/processor/plain_number.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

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

template <typename Arithmetic, typename Visit = kernels::IgnoreValue>
kernels::Rows<typename Arithmetic::Value> plainRowsOf(Arithmetic& arithmetic, const Matrix& matrix, Visit&& visit = {})
{
    return kernels::plainRows(
        arithmetic, matrix.getRowCount(), matrix.getColumnCount(),
        [&matrix](uint64_t i) {
            return [&row = matrix.getRow(i)](uint64_t j) -> const ElementPtr& { return row[static_cast<size_t>(j)]; };
        },
        visit);
}

bool isIntegerZero(const PlainNumber& x) { return x.isIntegerZero(); }
bool isIntegerZero(const support::PlainComplex& x) { return kernels::PlainComplexArithmetic::isIntegerZero(x); }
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

// The kernel's rows of entries moved into the rows of a matrix, each freed as
// soon as it is moved.
ElementPtr matrixOfEntries(kernels::Rows<ElementPtr> entries)
{
    std::vector<Matrix::Row> rows;
    rows.reserve(entries.size());
    for (std::vector<ElementPtr>& entryRow : entries) {
        rows.emplace_back(std::make_move_iterator(entryRow.begin()), std::make_move_iterator(entryRow.end()));
        std::vector<ElementPtr>().swap(entryRow);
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

// The determinant of order 2 or 3 by its formula, entry (i, j) read as a(i, j).
template <typename Entry>
ElementPtr smallDeterminant(GeneralProcessor& p, size_t n, Entry&& a)
{
    if (n == 2) {
        const ElementPtr cross = p.mul(a(0, 1), a(1, 0));
        const ElementPtr diagonal = p.mul(a(0, 0), a(1, 1));
        return p.sub(diagonal, cross);
    }
    // Rule of Sarrus: each term is an element of row 0 times the product of two
    // elements of the lower rows, that product formed first.
    const auto term = [&](size_t column, Position lower1, Position lower2) {
        const ElementPtr lower = p.mul(a(lower1.row, lower1.column), a(lower2.row, lower2.column));
        return p.mul(a(0, column), lower);
    };
    ElementPtr result = term(0, {1, 1}, {2, 2});
    result = p.add(result, term(1, {1, 2}, {2, 0}));
    result = p.add(result, term(2, {1, 0}, {2, 1}));
    result = p.sub(result, term(0, {1, 2}, {2, 1}));
    result = p.sub(result, term(1, {1, 0}, {2, 2}));
    return p.sub(result, term(2, {1, 1}, {2, 0}));
}

// The inverse of order 2 or 3 from the determinant det, not zero;
// finish(i, j, r) gives entry (i, j) of the result from its value r.
template <typename Entry, typename Finish>
ElementPtr smallInverse(GeneralProcessor& p, size_t n, Entry&& a, const ElementPtr& det, Finish&& finish)
{
    if (n == 2) {
        const ElementPtr r00 = finish(0, 0, p.div(a(1, 1), det));
        const ElementPtr r01 = finish(0, 1, p.div(p.neg(a(0, 1)), det));
        const ElementPtr r10 = finish(1, 0, p.div(p.neg(a(1, 0)), det));
        const ElementPtr r11 = finish(1, 1, p.div(a(0, 0), det));
        return makeElement<Matrix>(Rows{{r00, r01}, {r10, r11}});
    }
    return support::buildMatrix(3, 3, [&](uint64_t i, uint64_t j) {
        const CofactorProducts& c = inverseOfOrderThree[i][j];
        const ElementPtr first =
            p.mul(a(c.firstLeft.row, c.firstLeft.column), a(c.firstRight.row, c.firstRight.column));
        const ElementPtr second =
            p.mul(a(c.secondLeft.row, c.secondLeft.column), a(c.secondRight.row, c.secondRight.column));
        return finish(static_cast<size_t>(i), static_cast<size_t>(j), p.div(p.sub(second, first), det));
    });
}

// Entry (i, j) of a matrix, or of its rows as a kernel holds them.
auto entriesOf(const Matrix& matrix)
{
    return [&matrix](uint64_t i, uint64_t j) -> const ElementPtr& { return matrix.getRow(i)[static_cast<size_t>(j)]; };
}

auto entriesOf(const kernels::Rows<ElementPtr>& rows)
{
    return [&rows](uint64_t i, uint64_t j) -> const ElementPtr& {
        return rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
    };
}

// The eliminations divide by a pivot before they multiply, so their products
// gather no more entries than those of order 3.
constexpr uint64_t kEliminationReach = 3;

bool isFloatingData(const PlainNumber& x) { return x.isFloating(); }
bool isFloatingData(const ElementPtr& x) { return support::hasFloatingPart(x); }
bool isFloatingData(const support::PlainComplex& x) { return kernels::PlainComplexArithmetic::hasFloatingPart(x); }

// The rows an elimination starts from: the operand's or, where the road
// scales the matrix, those of the scaled matrix; and how the elimination
// chooses its pivots.
template <typename Arithmetic>
auto startingRows(Arithmetic& arithmetic, const Matrix& matrix, const kernels::MatrixRoad& road)
{
    using Value = typename Arithmetic::Value;
    bool floatingData = false;
    kernels::Rows<Value> rows =
        plainRowsOf(arithmetic, matrix, [&](const Value& x) { floatingData = floatingData || isFloatingData(x); });
    // Rows after an entry the arithmetic does not carry stay empty: nothing
    // more to weigh or scale, the elimination stops at once.
    if (arithmetic.hasGivenUp()) return std::pair{std::move(rows), kernels::Pivoting()};
    kernels::Pivoting pivoting = kernels::Pivoting::of(arithmetic, rows, floatingData, road.equilibration);
    if (road.scaling) {
        rows = kernels::scaledRows(arithmetic, matrix, *road.scaling);
        pivoting.followScaling(*road.scaling);
    }
    return std::pair{std::move(rows), std::move(pivoting)};
}

// Bare integers are exact and lie within every band: they start from the
// operand's rows, with the exchange rule.
template <typename Arithmetic>
constexpr bool onBareIntegers = std::is_same_v<typename Arithmetic::Value, int64_t>;

// The values and the element of the determinant and the inverse by
// elimination, for any arithmetic.
auto determinantValue(const Matrix& matrix, const kernels::MatrixRoad& road)
{
    return [&matrix, &road](auto& arithmetic) {
        if constexpr (onBareIntegers<std::remove_reference_t<decltype(arithmetic)>>) {
            return kernels::eliminationDeterminant(arithmetic, plainRowsOf(arithmetic, matrix), kernels::Pivoting());
        } else {
            auto [rows, pivoting] = startingRows(arithmetic, matrix, road);
            return kernels::eliminationDeterminant(arithmetic, std::move(rows), std::move(pivoting),
                                                   road.scaling ? road.scaling->determinantExponent() : 0);
        }
    };
}

auto determinantElement(GeneralProcessor& processor)
{
    return [&processor](const auto& value) { return elementOf(processor, value); };
}

auto inverseValues(const Matrix& matrix, const char* context, const kernels::MatrixRoad& road)
{
    return [&matrix, context, &road](auto& arithmetic) {
        if constexpr (onBareIntegers<std::remove_reference_t<decltype(arithmetic)>>) {
            return kernels::gaussJordanInverse(arithmetic, plainRowsOf(arithmetic, matrix), kernels::Pivoting(),
                                               context);
        } else {
            auto [rows, pivoting] = startingRows(arithmetic, matrix, road);
            auto inverse = kernels::gaussJordanInverse(arithmetic, std::move(rows), std::move(pivoting), context);
            if (const std::optional<kernels::MatrixScaling>& scaling = road.scaling) {
                for (size_t i = 0; i < inverse.size(); ++i)
                    for (size_t j = 0; j < inverse[i].size(); ++j)
                        inverse[i][j] = arithmetic.timesPowerOfTwo(inverse[i][j], scaling->inverseExponent(i, j));
            }
            return inverse;
        }
    };
}

auto inverseElement(GeneralProcessor& processor)
{
    return [&processor](auto values) { return matrixOf(processor, std::move(values)); };
}

}  // namespace

namespace {

// The road the caller chose, or the one of the operand's entries.
template <typename Run>
auto onRoad(const Matrix& matrix, const kernels::MatrixRoad* road, Run&& run)
{
    if (road) return run(*road);
    return run(kernels::MatrixRoad::of(matrix, kEliminationReach));
}

// The plain arithmetic of a road: plain complex pairs for a matrix with a
// Complex entry, else bare integers and then plain numbers.
template <typename Compute, typename Convert>
std::optional<ElementPtr> onPlainRoad(GeneralProcessor& processor, const kernels::MatrixRoad& road, Compute&& compute,
                                      Convert&& convert)
{
    if (road.complexEntries)
        return kernels::onPlainNumbers<kernels::PlainComplexArithmetic>(processor, compute, convert);
    return kernels::onIntegersOrPlainNumbers(processor, compute, convert);
}

}  // namespace

std::optional<ElementPtr> kernels::determinantOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                             const MatrixRoad* road)
{
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        return onPlainRoad(processor, chosen, determinantValue(matrix, chosen), determinantElement(processor));
    });
}

ElementPtr kernels::determinantOnElements(GeneralProcessor& processor, const Matrix& matrix, const MatrixRoad* road)
{
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        ElementArithmetic arithmetic(processor);
        return determinantValue(matrix, chosen)(arithmetic);
    });
}

std::optional<ElementPtr> kernels::inverseOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                         const char* context, const MatrixRoad* road)
{
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        return onPlainRoad(processor, chosen, inverseValues(matrix, context, chosen), inverseElement(processor));
    });
}

ElementPtr kernels::inverseOnElements(GeneralProcessor& processor, const Matrix& matrix, const char* context,
                                      const MatrixRoad* road)
{
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        ElementArithmetic arithmetic(processor);
        return matrixOfEntries(inverseValues(matrix, context, chosen)(arithmetic));
    });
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
    const uint64_t n = matrix.getRowCount();
    if (n == 1) return matrix.getElement(0, 0);
    const kernels::MatrixRoad road = kernels::MatrixRoad::of(matrix, std::min(n, kEliminationReach));
    if (n >= 4) {
        Ptr result;
        if (road.wide) {
            result = kernels::wideDeterminant(*this, matrix);
        } else {
            std::optional<Ptr> plain = kernels::determinantOnPlainNumbers(*this, matrix, &road);
            result = plain ? std::move(*plain) : kernels::determinantOnElements(*this, matrix, &road);
        }
        if (hasFlag(FLT_OF)) throw InvalidValue("TOO_LRGE", context);
        return result;
    }
    if (road.wide) return kernels::wideDeterminant(*this, matrix);
    const size_t order = static_cast<size_t>(n);
    if (!road.scaling) return smallDeterminant(*this, order, entriesOf(matrix));
    kernels::ElementArithmetic elements(*this);
    const kernels::Rows<Ptr> scaled = kernels::scaledRows(elements, matrix, *road.scaling);
    return elements.timesPowerOfTwo(smallDeterminant(*this, order, entriesOf(scaled)),
                                    road.scaling->determinantExponent());
}

GeneralProcessor::Ptr GeneralProcessor::invMatrix(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(invMatrix);
    const Matrix& matrix = requireSquareMatrix(context, x);
    const uint64_t n = matrix.getRowCount();
    if (n == 1) {
        const Ptr& a00 = matrix.getRow(0)[0];
        if (isZero(a00)) throw BadArgument("DET_ZERO", context);
        return makeElement<Matrix>(Rows{{inv(a00)}});
    }
    const kernels::MatrixRoad road = kernels::MatrixRoad::of(matrix, std::min(n, kEliminationReach));
    if (road.wide)
        return support::underOverflowTrap<InvalidValue>(*this, context,
                                                        [&] { return kernels::wideInverse(*this, matrix, context); });
    if (n >= 4)
        return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
            std::optional<Ptr> plain = kernels::inverseOnPlainNumbers(*this, matrix, context, &road);
            return plain ? std::move(*plain) : kernels::inverseOnElements(*this, matrix, context, &road);
        });

    // Orders 2 and 3: the determinant is formed before the trap is set, both of
    // the scaled matrix where its entries need it.
    const size_t order = static_cast<size_t>(n);
    const auto invert = [&](const auto& a, const auto& finish) {
        const Ptr det = smallDeterminant(*this, order, a);
        if (isZero(det)) throw BadArgument("DET_ZERO", context);
        // Every entry over an infinite determinant would be a zero: no inverse.
        if (det->isType(ElementType::EInfinity)) throw InvalidValue("TOO_LRGE", context);
        return support::underOverflowTrap<InvalidValue>(*this, context,
                                                        [&] { return smallInverse(*this, order, a, det, finish); });
    };
    if (!road.scaling) return invert(entriesOf(matrix), [](size_t, size_t, Ptr r) { return r; });
    kernels::ElementArithmetic elements(*this);
    const kernels::Rows<Ptr> scaled = kernels::scaledRows(elements, matrix, *road.scaling);
    return invert(entriesOf(scaled), [&](size_t i, size_t j, const Ptr& r) {
        return elements.timesPowerOfTwo(r, road.scaling->inverseExponent(i, j));
    });
}

}  // namespace engine
