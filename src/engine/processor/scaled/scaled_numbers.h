#pragma once

// Numbers carried with their binary exponent apart, for values whose
// intermediate sums, products or reciprocals may leave the double range while
// the result they lead to does not, and the formulas built on them: complex
// arithmetic and powers, moduli, roots and logarithms, sums, products and
// means, norms and inner products, the matrix formulas, beta and gamma,
// factorials, permutations and combinations.
//
// One convention holds throughout: a value is mantissa * 2^exponent with the
// mantissa in [0.5, 1) by magnitude (frexp's), and every binary exponent the
// processor reads comes from withoutPowerOfTwo. Scaling by a power of two is
// exact, so every step rounds as it would with an unbounded exponent.
//
// Each family of formulas has one range test, which tells where the plain
// formula on doubles keeps its intermediates inside the range, so that the
// scaling is paid for only where it is needed. Those declared here:
// isModeratePart (complex products and quotients), needsScaledModulus
// (complex roots and logarithms), exponentialOverflows (the complex
// exponential, sine, cosine and hyperbolic functions), isFarTangentDistance
// (the complex tangents), TermRange (inner products and sums of squares),
// PowerSumRange (p-norms), isWithinMatrixBand (the determinant and the
// inverse), stepKeepsRange and leavesNormalRange (folds of real and of
// Complex entries). Four live beside the one formula they guard, as they
// read its operands in its own terms: reachOf in accurate_reals.cpp (the
// complex inverse functions far out and near 0), finishesOnTheDouble and the
// normal-reciprocal test of the harmonic term in scaled_folds (the final step
// of a mean, a harmonic mean's terms), and differenceLeavesRange in
// operators/formulas.cpp (the difference operator's scaled road).
// isModulusNearOne (accurate_reals.h) is no range test but its like: where the
// logarithm of a complex modulus takes its real part from the parts.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/processor/scaled/accurate_reals.h"

namespace engine::support {

// x * 2^exponent for any exponent: an infinity of the sign of x far above the
// double range, the nearest subnormal or a zero below it.
double scaledBy(double x, int64_t exponent);

// The mantissa of a finite x other than zero, in [0.5, 1) by magnitude, its
// power of two added to exponent; any other x as it is. Every binary exponent
// the processor reads is this one: x lies in [2^(e - 1), 2^e) by magnitude.
inline double withoutPowerOfTwo(double x, int64_t& exponent)
{
    if (x == 0 || !std::isfinite(x)) return x;
    int shift = 0;
    const double mantissa = std::frexp(x, &shift);
    exponent += shift;
    return mantissa;
}

// The exponent e of a finite x other than zero, |x| in [2^(e - 1), 2^e); 0 for
// any other x.
inline int64_t binaryExponentOf(double x)
{
    int64_t exponent = 0;
    withoutPowerOfTwo(x, exponent);
    return exponent;
}

// The arithmetic a scaled number needs of its mantissa: a double, or a
// double-double (high + low) where the result must keep about twice the
// double precision.
namespace mantissas {

inline double productOf(double a, double b) { return a * b; }
inline DoubleDouble productOf(const DoubleDouble& a, const DoubleDouble& b) { return support::productOf(a, b); }
inline double quotientOf(double a, double b) { return a / b; }
inline DoubleDouble quotientOf(const DoubleDouble& a, const DoubleDouble& b) { return support::quotientOf(a, b); }
inline double negated(double a) { return -a; }
inline DoubleDouble negated(const DoubleDouble& a) { return negatedValue(a); }
inline double rounded(double a) { return a; }
inline double rounded(const DoubleDouble& a) { return a.high + a.low; }
inline double one(double) { return 1.0; }
inline DoubleDouble one(const DoubleDouble&) { return {1.0, 0.0}; }
inline double leading(double a) { return a; }
inline double leading(const DoubleDouble& a) { return a.high; }
// a without its power of two, the high part deciding it for a double-double.
using support::withoutPowerOfTwo;
inline DoubleDouble withoutPowerOfTwo(const DoubleDouble& a, int64_t& exponent)
{
    const int64_t before = exponent;
    const double high = support::withoutPowerOfTwo(a.high, exponent);
    return {high, scaledBy(a.low, before - exponent)};
}

}  // namespace mantissas

// mantissa * 2^exponent, the mantissa 0 or of magnitude in [0.5, 1) (for a
// double-double, its high part), so that a value whose exponent leaves the
// double range keeps its digits. Every product, quotient and reciprocal
// rounds once, as it would on the mantissas with an unbounded exponent; a
// result that toDouble brings below the normal range rounds a second time
// there, to the subnormal's fewer bits.
template <typename Mantissa>
struct Scaled {
    Mantissa mantissa{};
    int64_t exponent = 0;

    // A finite value, exactly.
    static Scaled of(const Mantissa& x) { return normalized(x, 0); }
    // x * 2^exponent, x finite.
    static Scaled normalized(const Mantissa& x, int64_t exponent);

    // The nearest double, as scaledBy gives it.
    double toDouble() const { return scaledBy(mantissas::rounded(mantissa), exponent); }
    Scaled times(const Scaled& other) const
    {
        return normalized(mantissas::productOf(mantissa, other.mantissa), exponent + other.exponent);
    }
    Scaled dividedBy(const Scaled& other) const
    {
        return normalized(mantissas::quotientOf(mantissa, other.mantissa), exponent - other.exponent);
    }
    // 1 / x; x is not 0.
    Scaled reciprocal() const
    {
        return normalized(mantissas::quotientOf(mantissas::one(mantissa), mantissa), -exponent);
    }
    Scaled negated() const { return {mantissas::negated(mantissa), exponent}; }
    // The sum, rounded once as with an unbounded exponent (of doubles only).
    Scaled plus(const Scaled& other) const requires std::same_as<Mantissa, double>;
};

using ScaledReal = Scaled<double>;
// A value to about twice the double precision whatever its exponent.
using ScaledDoubleDouble = Scaled<DoubleDouble>;

// An exponent beyond this bound makes a value an infinity or zero whatever its
// mantissa; held there, a sum of two exponents stays far inside 64 bits.
inline constexpr int64_t kScaledExponentBound = int64_t{1} << 40;

template <typename Mantissa>
Scaled<Mantissa> Scaled<Mantissa>::normalized(const Mantissa& x, int64_t exponent)
{
    if (mantissas::leading(x) == 0.0) return {x, 0};
    int64_t shift = 0;
    const Mantissa m = mantissas::withoutPowerOfTwo(x, shift);
    return {m, std::clamp(exponent + shift, -kScaledExponentBound, kScaledExponentBound)};
}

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

// A value held exactly as an expansion times 2^exponent, the largest part of
// the expansion about 1 (no part for a zero).
struct ScaledExpansion {
    Expansion mantissa;
    int64_t exponent = 0;

    // A finite value, exactly.
    static ScaledExpansion of(const DoubleDouble& x);

    bool isZero() const { return mantissa.isZero(); }
    // The value, and its quotient by a value other than zero, rounded to
    // nearest as with an unbounded exponent, exactly where the parts of both
    // lie within 2^900 of their largest.
    ScaledReal rounded() const { return ScaledReal::normalized(mantissa.nearest(), exponent); }
    ScaledReal dividedBy(const ScaledExpansion& divisor) const
    {
        return ScaledReal::normalized(mantissa.nearestQuotient(divisor.mantissa), exponent - divisor.exponent);
    }
};

// A sum of products of exact real factors, formed exactly. Each product is
// formed without rounding, two-products by fma on the mantissas and the
// exponents added apart, and the products are summed as a floating-point
// expansion, the largest first, so that a sum that cancels exactly is an
// exact zero whatever the sizes of its terms. Products lying more than
// 2^kNegligibleBelow below the sum of the larger ones (a sum spread over more
// than the whole double range) are left out: together they cannot move it by
// half a unit in the last place, so that its rounded value is then still one
// of the two doubles nearest to the sum. Where the factors are doubles or
// 64-bit integers the parts of the sum lie within 2^900 of the largest.
class ExactSumOfProducts {
public:
    static constexpr int64_t kNegligibleBelow = 700;

    // Adds the product of the factors (one or more), or subtracts it.
    void add(std::span<const ScaledExpansion> factors, bool subtract);
    ScaledExpansion value() const;

private:
    struct Product {
        Expansion mantissa;
        int64_t exponent;  // the product is mantissa * 2^exponent

        // The binary exponent of the product's largest part.
        int64_t topExponent() const { return exponent + binaryExponentOf(mantissa.largest()); }
    };

    std::vector<Product> products;
};

template <typename Mantissa>
Scaled<Mantissa> Scaled<Mantissa>::plus(const Scaled& other) const requires std::same_as<Mantissa, double>
{
    ScaledSum sum(*this);
    sum.add(other);
    return sum.value();
}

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
// half a unit in the last place wherever the root is a normal double: the
// library's square root (correctly rounded), a cube root corrected by one
// Newton step on its exact residual, and for other n a Newton step on the
// logarithms. The one positive root of the processor: nrt, sqrt, cbrt and
// the geometric means all come here.
double positiveRootOf(const ScaledReal& x, uint64_t n);

// The principal square root of z, parts finite, in the half-angle form of
// C99's csqrt: t = sqrt((|x| + |z|) / 2) and the other part |y| / 2t, so that
// neither part comes from a difference, and each part that is an ordinary
// double keeps its digits beside the other, on the negative real axis too. A
// zero y counts as positive (the root of a negative real is +i times the
// root of its magnitude). Every step on scaled reals: no part over- or
// underflows on the way.
ScaledComplex principalSquareRootOf(const ScaledComplex& z);

// The principal n-th root of z (n >= 2, z not 0, parts finite): the square
// root above for n = 2, for other n the positive root of the modulus turned by
// the argument over n. The one principal complex root of the processor: nrt
// and sqrt of a Complex and the geometric means of Complex entries.
ScaledComplex scaledPrincipalRootOf(const ScaledComplex& z, uint64_t n);
ComplexValue principalRootOf(const ScaledComplex& z, uint64_t n);

// The modulus of a complex number whose parts are finite but whose modulus
// may leave the double range, or lie below the normal range where it would
// keep fewer digits than its parts: the parts are brought near 1 by one power
// of two before their squares are summed. The test tells where the plain
// modulus of the doubles would lose anything: the larger part below the
// smallest normal double, or so large that the modulus may overflow.
bool needsScaledModulus(double real, double imaginary);
ScaledReal modulusOf(double real, double imaginary);
ScaledReal modulusOf(const ScaledComplex& z);

// ln x of a positive x: the logarithm of the mantissa brought within a factor
// of the square root of 2 of 1, plus its exponent times ln 2 to twice the
// working precision, so that the sum rounds about once.
double naturalLogarithmOf(const ScaledReal& x);
// ln |x| of an x other than 0 to twice the working precision: the logarithm
// of the mantissa beside its exponent times ln 2, at any exponent.
DoubleDouble logarithmOfMagnitude(const ScaledDoubleDouble& x);

// The range test of the complex exponential and the functions formed from
// it: whether e^a passes the largest double (a finite).
bool exponentialOverflows(double a);

// The range test of the complex tangents: from this distance d on, sinh^2 d
// and sinh d cosh d pass the largest double, while the hyperbolic part of the
// quotient is sign(d) to the last bit and the circular one lies below the
// normal range.
inline constexpr double kFarTangentDistance = 355.0;
inline bool isFarTangentDistance(double d) { return std::fabs(d) >= kFarTangentDistance; }

// factor * e^a for an a whose exponential alone passes the largest double
// while the product may not: e^a = 2^k e^r with r = a - k ln 2 formed to
// twice the working precision, the power of two applied last.
double exponentialTimes(double factor, double a);
// e^a itself, scaled: the same reduction, the power of two kept apart. Of an
// a held as high + low, to twice the double precision however large a is.
ScaledReal scaledExponentialOf(double a);
ScaledDoubleDouble scaledExponentialOf(const DoubleDouble& a);

// Floating formulas of vectors whose intermediate values may leave the double
// range although the result does not: the squares of a vector's elements, the
// products of an inner product, the powers of a p-norm. The operands are
// scaled by exact powers of two into the middle of the range, the same formula
// runs on them, and the result is scaled back. A power of two changes no
// digit, so where no scaled value underflows each rounding is the one the
// plain formula makes at ordinary magnitudes; only a result that itself lies
// beyond the range overflows to an infinity, or underflows.
//
// Each scaled form has a test that tells whether the plain formula keeps its
// intermediates inside the range, so that the scaling is paid for only where
// it is needed. The tests answer no for values that are not finite: scaling
// cannot mend them, and the plain formula decides what they give.

// A sum of terms, each added as it comes: whether the plain sum would leave
// the range, a term overflowing or underflowing (a nonzero term below the
// normal range) or a partial sum overflowing. No for a value that is not
// finite.
class TermRange {
public:
    // The largest term and sum of magnitudes that leave every partial sum
    // room below the largest double: 2^kLargestTermExponent.
    static constexpr int kLargestTermExponent = 1020;
    static constexpr double kLargestTerm = 0x1p1020;
    // x y, as a term of a sum of products.
    void addProduct(double x, double y);
    // A term formed from factors that are all nonzero or not.
    void addTerm(double term, bool factorsNonzero);
    // A value that is not finite.
    void refuse() { finite = false; }
    bool leaves() const { return finite && (beyond || magnitudes > kLargestTerm); }

private:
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

// The range test of the matrix formulas (the determinant and the inverse):
// where the exponent of every part of every entry lies within the band for
// reach, products of reach factors (3 for the eliminations, which divide
// each row by its pivot) stay within 2^+-900, leaving more than
// a hundred bits of the double range for the sums, quotients and
// cancellation around them. A zero and a value that is not finite (which
// scaling cannot mend) lie within every band; exact values lie within 2^+-64
// of 1, inside every band.
int matrixBandFor(uint64_t reach);
inline bool isWithinMatrixBand(double part, int band)
{
    const int64_t exponent = binaryExponentOf(part);
    return -band <= exponent && exponent <= band;
}

// The range test of the folds of real entries (sums, products, means), taken
// on the result of the step on doubles: a sum that is finite, and a product
// that is finite and, where no factor is zero, normal, rounds as it would
// with an unbounded exponent.
inline bool stepKeepsRange(double result, bool isProduct, bool factorsNonzero)
{
    if (!std::isfinite(result)) return false;
    return !(isProduct && std::fabs(result) < DBL_MIN && factorsNonzero);
}

// The range test of the folds of Complex entries (sums, products, means): a
// scaled term or running value with a part below the normal range, or so near
// its top that the modulus a mean's final step takes would overflow, means
// that the double steps of the fold on elements lose a digit or overflow.
inline bool leavesNormalRange(const ScaledReal& x)
{
    return x.mantissa != 0.0 && (x.exponent < DBL_MIN_EXP || x.exponent >= DBL_MAX_EXP);
}
inline bool leavesNormalRange(const ScaledComplex& z)
{
    return leavesNormalRange(z.real) || leavesNormalRange(z.imaginary);
}

}  // namespace engine::support
