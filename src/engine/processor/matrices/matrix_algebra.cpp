/*
 * Transposes, traces and takes determinants and inverses of matrices for the processor.
 * Determinant and inverse handle order 1 directly and orders 2 and 3 by formulas. Larger orders go
 * by elimination along a road chosen from the entries: the wide road, else a plain arithmetic
 * (plain complex pairs, or bare integers and then plain numbers), and the element arithmetic when
 * the plain one returns nothing. Generic lambdas carry the elimination for whichever arithmetic
 * runs it. startingRows gives them their rows, pivoting and optional scaling, and matrixOf or
 * matrixOfEntries turns the values back into a Matrix.
 */
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/matrix_formulas.h"
#include "engine/processor/matrices/matrix_kernels.h"
#include "engine/processor/matrices/matrix_wide_road.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine {

namespace {

using Rows = std::vector<Matrix::Row>;

// A tuple of the other orientation or the transposed matrix, each element
// passed through map.
template <typename Map>
ElementPtr transposeWith(const char* context, const ElementPtr& x, Map&& map)
{
    // Operands are checked before any type test, so an absent operand is reported ahead of a wrong
    // type.
    support::requireOperands(context, x);
    if (x->isType(ElementType::ETuple)) {
        const auto& tuple = as<ETuple>(x);
        const int32_t orientation = tuple.getOrientation();
        // Only orientations 0 and 1 exist; the result takes 1 - orientation, so 0 becomes 1 and 1
        // becomes 0.
        if (orientation != 0 && orientation != 1) throw TechnicalError("Unknown tuple type", context);
        return support::buildTuple(tuple.getSize(), 1 - orientation,
                                   [&](uint64_t i) { return map(tuple.getElement(i)); });
    }
    if (x->isType(ElementType::Matrix)) {
        const auto& matrix = as<Matrix>(x);
        // The result has the operand's column count as its row count, and its entry at (j, i) is
        // map applied to the operand's entry at (i, j).
        return support::buildMatrix(matrix.getColumnCount(), matrix.getRowCount(),
                                    [&](uint64_t j, uint64_t i) { return map(matrix.getElement(i, j)); });
    }
    // Every element that is neither a tuple nor a matrix is rejected here.
    support::rejectType(context);
}

const Matrix& requireSquareMatrix(const char* context, const ElementPtr& x)
{
    if (!x->isType(ElementType::Matrix)) support::rejectType(context);
    const auto& matrix = as<Matrix>(x);
    // A matrix that is not square fails with BAD_MSIZ rather than as a type error.
    if (!matrix.isSquare()) throw BadArgument("BAD_MSIZ", context);
    return matrix;
}

template <typename Arithmetic, typename Visit = kernels::IgnoreValue>
kernels::Rows<typename Arithmetic::Value> plainRowsOf(Arithmetic& arithmetic, const Matrix& matrix, Visit&& visit = {})
{
    return kernels::plainRows(
        arithmetic, matrix.getRowCount(), matrix.getColumnCount(),
        [&matrix](uint64_t i) {
            // The inner lambda holds a reference to row i and returns references into it, so
            // entries are read in place; it is only valid while the matrix lives.
            return [&row = matrix.getRow(i)](uint64_t j) -> const ElementPtr& { return row[static_cast<size_t>(j)]; };
        },
        visit);
}

// One overload per value type, so matrixOf can spot an exact Integer zero whatever the arithmetic.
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
            // Every Integer-zero value shares the single zero element made above instead of
            // building its own.
            if (isIntegerZero(x))
                row.push_back(zero);
            else
                row.push_back(elementOf(processor, x));
        }
        // Swapping with an empty vector releases the row's storage, which clear would keep.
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
        // Move iterators move the element pointers out of the kernel's row rather than copying
        // them.
        rows.emplace_back(std::make_move_iterator(entryRow.begin()), std::make_move_iterator(entryRow.end()));
        std::vector<ElementPtr>().swap(entryRow);
    }
    return makeElement<Matrix>(std::move(rows));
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
    // Set while the rows are read, if any entry holds a Floating part; it steers the choice of
    // pivoting.
    bool floatingData = false;
    kernels::Rows<Value> rows =
        plainRowsOf(arithmetic, matrix, [&](const Value& x) { floatingData = floatingData || isFloatingData(x); });
    // Rows after an entry the arithmetic does not carry stay empty: nothing
    // more to weigh or scale, the elimination stops at once.
    if (arithmetic.hasGivenUp()) return std::pair{std::move(rows), kernels::Pivoting()};
    // Pivoting is weighed on the operand's own rows; with a scaling it is then told to follow the
    // scaled rows that replace them.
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
        // Bare integers skip weighing and scaling and use the default pivoting, with exponent 0.
        if constexpr (onBareIntegers<std::remove_reference_t<decltype(arithmetic)>>) {
            return kernels::eliminationDeterminant(arithmetic, plainRowsOf(arithmetic, matrix), kernels::Pivoting());
        } else {
            // Both the rows and the pivoting are moved into the elimination, which consumes them.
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
                // Each inverse entry is multiplied by 2^inverseExponent(i, j) so that the inverse
                // is that of the unscaled matrix.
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
    // Values are taken by value so matrixOf can free each row as it converts it.
    return [&processor](auto values) { return matrixOf(processor, std::move(values)); };
}

}  // namespace

namespace {

// The road the caller chose, or the one of the operand's entries.
template <typename Run>
auto onRoad(const Matrix& matrix, const kernels::MatrixRoad* road, Run&& run)
{
    // A road the caller already computed is reused, so determinant and invMatrix do not derive it
    // twice.
    if (road) return run(*road);
    return run(kernels::MatrixRoad::of(matrix, kEliminationReach));
}

// The plain arithmetic of a road: plain complex pairs for a matrix with a
// Complex entry, else bare integers and then plain numbers.
template <typename Compute, typename Convert>
std::optional<ElementPtr> onPlainRoad(GeneralProcessor& processor, const kernels::MatrixRoad& road, Compute&& compute,
                                      Convert&& convert)
{
    // A Complex entry sends the whole matrix to plain complex pairs; otherwise integers are tried
    // before plain numbers.
    if (road.complexEntries)
        return kernels::onPlainNumbers<kernels::PlainComplexArithmetic>(processor, compute, convert);
    return kernels::onIntegersOrPlainNumbers(processor, compute, convert);
}

}  // namespace

std::optional<ElementPtr> kernels::determinantOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                             const MatrixRoad* road)
{
    // The result is empty when the plain arithmetic does not carry the matrix; callers then fall
    // back to determinantOnElements.
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        return onPlainRoad(processor, chosen, determinantValue(matrix, chosen), determinantElement(processor));
    });
}

ElementPtr kernels::determinantOnElements(GeneralProcessor& processor, const Matrix& matrix, const MatrixRoad* road)
{
    return onRoad(matrix, road, [&](const MatrixRoad& chosen) {
        // The element arithmetic computes with processor elements, so it carries every entry the
        // plain arithmetics may not.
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
        // Entries are already elements here, so they are moved into the matrix without conversion.
        return matrixOfEntries(inverseValues(matrix, context, chosen)(arithmetic));
    });
}

GeneralProcessor::Ptr GeneralProcessor::transpose(const Ptr& x)
{
    return transposeWith(PROCESSOR_CONTEXT(transpose), x, [](const Ptr& element) { return element; });
}

GeneralProcessor::Ptr GeneralProcessor::hermitianTranspose(const Ptr& x)
{
    // Each entry is conjugated as it moves, which also handles a tuple's elements.
    return transposeWith(PROCESSOR_CONTEXT(hermitianTranspose), x,
                         [this](const Ptr& element) { return conj(element); });
}

GeneralProcessor::Ptr GeneralProcessor::trace(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trace);
    support::requireOperands(context, x);
    const Matrix& matrix = requireSquareMatrix(context, x);
    // The sum starts from Integer 0 and adds the diagonal top to bottom with the processor's add,
    // keeping its type rules.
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
    // Order 1 returns the entry itself, without any arithmetic.
    if (n == 1) return matrix.getElement(0, 0);
    // Orders 2 and 3 use closed formulas; elimination starts at order 4.
    if (n <= 3) return kernels::formulaDeterminant(*this, matrix);
    const kernels::MatrixRoad road = kernels::MatrixRoad::of(matrix, kEliminationReach);
    Ptr result;
    // The wide road bypasses both the plain and the element elimination.
    if (road.wide) {
        result = kernels::wideDeterminant(*this, matrix);
    } else {
        // An empty plain result means the plain arithmetic could not carry an entry, and the
        // element arithmetic redoes the determinant.
        std::optional<Ptr> plain = kernels::determinantOnPlainNumbers(*this, matrix, &road);
        result = plain ? std::move(*plain) : kernels::determinantOnElements(*this, matrix, &road);
    }
    // A set FLT_OF flag turns the result into a TOO_LRGE error instead of returning it.
    if (hasFlag(FLT_OF)) throw InvalidValue("TOO_LRGE", context);
    return result;
}

GeneralProcessor::Ptr GeneralProcessor::invMatrix(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(invMatrix);
    const Matrix& matrix = requireSquareMatrix(context, x);
    const uint64_t n = matrix.getRowCount();
    if (n == 1) {
        const Ptr& a00 = matrix.getRow(0)[0];
        // A zero single entry has no inverse and fails with DET_ZERO.
        if (isZero(a00)) throw BadArgument("DET_ZERO", context);
        // The 1-by-1 inverse is a one-row matrix holding the processor's inverse of the entry.
        return makeElement<Matrix>(Rows{{inv(a00)}});
    }
    if (n <= 3) return kernels::formulaInverse(*this, matrix, context);
    const kernels::MatrixRoad road = kernels::MatrixRoad::of(matrix, kEliminationReach);
    // From order 4 on, the wide, plain and element inverses all run under the overflow trap, which
    // reports an overflow as InvalidValue.
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        if (road.wide) return kernels::wideInverse(*this, matrix, context);
        std::optional<Ptr> plain = kernels::inverseOnPlainNumbers(*this, matrix, context, &road);
        return plain ? std::move(*plain) : kernels::inverseOnElements(*this, matrix, context, &road);
    });
}

}  // namespace engine
