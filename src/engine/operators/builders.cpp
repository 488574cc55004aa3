/*
 * Builds tuples, matrices and complex numbers from stack entries, and takes them apart again. Each
 * operator hands `calculate` an operation code and a lambda that reads the stack through
 * `stackPeek` and answers an Outcome. That Outcome is a refusal code, one new element, a vector of
 * elements (the first goes deepest), or a vector plus the number of entries it replaces. Positions
 * arrive as 1-based Integers, are checked with `isPositionIn`, and only then become 0-based
 * indices through `indexOf`. Tuple orientation is the pair of constants below, shared by the
 * building and the reading code.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/operators/operator_catalogue.h"

namespace engine {

// The builders go through the calculation protocol, but after their own checks
// they call nothing that could reject an operand or raise a flag: success
// leaves the status "NO_ERROR".

namespace {

// `matrixOf` compares only against `rowOrientation`, so any other orientation is laid out as
// columns.
constexpr int32_t rowOrientation = 1;
constexpr int32_t columnOrientation = 0;

// The largest unit tuple and unit matrix: each stays within about a million
// new elements.
constexpr int64_t largestUnitTuple = int64_t{1} << 20;
// 1024 × 1024 = 1,048,576 entries, the same bound as the 2^20 of the largest unit tuple.
constexpr int64_t largestUnitMatrix = 1024;

// Counts, sizes and positions are Integers, whatever toCount would accept.
std::optional<int64_t> integerOperand(const ElementPtr& operand)
{
    // Only the Integer type passes; a Real with an integral value is still answered with nothing,
    // which callers turn into BAD_TYPE.
    if (!operand->isType(ElementType::Integer)) return std::nullopt;
    return as<Integer>(operand).getValue();
}

// A position counted from 1.
bool isPositionIn(const int64_t& position, const uint64_t& size)
{
    // The `position >= 1` test comes first, so a negative position never reaches the unsigned
    // cast. There it would wrap to a huge value. For example, position 0 with size 3 gives false.
    return position >= 1 && static_cast<uint64_t>(position) <= size;
}

// Precondition: the position already passed `isPositionIn`, so the result lies in 0..size-1;
// position 3 gives index 2.
uint64_t indexOf(const int64_t& position) { return static_cast<uint64_t>(position - 1); }

ElementPtr tupleOf(const ElementVector& elements, const int32_t& orientation)
{
    return makeElement<ETuple>(elements, orientation);
}

// The gathering operators take a count X of at least 1 and as many entries
// below it. Answers the code of the failed check, or nullptr with the count.
const char* readGatheringCount(const ElementStack& stack, uint64_t& count)
{
    const std::optional<int64_t> value = integerOperand(stackPeek(stack, 0));
    if (!value) return "BAD_TYPE";
    // A count of 0 or below is refused, so the gathered vector is never empty; `tuplesRefusal` and
    // `matrixOf` rely on this when they read `front()`.
    if (*value < 1) return "BAD_VAL";
    count = static_cast<uint64_t>(*value);
    // `count` is written even when BAD_CNT follows. The check keeps `entriesBelowX` from stepping
    // before the stack's beginning.
    return count > entriesBelowCount(stack) ? "BAD_CNT" : nullptr;
}

// The count entries below X, the deepest first: in the order they were pushed.
ElementVector entriesBelowX(const ElementStack& stack, const uint64_t& count)
{
    // `end` points at X itself, so X is left out of the range. With a stack holding a, b, c and
    // then X = 3, the range is a, b, c.
    const auto end = stack.end() - 1;
    return ElementVector(end - static_cast<std::ptrdiff_t>(count), end);
}

Outcome gatherTuple(const ElementStack& stack, const int32_t& orientation)
{
    uint64_t count = 0;
    if (const char* refusal = readGatheringCount(stack, count)) return Outcome::refused(refusal);
    const ElementVector elements = entriesBelowX(stack, count);
    for (const ElementPtr& element : elements) {
        // One unfit element refuses the whole gathering, so no partial tuple is built.
        if (!element->isKind(ElementKind::Number | ElementKind::Logical)) return Outcome::refused("BAD_ELM");
    }
    // `count + 1` covers the gathered entries and X, all of which the single tuple replaces.
    return Outcome(ElementVector{tupleOf(elements, orientation)}, count + 1);
}

// Y = size, X = position of the 1.
Outcome unitTuple(const ElementStack& stack, const int32_t& orientation)
{
    const std::optional<int64_t> size = integerOperand(stackPeek(stack, 1));
    const std::optional<int64_t> position = integerOperand(stackPeek(stack, 0));
    if (!size || !position) return Outcome::refused("BAD_TYPE");
    // The checks run in order: type, then value, then position, then size limit. An oversized size
    // with a bad position therefore reports BAD_RNG, not TOO_LRGE.
    if (*size < 1) return Outcome::refused("BAD_VAL");
    if (!isPositionIn(*position, static_cast<uint64_t>(*size))) return Outcome::refused("BAD_RNG");
    if (*size > largestUnitTuple) return Outcome::refused("TOO_LRGE");
    ElementVector elements;
    elements.reserve(static_cast<std::size_t>(*size));
    // Size 5 with position 2 gives the Integers 0, 1, 0, 0, 0.
    for (int64_t i = 1; i <= *size; ++i) elements.push_back(makeElement<Integer>(i == *position ? 1 : 0));
    return tupleOf(elements, orientation);
}

// Every tuple must match the deepest in size and orientation.
const char* tuplesRefusal(const ElementVector& tuples)
{
    // The first entry is type-checked before `as<ETuple>` reads it as the pattern. The loop then
    // checks it again, along with all the others.
    if (!tuples.front()->isType(ElementType::ETuple)) return "BAD_ELM";
    const ETuple& pattern = as<ETuple>(tuples.front());
    for (const ElementPtr& entry : tuples) {
        if (!entry->isType(ElementType::ETuple)) return "BAD_ELM";
        const ETuple& tuple = as<ETuple>(entry);
        // A mismatch in size or in orientation gives the same BAD_TSIZ.
        if (tuple.getSize() != pattern.getSize() || tuple.getOrientation() != pattern.getOrientation())
            return "BAD_TSIZ";
    }
    return nullptr;
}

// Row tuples become the rows, column tuples the columns, the deepest first.
ElementPtr matrixOf(const ElementVector& tuples)
{
    const ETuple& pattern = as<ETuple>(tuples.front());
    std::vector<Matrix::Row> rows;
    // Row tuples are copied whole, one per row. Column tuples are transposed: k column tuples of
    // size n become n rows of k entries. For example, (1,2) and (3,4) become the rows [1,3] and
    // [2,4].
    if (pattern.getOrientation() == rowOrientation) {
        for (const ElementPtr& tuple : tuples) rows.push_back(as<ETuple>(tuple).getElements());
    } else {
        rows.resize(static_cast<std::size_t>(pattern.getSize()));
        for (uint64_t i = 0; i < pattern.getSize(); ++i) {
            for (const ElementPtr& tuple : tuples)
                rows[static_cast<std::size_t>(i)].push_back(as<ETuple>(tuple).getElement(i));
        }
    }
    return makeElement<Matrix>(std::move(rows));
}

ElementPtr unitMatrix(const int64_t& size)
{
    // The size is already limited to 1..1024 by the caller, so the casts and the loops stay small.
    std::vector<Matrix::Row> rows(static_cast<std::size_t>(size));
    for (int64_t row = 0; row < size; ++row) {
        Matrix::Row& entries = rows[static_cast<std::size_t>(row)];
        entries.resize(static_cast<std::size_t>(size));
        for (int64_t column = 0; column < size; ++column)
            entries[static_cast<std::size_t>(column)] = makeElement<Integer>(row == column ? 1 : 0);
    }
    return makeElement<Matrix>(std::move(rows));
}

// A tuple's elements, or a matrix's rows as row tuples, the first deepest.
ElementVector partsOf(const ElementPtr& collection)
{
    // Anything that is not an ETuple is read as a Matrix; `CraveOperator` refuses every other type
    // beforehand.
    if (collection->isType(ElementType::ETuple)) return as<ETuple>(collection).getElements();
    const Matrix& matrix = as<Matrix>(collection);
    ElementVector rows;
    rows.reserve(static_cast<std::size_t>(matrix.getRowCount()));
    for (uint64_t row = 0; row < matrix.getRowCount(); ++row)
        rows.push_back(tupleOf(matrix.getRow(row), rowOrientation));
    return rows;
}

// Y = matrix, X = a row or column number.
template <typename Read>
Outcome readFromMatrix(const ElementStack& stack, Read&& read)
{
    const ElementPtr matrix = stackPeek(stack, 1);
    const std::optional<int64_t> position = integerOperand(stackPeek(stack, 0));
    // A wrong matrix type and a non-Integer position both give BAD_TYPE. The range check is left
    // to `read`, which knows whether the position means a row or a column.
    if (!matrix->isType(ElementType::Matrix) || !position) return Outcome::refused("BAD_TYPE");
    return read(as<Matrix>(matrix), *position);
}

}  // namespace

bool MakeRowTupleOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MRT",
                     [](const ElementStack& stack) { return gatherTuple(stack, rowOrientation); });
}

bool MakeColumnTupleOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MCT",
                     [](const ElementStack& stack) { return gatherTuple(stack, columnOrientation); });
}

bool MakeRowUnitTupleOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MRUT",
                     [](const ElementStack& stack) { return unitTuple(stack, rowOrientation); });
}

bool MakeColumnUnitTupleOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MCUT",
                     [](const ElementStack& stack) { return unitTuple(stack, columnOrientation); });
}

bool MakeMatrixOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MMAT", [](const ElementStack& stack) -> Outcome {
        uint64_t count = 0;
        if (const char* refusal = readGatheringCount(stack, count)) return Outcome::refused(refusal);
        const ElementVector tuples = entriesBelowX(stack, count);
        if (const char* refusal = tuplesRefusal(tuples)) return Outcome::refused(refusal);
        // The matrix replaces the gathered tuples and X together.
        return Outcome(ElementVector{matrixOf(tuples)}, count + 1);
    });
}

bool MakeUnitMatrixOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_UMAT", [](const ElementStack& stack) -> Outcome {
        const std::optional<int64_t> size = integerOperand(stackPeek(stack, 0));
        if (!size) return Outcome::refused("BAD_TYPE");
        if (*size < 1) return Outcome::refused("BAD_VAL");
        if (*size > largestUnitMatrix) return Outcome::refused("TOO_LRGE");
        // Each entry is a fresh Integer, made without any arithmetic that could raise a flag.
        return unitMatrix(*size);
    });
}

bool MakeComplexReImOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MCMP", [](const ElementStack& stack) -> Outcome {
        const ElementPtr real = stackPeek(stack, 1);
        const ElementPtr imaginary = stackPeek(stack, 0);
        // Both parts must be real numbers; Complex parts are refused rather than combined.
        if (!real->isKind(ElementKind::Real) || !imaginary->isKind(ElementKind::Real))
            return Outcome::refused("BAD_TYPE");
        ElementPtr result;
        // `setComplex` fills `result` through its reference parameter.
        GeneralProcessor::instance().setComplex(result, real, imaginary);
        return result;
    });
}

bool RealImagOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_REIM", [](const ElementStack& stack) -> Outcome {
        const ElementPtr x = stackPeek(stack, 0);
        if (!x->isType(ElementType::Complex)) return Outcome::refused("BAD_TYPE");
        GeneralProcessor& processor = GeneralProcessor::instance();
        ElementPtr real = processor.re(x);
        // The first entry of the vector goes deepest, so the real part ends as Y and the imaginary
        // part as X.
        return ElementVector{std::move(real), processor.im(x)};
    });
}

bool CraveOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_CRAV", [](const ElementStack& stack) -> Outcome {
        const ElementPtr x = stackPeek(stack, 0);
        if (!x->isType(ElementType::ETuple) && !x->isType(ElementType::Matrix)) return Outcome::refused("BAD_TYPE");
        // A tuple spreads into its elements; a matrix spreads into row tuples, the first row
        // deepest.
        return partsOf(x);
    });
}

bool GetFromTupleOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_TGET", [](const ElementStack& stack) -> Outcome {
        const ElementPtr tuple = stackPeek(stack, 1);
        const std::optional<int64_t> position = integerOperand(stackPeek(stack, 0));
        if (!tuple->isType(ElementType::ETuple) || !position) return Outcome::refused("BAD_TYPE");
        // Positions count from 1, so a tuple of size 4 accepts positions 1 to 4 only.
        if (!isPositionIn(*position, as<ETuple>(tuple).getSize())) return Outcome::refused("BAD_RNG");
        return as<ETuple>(tuple).getElement(indexOf(*position));
    });
}

bool GetElementFromMatrixOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MGET", [](const ElementStack& stack) -> Outcome {
        const ElementPtr matrix = stackPeek(stack, 2);
        const std::optional<int64_t> row = integerOperand(stackPeek(stack, 1));
        const std::optional<int64_t> column = integerOperand(stackPeek(stack, 0));
        if (!matrix->isType(ElementType::Matrix) || !row || !column) return Outcome::refused("BAD_TYPE");
        const Matrix& entries = as<Matrix>(matrix);
        if (!isPositionIn(*row, entries.getRowCount()) || !isPositionIn(*column, entries.getColumnCount()))
            return Outcome::refused("BAD_RNG");
        // Both positions are converted to 0-based only after both range checks have passed.
        return entries.getElement(indexOf(*row), indexOf(*column));
    });
}

bool GetRowFromMatrixOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MGETR", [](const ElementStack& stack) {
        return readFromMatrix(stack, [](const Matrix& matrix, const int64_t& row) -> Outcome {
            if (!isPositionIn(row, matrix.getRowCount())) return Outcome::refused("BAD_RNG");
            // The row comes back as a row tuple, so `MakeMatrixOperator` can rebuild the matrix
            // from such tuples.
            return tupleOf(matrix.getRow(indexOf(row)), rowOrientation);
        });
    });
}

bool GetColumnFromMatrixOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "OP_MGETC", [](const ElementStack& stack) {
        return readFromMatrix(stack, [](const Matrix& matrix, const int64_t& column) -> Outcome {
            if (!isPositionIn(column, matrix.getColumnCount())) return Outcome::refused("BAD_RNG");
            ElementVector elements;
            // A column is read by walking every row at the same index, so the tuple's length
            // equals the row count.
            for (uint64_t row = 0; row < matrix.getRowCount(); ++row)
                elements.push_back(matrix.getElement(row, indexOf(column)));
            return tupleOf(elements, columnOrientation);
        });
    });
}

}  // namespace engine
