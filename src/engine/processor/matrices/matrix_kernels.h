#pragma once

// The kernels of the determinant, the inverse and the matrix product, written
// once for four arithmetics (matrix_arithmetics.h) on the eliminations
// (matrix_elimination.h) and the determinant's product (determinant_product.h).
// All arithmetics run the same steps in the same order, so where every entry
// and every value on the way is a plain number the plain kernels give the
// values and raise the flags of the element kernels.

#include <cstdint>
#include <optional>

#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/determinant_product.h"
#include "engine/processor/matrices/matrix_arithmetics.h"
#include "engine/processor/matrices/matrix_elimination.h"
#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"

namespace engine::kernels {

// Entry (i, j) of a product: the sum over k of left(k) right(k), where left
// reads row i of the left operand and right column j of the right one.
template <typename Arithmetic, typename Left, typename Right>
auto productEntry(Arithmetic& arithmetic, uint64_t innerCount, Left&& left, Right&& right)
{
    return support::sumOfTerms(arithmetic, innerCount, [&](uint64_t k) { return arithmetic.mul(left(k), right(k)); });
}

// The kernels of the matrix operations on a square matrix of order 4 and more
// (matrix_algebra.cpp) and of the product of a tuple or matrix with a tuple or
// matrix whose inner dimensions agree (collections.cpp), each on plain numbers
// (nothing where they cannot stand in) and on elements. The determinant and
// the inverse run on bare integers first where those stand in, and, for a
// matrix whose Floating entries lie far from 1, on the equilibrated matrix,
// their results scaled back.
// The road is the one the operand's entries choose (MatrixRoad::of) where the
// caller gives none; these kernels take its scaling, not the wide road.
std::optional<ElementPtr> determinantOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                    const MatrixRoad* road = nullptr);
ElementPtr determinantOnElements(GeneralProcessor& processor, const Matrix& matrix, const MatrixRoad* road = nullptr);
std::optional<ElementPtr> inverseOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix, const char* context,
                                                const MatrixRoad* road = nullptr);
ElementPtr inverseOnElements(GeneralProcessor& processor, const Matrix& matrix, const char* context,
                             const MatrixRoad* road = nullptr);
std::optional<ElementPtr> productOnPlainNumbers(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b);
ElementPtr productOnElements(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b);

}  // namespace engine::kernels
