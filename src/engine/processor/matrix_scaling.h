#pragma once

// A square matrix of real entries scaled by powers of two, row by row and
// column by column, to entries near 1. The determinant and the inverse of a
// matrix whose Floating entries lie far from 1 form products far beyond the
// range of doubles even where the result is an ordinary double: a determinant
// overflows to an infinity or into a difference of infinities, or underflows
// and a nonsingular matrix counts as singular. A power of two scales exactly,
// and every step of the determinant and of the inverse (the formulas of order 2
// and 3 and both eliminations) scales with the rows and columns: with row i
// times 2^r and column j times 2^c, every term of the determinant is 2^(r + c)
// times its old value and entry (j, i) of the inverse 2^-(r + c) times. So the
// scaled matrix gives the same digits wherever neither road leaves the range
// of normal doubles, and stays near 1 where the operand's road would leave it.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/elements/element.h"

namespace engine::kernels {

class MatrixScaling {
public:
    // The band of binary exponents around 0 within which products of reach
    // factors (the order, and 3 for the eliminations, which divide each row by
    // its pivot) stay within 2^±900, leaving more than a hundred bits of the
    // double range for the sums, quotients and cancellation around them.
    static int bandFor(uint64_t reach) { return static_cast<int>(kOrdinaryBits / std::max<uint64_t>(reach, 1)); }
    // Whether a Floating entry lies within the band: a zero, or a normal
    // double whose exponent does. Exact entries lie within 2^±64 of 1, inside
    // every band.
    static bool isOrdinary(double x, int band)
    {
        if (x == 0) return true;
        const int biased = static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7ff);
        return biased != 0 && biased - 1023 <= band && 1023 - biased <= band;
    }

    // The scaling of a square matrix whose entries are all real (Integer,
    // Rational, finite Floating) and one of them is not ordinary for reach: a
    // row whose largest magnitude lies outside the band is scaled to [1, 2),
    // then a column likewise. Nothing where no row or column needs it, or
    // where an entry is of another type.
    static std::optional<MatrixScaling> whereNeeded(const Matrix& matrix, uint64_t reach);

    // Entry (i, j) of the scaled matrix: the operand's entry read as a double
    // and times 2^(row i + column j), or the entry itself where that is 2^0.
    bool keepsEntry(size_t i, size_t j) const { return shiftOf(i, j) == 0; }
    double scaledValue(const ElementPtr& entry, size_t i, size_t j) const;
    // det(operand) = det(scaled) 2^determinantExponent().
    int64_t determinantExponent() const;
    // Entry (i, j) of the operand's inverse = entry (i, j) of the scaled
    // matrix's inverse times 2^inverseExponent(i, j).
    int64_t inverseExponent(size_t i, size_t j) const;

private:
    static constexpr uint64_t kOrdinaryBits = 900;

    int64_t shiftOf(size_t i, size_t j) const { return int64_t{rowExponents[i]} + columnExponents[j]; }

    std::vector<int> rowExponents;
    std::vector<int> columnExponents;
};

}  // namespace engine::kernels
