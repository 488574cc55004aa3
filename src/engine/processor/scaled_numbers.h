#pragma once

// Doubles carried with their binary exponent apart, for running values whose
// intermediate sums, products or reciprocals may leave the double range while
// the result they lead to does not. The mantissa keeps the 53 bits of a
// double, and scaling by a power of two is exact, so every step rounds as it
// would with an unbounded exponent.

#include <cstdint>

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
