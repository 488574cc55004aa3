#include "engine/processor/scaled_numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "engine/processor/accurate_reals.h"

namespace engine::support {

namespace {

// Beyond this power of two every double of the ranges used here (magnitudes
// from 2^-1074 to below 2^1100) is scaled to an infinity or a zero.
constexpr int64_t kBeyondEveryScale = 2200;

// An exponent beyond this bound makes a value an infinity or zero whatever its
// mantissa; held there, a sum of two exponents stays far inside 64 bits.
constexpr int64_t kExponentBound = int64_t{1} << 40;

ScaledReal normalized(double x, int64_t exponent)
{
    if (x == 0.0) return {x, 0};
    int shift = 0;
    const double mantissa = std::frexp(x, &shift);
    return {mantissa, std::clamp(exponent + shift, -kExponentBound, kExponentBound)};
}

}  // namespace

double scaledBy(double x, int64_t exponent)
{
    return std::ldexp(x, static_cast<int>(std::clamp(exponent, -kBeyondEveryScale, kBeyondEveryScale)));
}

double withoutPowerOfTwo(double x, int64_t& exponent)
{
    if (x == 0 || !std::isfinite(x)) return x;
    int shift = 0;
    const double mantissa = std::frexp(x, &shift);
    exponent += shift;
    return mantissa;
}

ScaledReal ScaledReal::of(double x) { return normalized(x, 0); }

ScaledReal ScaledReal::times(const ScaledReal& other) const
{
    return normalized(mantissa * other.mantissa, exponent + other.exponent);
}

ScaledReal ScaledReal::reciprocal() const { return normalized(1.0 / mantissa, -exponent); }

ScaledReal ScaledReal::plus(const ScaledReal& other) const
{
    ScaledSum sum(*this);
    sum.add(other);
    return sum.value();
}

ScaledReal ScaledReal::dividedBy(const ScaledReal& other) const
{
    return normalized(mantissa / other.mantissa, exponent - other.exponent);
}

ScaledComplex ScaledComplex::plus(const ScaledComplex& other) const
{
    return {real.plus(other.real), imaginary.plus(other.imaginary)};
}

ScaledComplex ScaledComplex::times(const ScaledComplex& other) const
{
    const ScaledReal imIm = imaginary.times(other.imaginary);
    const ScaledReal imRe = imaginary.times(other.real);
    return {real.times(other.real).plus(imIm.negated()), real.times(other.imaginary).plus(imRe)};
}

ScaledReal ScaledComplex::squaredModulus() const { return real.times(real).plus(imaginary.times(imaginary)); }

ScaledComplex ScaledComplex::dividedBy(const ScaledComplex& divisor) const
{
    const ScaledReal s = divisor.squaredModulus();
    const ScaledReal realPart = real.times(divisor.real).plus(imaginary.times(divisor.imaginary));
    const ScaledReal imaginaryPart = imaginary.times(divisor.real).plus(real.times(divisor.imaginary).negated());
    return {realPart.dividedBy(s), imaginaryPart.dividedBy(s)};
}

ScaledComplex ScaledComplex::realOver(const ScaledReal& x, const ScaledComplex& divisor)
{
    const ScaledReal s = divisor.squaredModulus();
    return {x.times(divisor.real).dividedBy(s), x.times(divisor.imaginary).dividedBy(s).negated()};
}

void ScaledSum::add(const ScaledReal& term)
{
    // A zero term adds as a zero double does, signs of zero included.
    if (term.mantissa == 0.0) {
        sum += term.mantissa;
        return;
    }
    if (sum == 0.0 || term.exponent > exponent) {
        sum = scaledBy(sum, exponent - term.exponent);
        exponent = term.exponent;
    }
    sum += scaledBy(term.mantissa, term.exponent - exponent);
}

ScaledReal ScaledSum::value() const { return normalized(sum, exponent); }

namespace {

// x^k for k >= 1 by square-and-multiply, the first factor taken as it is.
template <typename Scaled, typename Times>
Scaled powerOf(Scaled base, uint64_t k, Times times)
{
    std::optional<Scaled> power;
    for (; k != 0; k >>= 1) {
        if ((k & 1) != 0) power = power ? times(*power, base) : base;
        if ((k >> 1) != 0) base = times(base, base);
    }
    return *power;
}

// A positive value to twice the working precision with its binary exponent
// apart: (high + low) 2^exponent, high in [0.5, 1).
struct ScaledDoubleDouble {
    DoubleDouble mantissa;
    int64_t exponent;
};

ScaledDoubleDouble normalized(const DoubleDouble& x, int64_t exponent)
{
    int shift = 0;
    const double high = std::frexp(x.high, &shift);
    return {{high, std::ldexp(x.low, -shift)}, std::clamp(exponent + shift, -kExponentBound, kExponentBound)};
}

// |z|^2 of a z other than 0, its parts brought to the exponent of the larger
// and their squares summed exactly but for a rounding near 2^-106: a part
// lost in that scaling lies below 2^-1000 of the other.
ScaledDoubleDouble squaredModulusOf(const ScaledComplex& z)
{
    const bool realLarger =
        z.imaginary.mantissa == 0.0 || (z.real.mantissa != 0.0 && z.real.exponent >= z.imaginary.exponent);
    const int64_t exponent = realLarger ? z.real.exponent : z.imaginary.exponent;
    const double re = scaledBy(z.real.mantissa, z.real.exponent - exponent);
    const double im = scaledBy(z.imaginary.mantissa, z.imaginary.exponent - exponent);
    return normalized(sumOf(exactProductOf(re, re), exactProductOf(im, im)), 2 * exponent);
}

}  // namespace

ScaledComplex scaledReciprocalOfPower(const ScaledComplex& z, uint64_t k)
{
    const ScaledComplex numerator = powerOf(ScaledComplex{z.real, z.imaginary.negated()}, k,
                                            [](const ScaledComplex& a, const ScaledComplex& b) { return a.times(b); });
    // The denominator to twice the working precision: a rounding of |z|^2
    // would be magnified k times in its power.
    const ScaledDoubleDouble denominator =
        powerOf(squaredModulusOf(z), k, [](const ScaledDoubleDouble& a, const ScaledDoubleDouble& b) {
            return normalized(productOf(a.mantissa, b.mantissa), a.exponent + b.exponent);
        });
    // A denominator whose exponent has reached the bound has lost its true
    // exponent, but each quotient is a zero (the denominator's square root
    // bounds every part of the numerator) or, for a part other than zero, an
    // infinity, whatever that exponent is.
    const auto quotient = [&](const ScaledReal& part) {
        if (denominator.exponent >= kExponentBound) return ScaledReal{std::copysign(0.0, part.mantissa), 0};
        if (denominator.exponent <= -kExponentBound && part.mantissa != 0.0)
            return ScaledReal{part.mantissa, kExponentBound};
        const DoubleDouble q = quotientOf({part.mantissa, 0.0}, denominator.mantissa);
        return normalized(q.high + q.low, part.exponent - denominator.exponent);
    };
    return {quotient(numerator.real), quotient(numerator.imaginary)};
}

ComplexValue reciprocalOfPower(const ComplexValue& z, uint64_t k)
{
    return scaledReciprocalOfPower(ScaledComplex::of(z), k).toValue();
}

double positiveRootOf(const ScaledReal& x, uint64_t n)
{
    // x = r' 2^(q n) for r' = m 2^r and 0 <= r < n: the root is 2^q times the
    // root of r', which lies in [2^(-1/n), 2).
    const auto index = static_cast<int64_t>(n);
    int64_t quotient = x.exponent / index;
    int64_t remainder = x.exponent % index;
    if (remainder < 0) {
        remainder += index;
        --quotient;
    }
    const auto degree = static_cast<double>(n);
    const auto shift = static_cast<double>(remainder);
    const double estimate = std::exp2(shift / degree) * std::pow(x.mantissa, 1.0 / degree);
    // The estimate misses by a few units in the last place. One Newton step on
    // the logarithms removes that: ln of the estimate's n-th power exceeds the
    // ln of r' by about n times the relative error, and both are formed to
    // about twice the working precision, so the excess keeps its own digits
    // while each logarithm may be large.
    const DoubleDouble lnRadicand = sumOf(logarithmOf({x.mantissa, 0.0}), productOf({shift, 0.0}, kLn2));
    const DoubleDouble lnPower = productOf(logarithmOf({estimate, 0.0}), {degree, 0.0});
    const DoubleDouble excess = sumOf(lnPower, negatedValue(lnRadicand));
    const double root = estimate - estimate * (excess.high / degree);
    return scaledBy(root, quotient);
}

bool needsScaledModulus(double real, double imaginary)
{
    const double larger = std::fmax(std::fabs(real), std::fabs(imaginary));
    return std::isfinite(larger) && larger != 0.0 && !(larger >= DBL_MIN && larger < 0x1p1023);
}

ScaledReal modulusOf(double real, double imaginary)
{
    int exponent = 0;
    std::frexp(std::fmax(std::fabs(real), std::fabs(imaginary)), &exponent);
    const double modulus = std::hypot(std::ldexp(real, -exponent), std::ldexp(imaginary, -exponent));
    return normalized(modulus, exponent);
}

double naturalLogarithmOf(const ScaledReal& x)
{
    double mantissa = x.mantissa;
    int64_t exponent = x.exponent;
    if (mantissa < 0x1.6a09e667f3bcdp-1) {  // the square root of 1/2
        mantissa *= 2.0;
        --exponent;
    }
    const auto e = static_cast<double>(exponent);
    return std::fma(e, kLn2.high, std::fma(e, kLn2.low, std::log(mantissa)));
}

double exponentialTimes(double factor, double a)
{
    // Beyond 2^12 the product is an infinity or zero for every finite factor.
    const double exponent = std::clamp(a, -0x1p12, 0x1p12);
    const double k = std::nearbyint(exponent / kLn2.high);
    const double r = std::fma(-k, kLn2.low, std::fma(-k, kLn2.high, exponent));
    return scaledBy(factor * std::exp(r), static_cast<int64_t>(k));
}

}  // namespace engine::support
