#pragma once

// Floating formulas of vectors whose intermediate values may leave the double
// range although the result does not: the squares of a vector's elements, the
// products of an inner product, the powers of a p-norm. The operands are scaled by exact powers of two into the middle
// of the range, the same formula runs on them, and the result is scaled back. A power of two changes no digit, so where
// no scaled value underflows each rounding is the one the plain formula makes at ordinary magnitudes; only a result
// that itself lies beyond the range overflows to an infinity, or underflows.
//
// Each scaled form has a test that tells whether the plain formula keeps its
// intermediates inside the range, so that the scaling is paid for only where
// it is needed. The tests answer no for values that are not finite: scaling
// cannot mend them, and the plain formula decides what they give.

#include <cmath>
#include <cstdint>
#include <span>

#include "engine/processor/accurate_reals.h"

namespace engine::support {

// A sum of terms, each added as it comes: whether the plain sum would leave
// the range, a term overflowing or underflowing (a nonzero term below the
// normal range) or a partial sum overflowing. No for a value that is not
// finite.
class TermRange {
public:
    // x y, as a term of a sum of products.
    void addProduct(double x, double y);
    // A term formed from factors that are all nonzero or not.
    void addTerm(double term, bool factorsNonzero);
    // A value that is not finite.
    void refuse() { finite = false; }
    bool leaves() const { return finite && (beyond || magnitudes > kLargestTerm); }

private:
    static constexpr double kLargestTerm = 0x1p1020;
    bool finite = true;
    bool beyond = false;
    double magnitudes = 0.0;
};

// The sum of x_i y_i over i, formed in increasing order of i; x and y have
// the same size. Its terms for the test: TermRange::addProduct.
double scaledDotProduct(std::span<const double> x, std::span<const double> y);

// The sum of x_i conj(y_i) over i, formed in increasing order of i with the
// textbook product, every part of every product and partial sum scaled; x and
// y have the same size. Its terms for the test: TermRange::addProduct of each
// product of a part of x_i with a part of y_i.
ComplexValue scaledComplexDotProduct(std::span<const ComplexValue> x, std::span<const ComplexValue> y);

// The p-th root of the sum of |v_i|^p, p at least 1. Its terms for the test:
// PowerSumRange. For p = 2 (the Euclidean norm) the scaled form rounds as the
// plain one; for other p it forms the sum relative to the largest magnitude,
// whose term is then exactly 1, so that no p makes the terms leave the range.
class PowerSumRange {
public:
    explicit PowerSumRange(uint64_t p) : p(p) {}
    void add(double v);
    bool leaves() const { return terms.leaves(); }

private:
    uint64_t p;
    TermRange terms;
};
double scaledPowerNorm(std::span<const double> values, uint64_t p);

}  // namespace engine::support
