#pragma once

// The determinant and the inverse of a matrix of order 2 or 3 by their
// formulas: the rule of Sarrus (the difference of the two products for order 2)
// and the cofactors over the determinant.
//
// Exact entries (Integers and Rationals, or anything that is not a finite
// number) take the formulas on the elements: exact results, or the element
// arithmetic's own answer. Floating data, every entry a finite number and one
// with a Floating part, would lose the result where the terms cancel: a
// singular matrix whose terms round apart gets a determinant and an
// "inverse". There each product of a formula is formed without rounding and
// the products are summed exactly (support::ExactSumOfProducts), so that the
// determinant and each cofactor are their exact values rounded once, whatever
// the sizes of the entries: an exactly singular matrix has the determinant 0
// and no inverse. A Complex entry's product is a sum of real products of its
// parts, each summed into the real or the imaginary part the same way. A part
// none of whose products has a Floating factor (an exact zero factor makes a
// product an exact zero) keeps its exact element, as the element arithmetic
// gives it.

#include "engine/elements/element.h"
#include "engine/processor/general_processor.h"

namespace engine::kernels {

// The determinant of a square matrix of order 2 or 3. Beyond the range of
// doubles a part is an infinity, with FLT_OF.
ElementPtr formulaDeterminant(GeneralProcessor& processor, const Matrix& matrix);

// The inverse of a square matrix of order 2 or 3: "DET_ZERO" (a BadArgument)
// where the determinant is zero, and "TOO_LRGE" (an InvalidValue) where an
// entry, or the determinant of exact entries, overflows.
ElementPtr formulaInverse(GeneralProcessor& processor, const Matrix& matrix, const char* context);

}  // namespace engine::kernels
