#pragma once

// A square matrix of real or complex entries scaled by powers of two, row by
// row and column by column, so that the entries of each row and of each
// column sum to about 1. The determinant and the inverse of a matrix whose
// Floating entries lie far from 1 form products far beyond the range of
// doubles even where the result is an ordinary double: a determinant
// overflows to an infinity or into a difference of infinities, or underflows
// and a nonsingular matrix counts as singular. A power of two scales exactly,
// and every step of the determinant and of the inverse (the formulas of order 2
// and 3 and both eliminations) scales with the rows and columns: with row i
// times 2^r and column j times 2^c, every term of the determinant is 2^(r + c)
// times its old value and entry (j, i) of the inverse 2^-(r + c) times. So the
// scaled matrix gives the same digits wherever neither road leaves the range
// of normal doubles, and stays near 1 where the operand's road would leave it.
//
// Exponents follow frexp: a finite x other than 0 lies in [2^(e - 1), 2^e),
// and a Complex entry counts with the exponent of its larger part.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/elements/element.h"

namespace engine::kernels {

class MatrixScaling {
public:
    // Whether an entry keeps the matrix formulas inside the range: each part
    // (a Floating, or a part of a Complex) within the band of
    // support::isWithinMatrixBand. One entry outside the band makes the whole
    // matrix scaled.
    static bool isOrdinary(const ElementPtr& entry, int band);

    // The scaling of a square matrix whose entries are all numbers (Integer,
    // Rational, finite Floating, or a Complex of them) where one of them is
    // not ordinary for reach: the balance of its rows and columns, less the
    // shifts within 2^±64. Nothing where no entry needs it, where that changes
    // no entry, or where an entry is of another kind.
    static std::optional<MatrixScaling> whereNeeded(const Matrix& matrix, uint64_t reach);

    // A balance of rows and columns, from the magnitudes of the entries
    // (finite): the binary logarithms of the factors under which every row
    // and every column sums to 1, reached by scaling rows and columns in turn.
    // That scaling does not depend on the scales of the operand's rows and
    // columns, so a choice made on the balanced entries does not either, and
    // a matrix far from 1 keeps its intermediates in range once balanced;
    // scaling the whole matrix by 2^k adds -k to every row's factor and
    // changes nothing else, since the rounds count from the largest entry's
    // exponent.
    struct Balance {
        std::vector<double> rows;
        std::vector<double> columns;
    };
    static Balance balanced(const std::vector<std::vector<double>>& magnitudes);

    // The magnitude that scales an entry: the larger magnitude of its parts;
    // nothing for an entry that is not a finite number.
    static std::optional<double> magnitudeOf(const ElementPtr& entry);

    // Entry (i, j) of the scaled matrix is the operand's entry times
    // 2^shift(i, j); where that is 2^0 it is the entry itself.
    int64_t shiftOf(size_t i, size_t j) const { return rowExponents[i] + columnExponents[j]; }
    int64_t rowShift(size_t i) const { return rowExponents[i]; }
    bool keepsEntry(size_t i, size_t j) const { return shiftOf(i, j) == 0; }
    // det(operand) = det(scaled) 2^determinantExponent().
    int64_t determinantExponent() const;
    // Entry (i, j) of the operand's inverse = entry (i, j) of the scaled
    // matrix's inverse times 2^inverseExponent(i, j).
    int64_t inverseExponent(size_t i, size_t j) const { return columnExponents[i] + rowExponents[j]; }

private:
    std::vector<int64_t> rowExponents;
    std::vector<int64_t> columnExponents;
};

}  // namespace engine::kernels
