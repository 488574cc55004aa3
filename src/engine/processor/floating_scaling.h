#pragma once

// Floating formulas whose intermediate values may leave the double range
// although the result does not: the product of two large parts of complex
// numbers, the squared modulus of a tiny divisor, the squares of a vector's
// elements. The operands are scaled by exact powers of two into the middle of
// the range, the same formula runs on them, and the result is scaled back. A
// power of two changes no digit, so where no scaled value underflows each
// rounding is the one the plain formula makes at ordinary magnitudes; only a
// result that itself lies beyond the range overflows to an infinity, or
// underflows.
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

// The textbook complex product and quotients:
//   a * b = (ac - bd) + (ad + bc)i,
//   a / b = ((ac + bd) + (bc - ad)i) / (c^2 + d^2),
//   x / b = (xc / (c^2 + d^2)) - (xd / (c^2 + d^2))i for a real x,
// with a = a.real + a.imaginary i and b = c + di. The quotients take a nonzero b.
// Parts of moderate size (zero included) keep every intermediate of these
// formulas between 2^-961 and 2^961; exact parts (64-bit integers and
// fractions) always are. The plain formula leaves the range only where a
// finite part is not moderate.
inline bool isModeratePart(double v)
{
    const double magnitude = std::fabs(v);
    return magnitude == 0.0 || (magnitude >= 0x1p-480 && magnitude <= 0x1p480);
}
ComplexValue scaledProduct(const ComplexValue& a, const ComplexValue& b);
ComplexValue scaledQuotient(const ComplexValue& a, const ComplexValue& b);
ComplexValue scaledRealQuotient(double x, const ComplexValue& b);

// A Complex element's parts as doubles, and a value as a Complex of two Floatings.
ComplexValue complexValueOf(const ElementPtr& z);
ElementPtr floatingComplexOf(GeneralProcessor& p, const ComplexValue& z);

// 1 / z^k for k >= 1, z^k formed by square-and-multiply with the textbook
// product (the first factor multiplied onto 1). Each partial power is kept as a
// value near 1 with its power of two apart, so that a power below the normal
// range, whose reciprocal may be an ordinary double, keeps its digits.
ComplexValue scaledReciprocalOfPower(const ComplexValue& z, uint64_t k);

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
