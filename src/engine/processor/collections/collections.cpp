#include <optional>
#include <type_traits>
#include <utility>

#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/matrix_kernels.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

constexpr int32_t row = 1;
constexpr int32_t column = 0;

bool isTuple(const ElementPtr& x) { return x->isType(ElementType::ETuple); }
bool isMatrix(const ElementPtr& x) { return x->isType(ElementType::Matrix); }

// A product that depends on a tuple's orientation accepts only rows and columns.
int32_t orientationOf(const ETuple& t)
{
    const int32_t orientation = t.getOrientation();
    if (orientation != row && orientation != column)
        throw TechnicalError("Unexpected tuple type", PROCESSOR_CONTEXT(mulSet));
    return orientation;
}

// The element-wise sum or difference of two tuples of one size (a row tuple) or
// two matrices of one shape.
ElementPtr combineElementwise(GeneralProcessor& processor, Operation operation, const char* context,
                              const ElementPtr& a, const ElementPtr& b)
{
    support::requireReadable(context, a, b);
    if (isTuple(a)) {
        if (!isTuple(b)) support::rejectType(context);
        const auto& left = as<ETuple>(a);
        const auto& right = as<ETuple>(b);
        if (left.getSize() != right.getSize()) throw InvalidValue("BAD_TSIZ", context);
        return support::underOverflowTrap<InvalidValue>(processor, context, [&] {
            return support::buildTuple(left.getSize(), row, [&](uint64_t i) {
                return (processor.*operation)(left.getElement(i), right.getElement(i));
            });
        });
    }
    if (!isMatrix(a) || !isMatrix(b)) support::rejectType(context);
    const auto& left = as<Matrix>(a);
    const auto& right = as<Matrix>(b);
    if (left.getRowCount() != right.getRowCount() || left.getColumnCount() != right.getColumnCount())
        throw InvalidValue("BAD_MSIZ", context);
    return support::underOverflowTrap<InvalidValue>(processor, context, [&] {
        return support::buildMatrix(left.getRowCount(), left.getColumnCount(), [&](uint64_t i, uint64_t j) {
            return (processor.*operation)(left.getElement(i, j), right.getElement(i, j));
        });
    });
}

// Every element of the collection c combined with the scalar s, the collection's
// element on the left unless scalarFirst; the result keeps the shape of c.
ElementPtr mapWithScalar(GeneralProcessor& processor, Operation operation, const char* context, const ElementPtr& c,
                         const ElementPtr& s, bool scalarFirst)
{
    const auto apply = [&](const ElementPtr& element) {
        return scalarFirst ? (processor.*operation)(s, element) : (processor.*operation)(element, s);
    };
    return support::underOverflowTrap<InvalidValue>(processor, context, [&] {
        if (isTuple(c)) {
            const auto& tuple = as<ETuple>(c);
            return support::buildTuple(tuple.getSize(), tuple.getOrientation(),
                                       [&](uint64_t i) { return apply(tuple.getElement(i)); });
        }
        const auto& matrix = as<Matrix>(c);
        return support::buildMatrix(matrix.getRowCount(), matrix.getColumnCount(),
                                    [&](uint64_t i, uint64_t j) { return apply(matrix.getElement(i, j)); });
    });
}

// A tuple or a matrix read as a matrix: a row tuple is one row, a column tuple
// one column.
class MatrixView {
public:
    explicit MatrixView(const ElementPtr& x)
    {
        if (isTuple(x)) {
            tuple = &as<ETuple>(x);
            orientation = orientationOf(*tuple);
            rows = orientation == row ? 1 : tuple->getSize();
            columns = orientation == row ? tuple->getSize() : 1;
        } else {
            matrix = &as<Matrix>(x);
            rows = matrix->getRowCount();
            columns = matrix->getColumnCount();
        }
    }

    uint64_t rowCount() const { return rows; }
    uint64_t columnCount() const { return columns; }
    bool isTupleOf(int32_t tupleOrientation) const { return tuple != nullptr && orientation == tupleOrientation; }

    ElementPtr element(uint64_t i, uint64_t j) const
    {
        if (matrix != nullptr) return matrix->getElement(i, j);
        return tuple->getElement(orientation == row ? j : i);
    }

private:
    const ETuple* tuple = nullptr;
    const Matrix* matrix = nullptr;
    int32_t orientation = row;
    uint64_t rows = 0;
    uint64_t columns = 0;
};

// The product of two views whose inner dimensions agree, of the entries that
// entry(i, j) gives in the order of the result's elements. The result is a row
// tuple where the left operand is a row tuple, a column tuple where the right
// operand is a column tuple, and a matrix otherwise.
template <typename Entry>
ElementPtr shapedProduct(const MatrixView& left, const MatrixView& right, Entry&& entry)
{
    if (left.isTupleOf(row)) {
        return support::buildTuple(right.columnCount(), row, [&](uint64_t j) { return entry(0, j); });
    }
    if (right.isTupleOf(column)) {
        return support::buildTuple(left.rowCount(), column, [&](uint64_t i) { return entry(i, 0); });
    }
    return support::buildMatrix(left.rowCount(), right.columnCount(), entry);
}

ElementPtr matrixProduct(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b)
{
    std::optional<ElementPtr> plain = kernels::productOnPlainNumbers(processor, a, b);
    return plain ? std::move(*plain) : kernels::productOnElements(processor, a, b);
}

}  // namespace

// Element (i, j) is the sum over k of left(i, k) right(k, j), finished before the
// next element is begun.
ElementPtr kernels::productOnElements(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b)
{
    const MatrixView left(a);
    const MatrixView right(b);
    ElementArithmetic arithmetic(processor);
    return shapedProduct(left, right, [&](uint64_t i, uint64_t j) {
        return productEntry(
            arithmetic, left.columnCount(), [&](uint64_t k) { return left.element(i, k); },
            [&](uint64_t k) { return right.element(k, j); });
    });
}

std::optional<ElementPtr> kernels::productOnPlainNumbers(GeneralProcessor& processor, const ElementPtr& a,
                                                         const ElementPtr& b)
{
    const MatrixView left(a);
    const MatrixView right(b);
    const auto compute = [&](auto& arithmetic) {
        using Value = typename std::remove_reference_t<decltype(arithmetic)>::Value;
        const Rows<Value> leftRows = plainRows(arithmetic, left.rowCount(), left.columnCount(), [&](uint64_t i) {
            return [&, i](uint64_t k) { return left.element(i, k); };
        });
        const Rows<Value> rightColumns = plainRows(arithmetic, right.columnCount(), right.rowCount(), [&](uint64_t j) {
            return [&, j](uint64_t k) { return right.element(k, j); };
        });
        Rows<Value> entries(leftRows.size());
        for (size_t i = 0; i < leftRows.size() && !arithmetic.hasGivenUp(); ++i) {
            for (size_t j = 0; j < rightColumns.size(); ++j) {
                entries[i].push_back(productEntry(
                    arithmetic, left.columnCount(), [&](uint64_t k) { return leftRows[i][static_cast<size_t>(k)]; },
                    [&](uint64_t k) { return rightColumns[j][static_cast<size_t>(k)]; }));
            }
        }
        return entries;
    };
    return onIntegersOrPlainNumbers(processor, compute, [&](const auto& entries) {
        return shapedProduct(left, right, [&](uint64_t i, uint64_t j) {
            return elementOf(processor, entries[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        });
    });
}

GeneralProcessor::Ptr GeneralProcessor::addSet(const Ptr& a, const Ptr& b)
{
    return combineElementwise(*this, &GeneralProcessor::add, PROCESSOR_CONTEXT(addSet), a, b);
}

GeneralProcessor::Ptr GeneralProcessor::subSet(const Ptr& a, const Ptr& b)
{
    return combineElementwise(*this, &GeneralProcessor::sub, PROCESSOR_CONTEXT(subSet), a, b);
}

GeneralProcessor::Ptr GeneralProcessor::divSet(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(divSet);
    support::requireReadable(context, a, b);
    if (!isTuple(a) && !isMatrix(a)) support::rejectType(context);
    return mapWithScalar(*this, &GeneralProcessor::div, context, a, b, false);
}

GeneralProcessor::Ptr GeneralProcessor::mulSet(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(mulSet);
    support::requireReadable(context, a, b);
    const bool collectionA = isTuple(a) || isMatrix(a);
    const bool collectionB = isTuple(b) || isMatrix(b);
    if (!collectionA && !collectionB) support::rejectType(context);
    if (!collectionB) return mapWithScalar(*this, &GeneralProcessor::mul, context, a, b, false);
    if (!collectionA) return mapWithScalar(*this, &GeneralProcessor::mul, context, b, a, true);

    const MatrixView left(a);
    const MatrixView right(b);
    if (isTuple(a) && isTuple(b)) {
        if (left.isTupleOf(row) == right.isTupleOf(row)) support::rejectType(context);
        if (left.isTupleOf(row)) return innerProduct(a, b);
        // Column times row: every pair, without a trap, so an overflow leaves an
        // infinity in the matrix.
        return matrixProduct(*this, a, b);
    }
    // A sum needs a first term, so the inner dimension must not be empty (only
    // element-less collections have an empty one).
    if (left.columnCount() != right.rowCount() || left.columnCount() == 0) throw BadArgument("BAD_MSIZ", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] { return matrixProduct(*this, a, b); });
}

}  // namespace engine
