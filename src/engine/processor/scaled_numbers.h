#pragma once

// Doubles carried with their binary exponent apart, for running values whose
// intermediate sums, products or reciprocals may leave the double range while
// the result they lead to does not. The mantissa keeps the 53 bits of a
// double, and scaling by a power of two is exact, so every step rounds as it
// would with an unbounded exponent.

#include <cstdint>

#include "engine/processor/accurate_reals.h"

namespace engine::support {

// x * 2^exponent for any exponent: an infinity of the sign of x far above the
// double range, the nearest subnormal or a zero below it.
double scaledBy(double x, int64_t exponent);

// The mantissa of a finite x other than zero, in [0.5, 1) by magnitude, its
// power of two added to exponent; any other x as it is.
double withoutPowerOfTwo(double x, int64_t& exponent);

// mantissa * 2^exponent, the mantissa 0 or of magnitude in [0.5, 1).
struct ScaledReal {
    double mantissa = 0.0;
    int64_t exponent = 0;

    // A finite double, exactly.
    static ScaledReal of(double x);

    // The nearest double, as scaledBy gives it.
    double toDouble() const { return scaledBy(mantissa, exponent); }
    // The product, rounded once, as the product of the two doubles would be.
    ScaledReal times(const ScaledReal& other) const;
    // 1 / x, rounded once; x is not 0.
    ScaledReal reciprocal() const;
    // The sum and the quotient, each rounded once as with an unbounded exponent.
    ScaledReal plus(const ScaledReal& other) const;
    ScaledReal dividedBy(const ScaledReal& other) const;
    ScaledReal negated() const { return {-mantissa, exponent}; }
};

// A complex value whose parts are scaled reals, each with its own exponent, so
// that a part far smaller than the other keeps its digits. The product and
// quotients are the textbook formulas,
//   a * b = (ac - bd) + (ad + bc)i,
//   a / b = ((ac + bd) + (bc - ad)i) / (c^2 + d^2),
//   x / b = (xc / (c^2 + d^2)) - (xd / (c^2 + d^2))i for a real x,
// for a = a.real + a.imaginary i and b = c + di, every product, sum and
// quotient rounded once as the double step rounds at ordinary magnitudes.
struct ScaledComplex {
    ScaledReal real;
    ScaledReal imaginary;

    // Finite parts, exactly.
    static ScaledComplex of(const ComplexValue& z) { return {ScaledReal::of(z.real), ScaledReal::of(z.imaginary)}; }

    ComplexValue toValue() const { return {real.toDouble(), imaginary.toDouble()}; }
    ScaledComplex plus(const ScaledComplex& other) const;
    ScaledComplex times(const ScaledComplex& other) const;
    // The divisor is not 0.
    ScaledComplex dividedBy(const ScaledComplex& divisor) const;
    static ScaledComplex realOver(const ScaledReal& x, const ScaledComplex& divisor);
    // c^2 + d^2.
    ScaledReal squaredModulus() const;
};

// A sum of scaled reals. The running sum is held against the exponent of its
// largest term so far, every term scaled to it: no term, however large, and no
// number of terms can make it overflow, each addition rounds as it would
// unscaled, and only the bits of terms below 2^-1074 of the largest are lost.
class ScaledSum {
public:
    explicit ScaledSum(const ScaledReal& first) : sum(first.mantissa), exponent(first.exponent) {}

    void add(const ScaledReal& term);
    ScaledReal value() const;

private:
    double sum;
    int64_t exponent;  // the value is sum * 2^exponent
};

// Whether the textbook complex product and quotients may leave the double
// range on a part: parts of moderate size (zero included) keep every
// intermediate of those formulas between 2^-961 and 2^961, and exact parts
// (64-bit integers and fractions) always are moderate. No for a value that is
// not finite: scaling cannot mend it.
inline bool isModeratePart(double v)
{
    const double magnitude = v < 0 ? -v : v;
    return magnitude == 0.0 || (magnitude >= 0x1p-480 && magnitude <= 0x1p480);
}

// 1 / z^k for a z other than 0 and k >= 1 as conj(z)^k / (|z|^2)^k: the
// denominator is real and a sum of squares, so it has no cancellation, and
// each part takes one real quotient; it is formed to twice the working
// precision, so that each part of 1 / z rounds about once. Both powers are
// formed by square-and-multiply, every step on scaled parts, so that each
// part of the result that is an ordinary double keeps its digits beside a far
// larger other part.
ScaledComplex scaledReciprocalOfPower(const ScaledComplex& z, uint64_t k);
ComplexValue reciprocalOfPower(const ComplexValue& z, uint64_t k);

// The positive n-th root of a positive x, for n of 2 and more, within about
// half a unit in the last place wherever the root is a normal double.
double positiveRootOf(const ScaledReal& x, uint64_t n);

// The modulus of a complex number whose parts are finite but whose modulus
// may leave the double range, or lie below the normal range where it would
// keep fewer digits than its parts: the parts are brought near 1 by one power
// of two before their squares are summed. The test tells where the plain
// modulus of the doubles would lose anything: the larger part below the
// smallest normal double, or so large that the modulus may overflow.
bool needsScaledModulus(double real, double imaginary);
ScaledReal modulusOf(double real, double imaginary);

// ln x of a positive x: the logarithm of the mantissa brought within a factor
// of the square root of 2 of 1, plus its exponent times ln 2 to twice the
// working precision, so that the sum rounds about once.
double naturalLogarithmOf(const ScaledReal& x);

// factor * e^a for an a whose exponential alone passes the largest double
// while the product may not: e^a = 2^k e^r with r = a - k ln 2 formed to
// twice the working precision, the power of two applied last.
double exponentialTimes(double factor, double a);

}  // namespace engine::support
