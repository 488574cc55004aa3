/*
 * Element-wise and product operations on tuples and matrices. addSet and subSet combine two
 * collections of one shape, and divSet divides each element by a scalar. mulSet picks an inner,
 * outer, vector-matrix, matrix-vector, matrix-matrix or scalar product from the operand types and
 * the tuple orientations. Each element is computed through the processor's own scalar operation,
 * so that operation's rules apply element by element. Most results are built inside
 * underOverflowTrap with InvalidValue; the column-times-row product is built without it.
 */
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

// Orientation codes as getOrientation returns them.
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
    // Two tuples always give a row tuple, whatever their orientation: two column tuples of size 3
    // add to a row tuple of size 3.
    if (isTuple(a)) {
        if (!isTuple(b)) support::rejectType(context);
        const auto& left = as<ETuple>(a);
        const auto& right = as<ETuple>(b);
        // A size mismatch here throws InvalidValue, while requireFit throws BadArgument.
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
    // scalarFirst keeps the operand order for operations that are not commutative.
    const auto apply = [&](const ElementPtr& element) {
        return scalarFirst ? (processor.*operation)(s, element) : (processor.*operation)(element, s);
    };
    return support::underOverflowTrap<InvalidValue>(processor, context, [&] {
        if (isTuple(c)) {
            const auto& tuple = as<ETuple>(c);
            // Unlike combineElementwise, this keeps the tuple's own orientation.
            return support::buildTuple(tuple.getSize(), tuple.getOrientation(),
                                       [&](uint64_t i) { return apply(tuple.getElement(i)); });
        }
        // c must be a tuple or a matrix: divSet checks this, and mulSet passes only a collection
        // as c.
        const auto& matrix = as<Matrix>(c);
        return support::buildMatrix(matrix.getRowCount(), matrix.getColumnCount(),
                                    [&](uint64_t i, uint64_t j) { return apply(matrix.getElement(i, j)); });
    });
}

void requireFit(bool fits, const char* context)
{
    if (!fits) throw BadArgument("BAD_MSIZ", context);
}

// The inner dimension of a product that sums over it must agree and, since a
// sum needs a first term, must not be empty (only element-less collections
// have an empty one).
void requireInnerFit(uint64_t left, uint64_t right, const char* context)
{
    // A 2x3 matrix times a 3x4 matrix passes, since 3 == 3 and 3 is not 0.
    requireFit(left == right && left != 0, context);
}

}  // namespace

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
    // Only the left operand must be a collection; b is passed on as the scalar, and div judges its
    // type for each element.
    if (!isTuple(a) && !isMatrix(a)) support::rejectType(context);
    return mapWithScalar(*this, &GeneralProcessor::div, context, a, b, false);
}

GeneralProcessor::Ptr GeneralProcessor::mulSet(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(mulSet);
    support::requireReadable(context, a, b);
    const auto trapped = [&](auto&& steps) { return support::underOverflowTrap<InvalidValue>(*this, context, steps); };

    if (isTuple(a)) {
        const auto& left = as<ETuple>(a);
        if (isTuple(b)) {
            const auto& right = as<ETuple>(b);
            const int32_t leftOrientation = orientationOf(left);
            const int32_t rightOrientation = orientationOf(right);
            // Two rows or two columns have no product here.
            if (leftOrientation == rightOrientation) support::rejectType(context);
            if (leftOrientation == row) return innerProduct(a, b);
            // Column times row: every pair, without a trap, so an overflow leaves
            // an infinity in the matrix.
            return support::buildMatrix(left.getSize(), right.getSize(), [&](uint64_t i, uint64_t j) {
                return mul(left.getElement(i), right.getElement(j));
            });
        }
        if (isMatrix(b)) {
            const auto& right = as<Matrix>(b);
            // A column tuple times a matrix is read as n×1 times 1×m, so the matrix must have
            // exactly one row, and each entry is a single product.
            if (orientationOf(left) == column) {
                requireFit(right.getRowCount() == 1, context);
                return trapped([&] {
                    return support::buildMatrix(left.getSize(), right.getColumnCount(), [&](uint64_t i, uint64_t j) {
                        return mul(left.getElement(i), right.getElement(0, j));
                    });
                });
            }
            // A row tuple times a matrix gives a row tuple with one entry per matrix column, each
            // a sum over k. For example, a row of 2 times a 2x3 matrix gives a row of 3.
            requireInnerFit(left.getSize(), right.getRowCount(), context);
            return trapped([&] {
                return support::buildTuple(right.getColumnCount(), row, [&](uint64_t j) {
                    return support::sumOfTerms(*this, left.getSize(), [&](uint64_t k) {
                        return mul(left.getElement(k), right.getElement(k, j));
                    });
                });
            });
        }
        // The other operand is not a collection, so it scales every element of the tuple.
        return mapWithScalar(*this, &GeneralProcessor::mul, context, a, b, false);
    }

    if (isMatrix(a)) {
        const auto& left = as<Matrix>(a);
        if (isTuple(b)) {
            const auto& right = as<ETuple>(b);
            // A matrix times a column tuple gives a column tuple with one entry per matrix row.
            if (orientationOf(right) == column) {
                requireInnerFit(left.getColumnCount(), right.getSize(), context);
                return trapped([&] {
                    return support::buildTuple(left.getRowCount(), column, [&](uint64_t i) {
                        return support::sumOfTerms(*this, right.getSize(), [&](uint64_t k) {
                            return mul(left.getElement(i, k), right.getElement(k));
                        });
                    });
                });
            }
            // A matrix times a row tuple is an outer product, so the matrix must have exactly one
            // column.
            requireFit(left.getColumnCount() == 1, context);
            return trapped([&] {
                return support::buildMatrix(left.getRowCount(), right.getSize(), [&](uint64_t i, uint64_t j) {
                    return mul(left.getElement(i, 0), right.getElement(j));
                });
            });
        }
        if (isMatrix(b)) {
            const auto& right = as<Matrix>(b);
            requireInnerFit(left.getColumnCount(), right.getRowCount(), context);
            return trapped([&] {
                return support::buildMatrix(left.getRowCount(), right.getColumnCount(), [&](uint64_t i, uint64_t j) {
                    return support::sumOfTerms(*this, left.getColumnCount(), [&](uint64_t k) {
                        return mul(left.getElement(i, k), right.getElement(k, j));
                    });
                });
            });
        }
        return mapWithScalar(*this, &GeneralProcessor::mul, context, a, b, false);
    }

    // A scalar on the left stays on the left in every product, through scalarFirst.
    if (isTuple(b) || isMatrix(b)) return mapWithScalar(*this, &GeneralProcessor::mul, context, b, a, true);
    // Neither operand is a tuple or a matrix.
    support::rejectType(context);
}

}  // namespace engine
