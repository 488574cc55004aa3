#pragma once

// The determinant and the inverse of a square matrix that doubles cannot hold:
// one whose entries that count still lie outside the band of the double
// elimination once its rows and columns are equilibrated (matrix_scaling.h),
// typically a triangular or sparse matrix whose large entries lie on no
// nonzero diagonal; and one whose equilibrated entries still spread wider
// than partial pivoting keeps, such as the powers of nodes of different sizes
// (a Vandermonde matrix), whose small entries carry its digits. Here the road
// of sparse direct solvers for badly scaled matrices: a maximum-product
// matching permutes the rows so that the diagonal carries the largest product
// of magnitudes (the Hungarian algorithm on -log2 |a_ij|), the dual potentials
// of that assignment scale rows and columns by powers of two so that every
// matched entry is about 1 and none larger (the Olschowka-Neumaier scaling),
// and an elimination with threshold partial pivoting keeps the matched
// diagonal unless another candidate in its column is more than four times as
// large. Every value is a scaled number (a double mantissa with its
// own exponent, real or complex), so no entry, multiplier or pivot underflows
// or overflows on the way; only the result meets the range of doubles. The
// elimination runs on doubles first (pairs of them for Complex entries):
// where no value leaves the normal range, they round as the scaled numbers do
// and give the same result, in a fraction of the time.

#include "engine/elements/element.h"
#include "engine/processor/general_processor.h"

namespace engine::kernels {

// The determinant of a square matrix of order 2 or more whose entries are all
// finite numbers (reals, or Complex of real parts), as a Floating or a Complex
// of Floatings through the factories: beyond the range an infinity with
// FLT_OF. A matrix with no nonzero diagonal has the Integer 0.
ElementPtr wideDeterminant(GeneralProcessor& processor, const Matrix& matrix);

// The inverse of the same matrices, its entries made through the factories
// (the caller holds the trap on FLT_OF). A singular matrix throws "DET_ZERO":
// a BadArgument for orders 2 and 3, an InvalidValue from order 4 on, as the
// formulas and the elimination do.
ElementPtr wideInverse(GeneralProcessor& processor, const Matrix& matrix, const char* context);

}  // namespace engine::kernels
