#pragma once

// A square matrix of real or complex entries scaled by powers of two, row by
// row and column by column, so that the largest entry of each row and of each
// column lies in [1/2, 1). The determinant and the inverse of a matrix whose
// Floating entries lie far from 1 form products far beyond the range of
// doubles even where the result is an ordinary double: a determinant
// overflows to an infinity or into a difference of infinities, or underflows
// and a nonsingular matrix counts as singular. A power of two scales exactly,
// and every step of the eliminations of the determinant and of the inverse
// scales with the rows and columns: with row i times 2^r and column j times
// 2^c, every term of the determinant is 2^(r + c)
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

// The magnitudes of a square matrix's entries, row by row: finite, 0 for a
// zero.
using Magnitudes = std::vector<std::vector<double>>;

// The one-pass equilibration by powers of two (as LAPACK's dgeequ does with
// powers of the radix): row i times 2^rows[i] brings its largest entry to
// [1/2, 1), then column j times 2^columns[j] brings the largest entry of the
// rows so scaled to [1/2, 1). No entry then exceeds 1. A row or column of
// zeros keeps 2^0. It cannot fail to converge, takes one pass over the
// entries, and scaling row i of the operand by 2^k changes rows[i] by -k and
// nothing else.
struct Equilibration {
    std::vector<int64_t> rows;
    std::vector<int64_t> columns;
    std::vector<int64_t> pivotWeights;

    static Equilibration of(const Magnitudes& magnitudes);
};

// A perfect matching of rows to columns whose product of magnitudes is the
// largest, each magnitude counted by its binary exponent e (|a_ij| in
// [2^(e - 1), 2^e)), with the dual potentials of that assignment on the costs
// -e_ij: whole row and column potentials u_i and v_j with u_i + v_j <= -e_ij
// for every entry other than zero, equal on the matched ones. So row i times
// 2^u_i and column j times 2^v_j bring every matched entry to [1/2, 1) and no
// entry above 1 (the Olschowka-Neumaier scaling). Scaling row i of the
// operand by 2^k changes u_i by -k and nothing else. Nothing where no
// diagonal holds only entries other than zero.
struct Matching {
    std::vector<size_t> rowOfColumn;
    std::vector<int64_t> rowPotentials;
    std::vector<int64_t> columnPotentials;

    static std::optional<Matching> of(const Magnitudes& magnitudes);
};

class MatrixScaling {
public:
    // Whether an entry keeps the matrix formulas inside the range: each part
    // (a Floating, or a part of a Complex) within the band of
    // support::isWithinMatrixBand. One entry outside the band makes the whole
    // matrix scaled.
    static bool isOrdinary(const ElementPtr& entry, int band);

    // The magnitude that scales an entry: the larger magnitude of its parts;
    // nothing for an entry that is not a finite number.
    static std::optional<double> magnitudeOf(const ElementPtr& entry);

    // The scaling that applies an equilibration, less the shifts within
    // 2^+-64: rows and columns of exact entries stay exact, and the largest
    // entry of every row and column still lies within 2^+-128 of 1. Shifts
    // add, so every entry is scaled once, by the sum of its row's and its
    // column's. Nothing where that changes no entry.
    static std::optional<MatrixScaling> applying(const Equilibration& equilibration);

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

// How the determinant and the inverse of a square matrix of order 4 or more
// are formed (orders 2 and 3 take their formulas, matrix_formulas.h), chosen
// from its entries before any arithmetic: on the operand's entries where every
// entry lies within the band of its reach (or an entry is no finite number,
// which scaling cannot mend); else on the equilibrated matrix, whose
// equilibration also gives the pivots their weights; and on the wide road
// (matrix_wide_road.h), whose numbers carry their own exponents, where an
// entry that counts still lies outside the band once equilibrated, or where
// the elimination of Floating data (order 4 and more) would meet entries that
// the equilibration leaves too far below the others for partial pivoting.
struct MatrixRoad {
    std::optional<Equilibration> equilibration;
    std::optional<MatrixScaling> scaling;
    bool wide = false;
    // A Complex entry among the finite numbers: the eliminations run on plain
    // complex pairs, not on plain numbers.
    bool complexEntries = false;

    // The reach is the number of factors of the longest product: 3 for the
    // eliminations, which divide each row by its pivot.
    static MatrixRoad of(const Matrix& matrix, uint64_t reach);
};

}  // namespace engine::kernels
