#include "engine/processor/scaled/scaled_numbers.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/processor/scaled/accurate_reals.h"

namespace engine::support {

namespace {

// Beyond this power of two every double of the ranges used here (magnitudes
// from 2^-1074 to below 2^1100) is scaled to an infinity or a zero.
constexpr int64_t kBeyondEveryScale = 2200;

}  // namespace

double scaledBy(double x, int64_t exponent)
{
    return std::ldexp(x, static_cast<int>(std::clamp(exponent, -kBeyondEveryScale, kBeyondEveryScale)));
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

ScaledReal ScaledSum::value() const { return ScaledReal::normalized(sum, exponent); }

ScaledExpansion ScaledExpansion::of(const DoubleDouble& x)
{
    const ScaledDoubleDouble scaled = ScaledDoubleDouble::of(x);
    return {Expansion(scaled.mantissa), scaled.exponent};
}

void ExactSumOfProducts::add(std::span<const ScaledExpansion> factors, bool subtract)
{
    Product product{factors[0].mantissa.times(subtract ? -1.0 : 1.0), factors[0].exponent};
    for (const ScaledExpansion& factor : factors.subspan(1)) {
        product.mantissa = product.mantissa.times(factor.mantissa);
        product.exponent += factor.exponent;
    }
    if (!product.mantissa.isZero()) products.push_back(std::move(product));
}

// The running sum is held as an expansion times 2^exponent, brought before
// each product to the exponent of the larger of the two, so that both lie
// below 1 as they are added. A product of doubles or 64-bit integers spans at
// most about 200 bits (three of 53 bits, or of 64), and the sum's lowest bit
// is that of a product added so far, each no smaller than the one added now:
// so no bit falls below 2^-900 of the sum while it lies within 2^700 of the
// product, and the sum stays exact.
ScaledExpansion ExactSumOfProducts::value() const
{
    std::vector<const Product*> largestFirst;
    for (const Product& product : products) largestFirst.push_back(&product);
    std::sort(largestFirst.begin(), largestFirst.end(),
              [](const Product* a, const Product* b) { return a->topExponent() > b->topExponent(); });
    Expansion sum;
    int64_t exponent = 0;
    for (const Product* product : largestFirst) {
        const int64_t top = product->topExponent();
        if (sum.isZero()) {
            exponent = top;
        } else {
            const int64_t sumTop = exponent + binaryExponentOf(sum.largest());
            if (sumTop - top > kNegligibleBelow) break;
            const int64_t common = std::max(sumTop, top);
            sum.multiplyByPowerOfTwo(exponent - common);
            exponent = common;
        }
        sum.addTimesPowerOfTwo(product->mantissa, product->exponent - exponent);
    }
    if (sum.isZero()) return {};
    const int64_t top = binaryExponentOf(sum.largest());
    sum.multiplyByPowerOfTwo(-top);
    return {std::move(sum), exponent + top};
}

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
    return ScaledDoubleDouble::normalized(sumOf(exactProductOf(re, re), exactProductOf(im, im)), 2 * exponent);
}

}  // namespace

ScaledComplex scaledReciprocalOfPower(const ScaledComplex& z, uint64_t k)
{
    const ScaledComplex numerator = powerOf(ScaledComplex{z.real, z.imaginary.negated()}, k,
                                            [](const ScaledComplex& a, const ScaledComplex& b) { return a.times(b); });
    // The denominator to twice the working precision: a rounding of |z|^2
    // would be magnified k times in its power.
    const ScaledDoubleDouble denominator = powerOf(
        squaredModulusOf(z), k, [](const ScaledDoubleDouble& a, const ScaledDoubleDouble& b) { return a.times(b); });
    // A denominator whose exponent has reached the bound has lost its true
    // exponent, but each quotient is a zero (the denominator's square root
    // bounds every part of the numerator) or, for a part other than zero, an
    // infinity, whatever that exponent is.
    const auto quotient = [&](const ScaledReal& part) {
        if (denominator.exponent >= kScaledExponentBound) return ScaledReal{std::copysign(0.0, part.mantissa), 0};
        if (denominator.exponent <= -kScaledExponentBound && part.mantissa != 0.0)
            return ScaledReal{part.mantissa, kScaledExponentBound};
        const DoubleDouble q = quotientOf({part.mantissa, 0.0}, denominator.mantissa);
        return ScaledReal::normalized(q.high + q.low, part.exponent - denominator.exponent);
    };
    return {quotient(numerator.real), quotient(numerator.imaginary)};
}

ComplexValue reciprocalOfPower(const ComplexValue& z, uint64_t k)
{
    return scaledReciprocalOfPower(ScaledComplex::of(z), k).toValue();
}

namespace {

// The real cube root of v, exact where v is the cube of a double: the library's
// root, which may miss by a unit in the last place, takes one Newton step
// against the residual v - r^3, formed without rounding error. v is first scaled
// by a power of 8 so that the cube and its error terms stay normal doubles.
double cubeRootOf(double v)
{
    if (v == 0.0 || !std::isfinite(v)) return std::cbrt(v);
    const auto shift = static_cast<int>(binaryExponentOf(v) / 3);
    const double scaled = std::ldexp(v, -3 * shift);
    const double root = std::cbrt(scaled);
    const double square = root * root;
    const double squareError = std::fma(root, root, -square);
    const double cube = square * root;
    const double cubeError = std::fma(square, root, -cube);
    const double residual = ((scaled - cube) - cubeError) - squareError * root;
    return std::ldexp(root + residual / (3.0 * square), shift);
}

// The root of r' = m 2^r, 0 <= r < n, which lies in [2^(-1/n), 2): the
// estimate misses by a few units in the last place. One Newton step on the
// logarithms removes that: ln of the estimate's n-th power exceeds the ln of
// r' by about n times the relative error, and both are formed to about twice
// the working precision, so the excess keeps its own digits while each
// logarithm may be large.
double rootOfReducedRadicand(double mantissa, int64_t remainder, uint64_t n)
{
    const auto degree = static_cast<double>(n);
    const auto shift = static_cast<double>(remainder);
    if (n == 2) return std::sqrt(std::ldexp(mantissa, static_cast<int>(remainder)));
    if (n == 3) return cubeRootOf(std::ldexp(mantissa, static_cast<int>(remainder)));
    const double estimate = std::exp2(shift / degree) * std::pow(mantissa, 1.0 / degree);
    const DoubleDouble lnRadicand = sumOf(logarithmOf({mantissa, 0.0}), productOf({shift, 0.0}, kLn2));
    const DoubleDouble lnPower = productOf(logarithmOf({estimate, 0.0}), {degree, 0.0});
    const DoubleDouble excess = sumOf(lnPower, negatedValue(lnRadicand));
    return estimate - estimate * (excess.high / degree);
}

}  // namespace

double positiveRootOf(const ScaledReal& x, uint64_t n)
{
    // x = r' 2^(q n) for r' = m 2^r and 0 <= r < n: the root is 2^q times the
    // root of r'.
    const auto index = static_cast<int64_t>(n);
    int64_t quotient = x.exponent / index;
    int64_t remainder = x.exponent % index;
    if (remainder < 0) {
        remainder += index;
        --quotient;
    }
    return scaledBy(rootOfReducedRadicand(x.mantissa, remainder, n), quotient);
}

namespace {

ScaledReal magnitudeOf(const ScaledReal& x) { return {std::fabs(x.mantissa), x.exponent}; }

// The square root of a positive scaled real, its exponent made even first.
ScaledReal squareRootOf(const ScaledReal& x)
{
    const int64_t odd = x.exponent & 1;
    return ScaledReal::normalized(std::sqrt(std::ldexp(x.mantissa, static_cast<int>(odd))), (x.exponent - odd) / 2);
}

}  // namespace

ScaledComplex principalSquareRootOf(const ScaledComplex& z)
{
    const ScaledReal sum = magnitudeOf(z.real).plus(modulusOf(z));
    const ScaledReal t = squareRootOf({sum.mantissa, sum.exponent - 1});
    ScaledReal other = magnitudeOf(z.imaginary).dividedBy({t.mantissa, t.exponent + 1});
    if (z.real.mantissa < 0.0) {
        if (z.imaginary.mantissa < 0.0) return {other, t.negated()};
        return {other, t};
    }
    if (z.imaginary.mantissa < 0.0) other = other.negated();
    return {t, other};
}

ScaledComplex scaledPrincipalRootOf(const ScaledComplex& z, uint64_t n)
{
    if (n == 2) return principalSquareRootOf(z);
    const ScaledReal modulus = modulusOf(z);
    const auto root = ScaledReal::of(positiveRootOf(modulus, n));
    if (z.imaginary.mantissa == 0.0 && z.real.mantissa > 0.0) return {root, ScaledReal::of(0.0)};
    // The parts at a common exponent: their quotient, and so the argument, is kept.
    const int64_t exponent = std::max(z.real.mantissa == 0.0 ? z.imaginary.exponent : z.real.exponent,
                                      z.imaginary.mantissa == 0.0 ? z.real.exponent : z.imaginary.exponent);
    const double re = scaledBy(z.real.mantissa, z.real.exponent - exponent);
    const double im = scaledBy(z.imaginary.mantissa, z.imaginary.exponent - exponent);
    const double angle = std::atan2(im, re) / static_cast<double>(n);
    return {root.times(ScaledReal::of(std::cos(angle))), root.times(ScaledReal::of(std::sin(angle)))};
}

ComplexValue principalRootOf(const ScaledComplex& z, uint64_t n) { return scaledPrincipalRootOf(z, n).toValue(); }

bool needsScaledModulus(double real, double imaginary)
{
    const double larger = std::fmax(std::fabs(real), std::fabs(imaginary));
    return std::isfinite(larger) && larger != 0.0 && !(larger >= DBL_MIN && larger < 0x1p1023);
}

ScaledReal modulusOf(double real, double imaginary) { return modulusOf(ScaledComplex::of({real, imaginary})); }

// The parts brought near 1 by the power of two of the larger before their
// squares are summed: a part lost in that scaling lies below 2^-1074 of the
// other, which the modulus does not see.
ScaledReal modulusOf(const ScaledComplex& z)
{
    const bool realLarger =
        z.imaginary.mantissa == 0.0 || (z.real.mantissa != 0.0 && z.real.exponent >= z.imaginary.exponent);
    const int64_t exponent = realLarger ? z.real.exponent : z.imaginary.exponent;
    const double modulus = std::hypot(scaledBy(z.real.mantissa, z.real.exponent - exponent),
                                      scaledBy(z.imaginary.mantissa, z.imaginary.exponent - exponent));
    return ScaledReal::normalized(modulus, exponent);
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

DoubleDouble logarithmOfMagnitude(const ScaledDoubleDouble& x)
{
    const DoubleDouble mantissa = x.mantissa.high < 0 ? negatedValue(x.mantissa) : x.mantissa;
    return sumOf(logarithmOf(mantissa), multipleOfLn2(x.exponent));
}

namespace {

// a = k ln 2 + r, |r| about ln 2 / 2 at most, r formed to twice the working
// precision before it rounds. Beyond 2^12 e^a is an infinity or zero times
// every finite factor, so a is clamped there.
struct ReducedExponent {
    int64_t k;
    double r;
};

ReducedExponent reducedExponentOf(double a)
{
    const double exponent = std::clamp(a, -0x1p12, 0x1p12);
    const double k = std::nearbyint(exponent / kLn2.high);
    return {static_cast<int64_t>(k), std::fma(-k, kLn2.low, std::fma(-k, kLn2.high, exponent))};
}

}  // namespace

bool exponentialOverflows(double a) { return std::isfinite(a) && std::isinf(std::exp(a)); }

double exponentialTimes(double factor, double a)
{
    const ReducedExponent reduced = reducedExponentOf(a);
    return scaledBy(factor * std::exp(reduced.r), reduced.k);
}

ScaledReal scaledExponentialOf(double a)
{
    const ReducedExponent reduced = reducedExponentOf(a);
    return ScaledReal::normalized(std::exp(reduced.r), reduced.k);
}

// The reduction on high + low, and e^r from its series; where a is clamped the
// power of two alone decides.
ScaledDoubleDouble scaledExponentialOf(const DoubleDouble& a)
{
    if (std::isnan(a.high)) return ScaledDoubleDouble::of(a);
    const int64_t k = reducedExponentOf(a.high).k;
    if (std::fabs(a.high) >= 0x1p12) return ScaledDoubleDouble::normalized({1.0, 0.0}, k);
    const DoubleDouble r = sumOf(a, negatedValue(multipleOfLn2(static_cast<int>(k))));
    return ScaledDoubleDouble::normalized(exponentialNearZero(r), k);
}

void TermRange::addProduct(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        refuse();
        return;
    }
    addTerm(x * y, x != 0.0 && y != 0.0);
}

// A normal term stays exact to its one rounding; a zero is a true zero only
// where some factor is.
void TermRange::addTerm(double term, bool factorsNonzero)
{
    if (!std::isfinite(term)) {
        beyond = true;
        return;
    }
    const double magnitude = std::fabs(term);
    if (magnitude == 0.0 ? factorsNonzero : !(magnitude >= DBL_MIN && magnitude <= kLargestTerm)) beyond = true;
    magnitudes += magnitude;
}

// Each product is its factors' mantissas multiplied, rounded once as the plain
// product is, with the sum of their exponents apart. The largest is brought to
// just below 2^1022 / 2^b, b the bits of the count, so that no partial sum of
// the count of terms can overflow; a term can only underflow where it lies some
// 2^2000 below the largest.
double scaledDotProduct(std::span<const double> x, std::span<const double> y)
{
    const auto termOf = [&](std::size_t i, int64_t& exponent) {
        exponent = 0;
        return withoutPowerOfTwo(x[i], exponent) * withoutPowerOfTwo(y[i], exponent);
    };
    std::optional<int64_t> largest;
    for (std::size_t i = 0; i < x.size(); ++i) {
        int64_t exponent = 0;
        if (termOf(i, exponent) != 0.0) largest = std::max(largest.value_or(exponent), exponent);
    }
    const int64_t shift =
        largest ? DBL_MAX_EXP - 2 - static_cast<int64_t>(std::bit_width(x.size())) - *largest : int64_t{0};
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        int64_t exponent = 0;
        const double mantissa = termOf(i, exponent);
        const double term = scaledBy(mantissa, exponent + shift);
        sum = i == 0 ? term : sum + term;
    }
    return scaledBy(sum, -shift);
}

ComplexValue scaledComplexDotProduct(std::span<const ComplexValue> x, std::span<const ComplexValue> y)
{
    const auto termOf = [&](std::size_t i) {
        return ScaledComplex::of(x[i]).times(ScaledComplex::of({y[i].real, -y[i].imaginary}));
    };
    ScaledComplex sum = termOf(0);
    for (std::size_t i = 1; i < x.size(); ++i) sum = sum.plus(termOf(i));
    return sum.toValue();
}

// A sum of magnitudes (p = 1) forms no term beyond the values themselves and
// never passes its own result. A higher power is judged by its bounds, without
// forming it: with |v| in [2^(e-1), 2^e), |v|^p lies in [2^((e-1)p), 2^(ep)).
// Where the lower bound lies below the normal range the term counts as lost
// there, where the upper one passes the largest term as beyond it; otherwise
// the upper bound stands for the term.
void PowerSumRange::add(double v)
{
    if (!std::isfinite(v)) {
        terms.refuse();
    } else if (p == 2) {
        terms.addTerm(v * v, v != 0.0);
    } else if (p != 1 && v != 0.0) {
        const int64_t e = binaryExponentOf(v);
        const double lowest = static_cast<double>(e - 1) * static_cast<double>(p);
        const double highest = static_cast<double>(e) * static_cast<double>(p);
        if (lowest < DBL_MIN_EXP - 1) {
            terms.addTerm(0.0, true);
        } else if (highest > TermRange::kLargestTermExponent) {
            terms.addTerm(HUGE_VAL, true);
        } else {
            terms.addTerm(std::ldexp(1.0, static_cast<int>(highest)), true);
        }
    }
}

double scaledPowerNorm(std::span<const double> values, uint64_t p)
{
    double largest = 0.0;
    for (const double v : values) largest = std::max(largest, std::fabs(v));
    if (largest == 0.0) return 0.0;
    if (p == 2) {
        const int64_t exponent = binaryExponentOf(largest);
        double sum = 0.0;
        for (const double v : values) {
            const double part = scaledBy(v, -exponent);
            sum += part * part;
        }
        return scaledBy(std::sqrt(sum), exponent);
    }
    const auto exponent = static_cast<double>(p);
    double sum = 0.0;
    for (const double v : values) sum += std::pow(std::fabs(v) / largest, exponent);
    return largest * std::pow(sum, 1.0 / exponent);
}

// Products of this many bits of exponent leave more than a hundred bits of the
// double range around them.
int matrixBandFor(uint64_t reach)
{
    constexpr uint64_t kOrdinaryBits = 900;
    return static_cast<int>(kOrdinaryBits / std::max<uint64_t>(reach, 1));
}

}  // namespace engine::support
