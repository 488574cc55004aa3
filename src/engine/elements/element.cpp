/*
 * Implements the element classes whose construction checks its parts or whose copies go deep: a
 * bad Complex, ETuple or Matrix is built empty and invalid rather than throwing; clone copies
 * every part; indexed reads throw std::out_of_range.
 */
#include "engine/elements/element.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Indices are 64-bit everywhere; compare before narrowing to size_t.
template <typename Vector>
const typename Vector::value_type& checkedAt(const Vector& vector, const uint64_t& index)
{
    // Comparing in 64 bits first means an index too large for size_t on a 32-bit build still
    // throws instead of wrapping to a small valid index.
    if (index >= static_cast<uint64_t>(vector.size())) throw std::out_of_range("element index out of range");
    return vector[static_cast<size_t>(index)];
}

// A null part counts as not real, so a Complex built from one stays invalid.
bool isRealPart(const ElementPtr& part) { return part && part->isKind(ElementKind::Real); }

}  // namespace

bool Floating::isInvalid() const { return !std::isfinite(value); }

Rational::Rational(const int64_t& numerator, const int64_t& denominator) : value(numerator, denominator)
{
    value.normalize();
}

Rational::Rational(const RationalValue& value) : value(value) { this->value.normalize(); }

Complex::Complex(const ElementPtr& real, const ElementPtr& imaginary)
{
    if (isRealPart(real) && isRealPart(imaginary)) {
        this->real = real;
        this->imaginary = imaginary;
        invalid = false;
    }
}

ElementPtr Complex::clone() const
{
    // An invalid Complex holds null parts, so it clones to null rather than dereferencing them.
    if (invalid) return nullptr;
    return makeElement<Complex>(real->clone(), imaginary->clone());
}

ETuple::ETuple(const ElementVector& elements, const int32_t& orientation)
{
    // No elements or any empty pointer leaves size 0, the invalid state, with nothing stored.
    if (elements.empty() || std::any_of(elements.begin(), elements.end(), [](const ElementPtr& e) { return !e; }))
        return;
    this->elements = elements;
    size = elements.size();
    this->orientation = orientation;
}

ElementPtr ETuple::clone() const
{
    ElementVector copies;
    copies.reserve(elements.size());
    for (const auto& element : elements) copies.push_back(element->clone());
    return makeElement<ETuple>(copies, orientation);
}

ElementPtr ETuple::getElement(const uint64_t& index) const { return checkedAt(elements, index); }

Matrix::Matrix(const std::vector<Row>& rows) : Matrix(std::vector<Row>(rows)) {}

Matrix::Matrix(std::vector<Row>&& rows)
{
    if (rows.empty()) return;
    const size_t columns = rows.front().size();
    for (const auto& row : rows) {
        // A ragged matrix, such as rows of 2 and 3 entries, stays invalid with no rows kept.
        if (row.size() != columns) return;
        if (std::any_of(row.begin(), row.end(), [](const ElementPtr& e) { return !e; })) return;
    }
    rowCount = rows.size();
    columnCount = columns;
    // Rows are moved only after every check passes, so a rejected input is left untouched.
    this->rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

ElementPtr Matrix::clone() const
{
    std::vector<Row> copies;
    copies.reserve(rows.size());
    for (const auto& row : rows) {
        Row copy;
        copy.reserve(row.size());
        for (const auto& element : row) copy.push_back(element->clone());
        copies.push_back(std::move(copy));
    }
    return makeElement<Matrix>(copies);
}

const Matrix::Row& Matrix::getRow(const uint64_t& index) const { return checkedAt(rows, index); }

ElementPtr Matrix::getElement(const uint64_t& row, const uint64_t& column) const
{
    // Both indices are checked, the row first; either out of range throws.
    return checkedAt(getRow(row), column);
}

}  // namespace engine
