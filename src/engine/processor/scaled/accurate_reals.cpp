#include "engine/processor/scaled/accurate_reals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::support {

namespace {

// Below these magnitudes the functions of the double are well-conditioned
// enough; above them the forms from the distance to the unit take over.
constexpr double kInverseCircularForm = 0.5;
constexpr double kInverseTanhForm = 0.5;
// Up to this distance beyond the unit the real part of atanh goes through log1p.
constexpr double kInverseTanhBeyond = 1.0;
// Within these distances of 1 the logarithm and acosh go through log1p.
constexpr double kLogarithmForm = 0.5;
constexpr double kAcoshForm = 1.0;

// n as high + low, both exact: high is n cut toward zero to the bits a double
// holds, low the rest. Cut in integers: a conversion of the 64-bit n to a
// double may keep all its bits until the double is stored (on 32-bit x86), so
// that n less its converted value would be 0.
DoubleDouble splitInteger(int64_t n)
{
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const int cut = std::max(0, static_cast<int>(std::bit_width(magnitude)) - std::numeric_limits<double>::digits);
    const uint64_t leading = magnitude >> cut << cut;
    const double sign = n < 0 ? -1.0 : 1.0;
    return {sign * static_cast<double>(leading), sign * static_cast<double>(magnitude - leading)};
}

// high + low with low brought below half a unit in the last place of high;
// |low| is at most |high|.
DoubleDouble renormalized(double high, double low)
{
    const double sum = high + low;
    return {sum, low - (sum - high)};
}

// (p + offset q) / q for an offset of 1 or -1: the exact distance of p/q from
// -offset, rounded once. The fallback stands in where the sum leaves the
// 64-bit range or q is 0.
double distanceFrom(const RationalValue& r, int64_t offset, double fallback)
{
    const int64_t p = r.getNumerator();
    const int64_t q = r.getDenominator();
    if (q == 0) return fallback;
    const bool overflows = offset > 0 ? addOverflows(p, q) : subOverflows(p, q);
    if (overflows) return fallback;
    return quotientOf(offset > 0 ? p + q : p - q, q).high;
}

// |x| - 1, from the distance on the side of x.
double excessOfMagnitude(const UnitDistances& x) { return x.nearest < 0 ? -x.plusOne : x.minusOne; }

// A distance whose sign the domain tests on the double contradict counts as
// zero; a NaN stays a NaN.
double atLeastZero(double distance) { return distance <= 0.0 ? 0.0 : distance; }

// acos |x| = 2 asin(sqrt((1 - |x|) / 2)) for |x| up to 1: small where |x| is
// near 1, and as accurate as 1 - |x|.
double arccosineOfMagnitude(const UnitDistances& x)
{
    const double deficit = atLeastZero(-excessOfMagnitude(x));
    return 2.0 * std::asin(std::sqrt(deficit / 2.0));
}

// c - a for the constant c = high + low and a below c.
double constantMinus(const DoubleDouble& c, double a) { return c.high - (a - c.low); }

}  // namespace

DoubleDouble quotientOf(int64_t numerator, int64_t denominator)
{
    const DoubleDouble n = splitInteger(numerator);
    const DoubleDouble d = splitInteger(denominator);
    const double high = n.high / d.high;
    if (high == 0.0 || !std::isfinite(high)) return {high, 0.0};
    // The remainder of a rounded quotient of two doubles is itself a double,
    // which fma gives exactly; the low parts of n and d only correct it.
    const double remainder = std::fma(-high, d.high, n.high) + n.low - high * d.low;
    return renormalized(high, remainder / d.high);
}

DoubleDouble splitValue(const ElementPtr& x)
{
    if (x->isType(ElementType::Floating)) return {as<Floating>(x).getValue(), 0.0};
    const RationalValue r = exactValue(x);
    if (r.getDenominator() == 0) return {r.toDouble(), 0.0};
    return quotientOf(r.getNumerator(), r.getDenominator());
}

DoubleDouble exactSumOf(double a, double b)
{
    const double high = a + b;
    const double bPart = high - a;
    return {high, (a - (high - bPart)) + (b - bPart)};
}

DoubleDouble exactProductOf(double a, double b)
{
    const double high = a * b;
    return {high, std::fma(a, b, -high)};
}

DoubleDouble sumOf(const DoubleDouble& a, const DoubleDouble& b)
{
    const DoubleDouble sum = exactSumOf(a.high, b.high);
    return renormalized(sum.high, sum.low + a.low + b.low);
}

void Expansion::Parts::push_back(double x)
{
    if (count == local.size() && heap.empty()) heap.assign(local.begin(), local.end());
    if (heap.empty()) {
        local[count] = x;
    } else {
        heap.resize(count);
        heap.push_back(x);
    }
    ++count;
}

Expansion::Expansion(const DoubleDouble& x)
{
    add(x.high);
    add(x.low);
}

// Grow-Expansion with zero elimination: x is carried up through the parts, each
// two-sum leaving its rest in place.
void Expansion::add(double x)
{
    double carried = x;
    size_t kept = 0;
    for (const double part : parts) {
        const DoubleDouble sum = exactSumOf(carried, part);
        carried = sum.high;
        if (sum.low != 0.0) parts[kept++] = sum.low;
    }
    parts.shrink(kept);
    if (carried != 0.0) parts.push_back(carried);
}

void Expansion::add(const Expansion& other)
{
    for (const double part : other.parts) add(part);
    compress();
}

void Expansion::addProduct(const Expansion& other, double factor)
{
    forEachPartOfProduct(other, factor, [this](double part) { add(part); });
    compress();
}

void Expansion::addTimesPowerOfTwo(const Expansion& other, int64_t exponent)
{
    for (const double part : other.parts) add(scaledBy(part, exponent));
    compress();
}

// Shewchuk's Compress, in place: from the top down each part is added to the
// carried value, a rest that stays kept above; then from the bottom up again,
// so that the parts no longer touch and are as few as the value needs.
void Expansion::compress()
{
    if (parts.size() < 2) return;
    size_t bottom = parts.size() - 1;
    double carried = parts[bottom];
    for (size_t i = bottom; i-- > 0;) {
        const DoubleDouble sum = exactSumOf(carried, parts[i]);
        if (sum.low != 0.0) {
            parts[bottom--] = sum.high;
            carried = sum.low;
        } else {
            carried = sum.high;
        }
    }
    parts[bottom] = carried;
    size_t top = 0;
    for (size_t i = bottom + 1; i < parts.size(); ++i) {
        const DoubleDouble sum = exactSumOf(parts[i], carried);
        if (sum.low != 0.0) parts[top++] = sum.low;
        carried = sum.high;
    }
    parts[top++] = carried;
    parts.shrink(top);
}

// Scale-Expansion with zero elimination.
template <typename Sink>
void Expansion::forEachPartOfProduct(const Expansion& other, double factor, Sink&& sink)
{
    if (other.parts.empty() || factor == 0.0) return;
    const auto keep = [&sink](double part) {
        if (part != 0.0) sink(part);
    };
    const DoubleDouble first = exactProductOf(other.parts.begin()[0], factor);
    keep(first.low);
    double carried = first.high;
    for (const double* part = other.parts.begin() + 1; part != other.parts.end(); ++part) {
        const DoubleDouble term = exactProductOf(*part, factor);
        const DoubleDouble low = exactSumOf(carried, term.low);
        keep(low.low);
        const DoubleDouble high = exactSumOf(term.high, low.high);
        keep(high.low);
        carried = high.high;
    }
    keep(carried);
}

Expansion Expansion::times(double factor) const
{
    Expansion product;
    forEachPartOfProduct(*this, factor, [&product](double part) { product.parts.push_back(part); });
    return product;
}

Expansion Expansion::times(const Expansion& other) const
{
    Expansion product;
    for (const double part : other.parts) product.addProduct(*this, part);
    return product;
}

void Expansion::multiplyByPowerOfTwo(int64_t exponent)
{
    size_t kept = 0;
    for (const double part : parts) {
        const double x = scaledBy(part, exponent);
        if (x != 0.0) parts[kept++] = x;
    }
    parts.shrink(kept);
}

double Expansion::estimate() const
{
    double sum = 0.0;
    for (const double part : parts) sum += part;
    return sum;
}

DoubleDouble Expansion::rounded() const
{
    // From the smallest part up, each far below the sum of those above it.
    DoubleDouble sum{0.0, 0.0};
    for (const double part : parts) sum = sumOf(sum, {part, 0.0});
    return sum;
}

double Expansion::nearest() const { return nearestQuotient(Expansion({1.0, 0.0})); }

double Expansion::nearestQuotient(const Expansion& divisor) const
{
    if (isZero()) return 0.0;
    // Against a positive divisor the sign of a rest is the side of the
    // quotient; the quotient by a negative one is the negated quotient.
    const bool negativeDivisor = divisor.largest() < 0.0;
    const Expansion positive = negativeDivisor ? divisor.times(-1.0) : divisor;
    // from - positive * q, exactly.
    const auto less = [&positive](const Expansion& from, double q) {
        Expansion rest = from;
        rest.addProduct(positive, -q);
        return rest;
    };
    double quotient = estimate() / positive.estimate();
    quotient += less(*this, quotient).estimate() / positive.estimate();
    for (;;) {
        const Expansion rest = less(*this, quotient);
        if (rest.isZero()) break;
        const bool above = rest.largest() > 0.0;
        const double next = std::nextafter(quotient, above ? HUGE_VAL : -HUGE_VAL);
        const Expansion beyondMidpoint = less(rest, (next - quotient) / 2.0);
        if (beyondMidpoint.isZero()) {
            quotient = (std::bit_cast<uint64_t>(quotient) & 1) == 0 ? quotient : next;
            break;
        }
        if ((beyondMidpoint.largest() > 0.0) != above) break;
        quotient = next;
    }
    return negativeDivisor ? -quotient : quotient;
}

DoubleDouble productOf(const DoubleDouble& a, const DoubleDouble& b)
{
    const DoubleDouble p = exactProductOf(a.high, b.high);
    return renormalized(p.high, p.low + (a.high * b.low + a.low * b.high));
}

DoubleDouble quotientOf(const DoubleDouble& a, const DoubleDouble& b)
{
    const double high = a.high / b.high;
    const double rest = std::fma(-high, b.high, a.high) + a.low - high * b.low;
    return {high, rest / b.high};
}

namespace {

// The logarithm's reduced argument m = a / 2^k lies in [sqrt(1/2), sqrt(2)).
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;
constexpr double kSqrtTwo = 0x1.6a09e667f3bcdp+0;
// The series u + s u^3 / 3 + s^2 u^5 / 5 + ... for |u| < 0.1716: its terms
// fall below 2^-110 of u by this odd power.
constexpr int kLastAtanhPower = 45;

// atanh u for a sign s of 1, atan u for -1.
DoubleDouble inverseTangentSeries(const DoubleDouble& u, double sign)
{
    const DoubleDouble square = productOf(u, u);
    const DoubleDouble step = {sign * square.high, sign * square.low};
    DoubleDouble power = u;
    DoubleDouble series = u;
    for (int k = 3; k <= kLastAtanhPower; k += 2) {
        power = productOf(power, step);
        series = sumOf(series, quotientOf(power, {static_cast<double>(k), 0.0}));
    }
    return series;
}

// ln m = 2 atanh(u) for u = (m - 1) / (m + 1).
DoubleDouble twiceAtanh(const DoubleDouble& u)
{
    const DoubleDouble series = inverseTangentSeries(u, 1.0);
    return {2.0 * series.high, 2.0 * series.low};
}

// sqrt a for a > 0: the root of the high part, corrected by one Newton step on
// the exact residual.
DoubleDouble squareRootOf(const DoubleDouble& a)
{
    const double root = std::sqrt(a.high);
    const DoubleDouble square = exactProductOf(root, root);
    const double residual = (a.high - square.high) - square.low + a.low;
    return renormalized(root, residual / (2.0 * root));
}

// atan u for 0 <= u <= 1: each halving, atan u = 2 atan(u / (1 + sqrt(1 + u^2))),
// halves the angle, and three bring it below pi/32, whose tangent lies within
// the series' reach.
constexpr int kArctangentHalvings = 3;

DoubleDouble arctangentOf(DoubleDouble u)
{
    constexpr DoubleDouble one{1.0, 0.0};
    for (int i = 0; i < kArctangentHalvings; ++i)
        u = quotientOf(u, sumOf(one, squareRootOf(sumOf(one, productOf(u, u)))));
    const DoubleDouble series = inverseTangentSeries(u, -1.0);
    constexpr double kWhole = 1 << kArctangentHalvings;
    return {kWhole * series.high, kWhole * series.low};
}

}  // namespace

DoubleDouble logarithmOf(const DoubleDouble& a)
{
    const ScaledDoubleDouble scaled = ScaledDoubleDouble::of(a);
    DoubleDouble m = scaled.mantissa;
    auto exponent = static_cast<int>(scaled.exponent);
    if (m.high < kSqrtHalf) {
        m = {2.0 * m.high, 2.0 * m.low};
        --exponent;
    }
    const DoubleDouble u = quotientOf(sumOf(m, {-1.0, 0.0}), sumOf(m, {1.0, 0.0}));
    return sumOf(twiceAtanh(u), multipleOfLn2(exponent));
}

DoubleDouble logarithmOfOnePlus(const DoubleDouble& a)
{
    const double onePlus = 1.0 + a.high;
    if (onePlus < kSqrtHalf || onePlus >= kSqrtTwo) return logarithmOf(sumOf({1.0, 0.0}, a));
    // u = a / (2 + a), formed without rounding 1 + a.
    return twiceAtanh(quotientOf(a, sumOf({2.0, 0.0}, a)));
}

DoubleDouble logarithmOfModulusOfParts(const DoubleDouble& real, const DoubleDouble& imaginary)
{
    const int64_t exponent = binaryExponentOf(std::fmax(std::fabs(real.high), std::fabs(imaginary.high)));
    const auto nearOne = [&](const DoubleDouble& part) {
        return DoubleDouble{scaledBy(part.high, -exponent), scaledBy(part.low, -exponent)};
    };
    const DoubleDouble a = nearOne(real);
    const DoubleDouble b = nearOne(imaginary);
    const DoubleDouble logarithm = logarithmOf(sumOf(productOf(a, a), productOf(b, b)));
    return sumOf({0.5 * logarithm.high, 0.5 * logarithm.low}, multipleOfLn2(static_cast<int>(exponent)));
}

DoubleDouble argumentOfParts(const DoubleDouble& real, const DoubleDouble& imaginary)
{
    const DoubleDouble x = real.high < 0 ? negatedValue(real) : real;
    const DoubleDouble y = imaginary.high < 0 ? negatedValue(imaginary) : imaginary;
    // The angle of |x| + i|y| in [0, pi/2], from the tangent of its smaller side.
    const DoubleDouble angle = y.high <= x.high ? arctangentOf(quotientOf(y, x))
                                                : sumOf(kHalfPi, negatedValue(arctangentOf(quotientOf(x, y))));
    const DoubleDouble turned = real.high < 0 ? sumOf(kPi, negatedValue(angle)) : angle;
    const bool negativeAxis = imaginary.high == 0.0 && real.high < 0;
    return std::signbit(imaginary.high) && !negativeAxis ? negatedValue(turned) : turned;
}

namespace {

// A real part as numerator / denominator, each held exactly: a Floating over
// 1, an Integer over 1, a Rational as its two 64-bit integers (a Rational that
// is not a number as its double over 1).
struct ExactFraction {
    Expansion numerator;
    Expansion denominator;
};

ExactFraction exactFractionOf(const ElementPtr& x)
{
    const Expansion one({1.0, 0.0});
    if (x->isType(ElementType::Floating)) return {Expansion({as<Floating>(x).getValue(), 0.0}), one};
    const RationalValue r = exactValue(x);
    if (r.getDenominator() == 0) return {Expansion({r.toDouble(), 0.0}), one};
    return {Expansion(splitInteger(r.getNumerator())), Expansion(splitInteger(r.getDenominator()))};
}

}  // namespace

bool isModulusNearOne(const ElementPtr& z)
{
    const ComplexValue value = complexValueOf(z);
    if (!std::isfinite(value.real) || !std::isfinite(value.imaginary)) return false;
    const double larger = std::fmax(std::fabs(value.real), std::fabs(value.imaginary));
    return larger >= 0.5 && larger <= 2.0;
}

DoubleDouble excessOfSquaredModulus(const ElementPtr& z)
{
    // For a = n/d and b = m/e: a^2 + b^2 - 1 = ((ne)^2 + (md)^2 - (de)^2) / (de)^2,
    // each product of up to four 64-bit integers exact in the expansions.
    const auto& complex = as<Complex>(z);
    const ExactFraction a = exactFractionOf(complex.getReal());
    const ExactFraction b = exactFractionOf(complex.getImaginary());
    const Expansion real = a.numerator.times(b.denominator);
    const Expansion imaginary = b.numerator.times(a.denominator);
    const Expansion common = a.denominator.times(b.denominator);
    const Expansion commonSquare = common.times(common);
    Expansion excess = real.times(real);
    excess.add(imaginary.times(imaginary));
    excess.add(commonSquare.times(-1.0));
    return quotientOf(excess.rounded(), commonSquare.rounded());
}

double logarithmOfModulusNearOne(const DoubleDouble& excess, const DoubleDouble& scale)
{
    const DoubleDouble logarithm = productOf(logarithmOfOnePlus(excess), scale);
    return 0.5 * (logarithm.high + logarithm.low);
}

namespace {

// The Taylor series of e^r for |r| up to about ln 2 / 2: its terms fall below
// 2^-110 of the sum by this power.
constexpr int kLastExponentialPower = 24;

}  // namespace

DoubleDouble exponentialNearZero(const DoubleDouble& r)
{
    DoubleDouble term{1.0, 0.0};
    DoubleDouble sum = term;
    for (int k = 1; k <= kLastExponentialPower; ++k) {
        term = quotientOf(productOf(term, r), {static_cast<double>(k), 0.0});
        sum = sumOf(sum, term);
    }
    return sum;
}

DoubleDouble multipleOfLn2(int64_t k)
{
    const auto multiple = static_cast<double>(k);
    return sumOf(exactProductOf(multiple, kLn2.high), {multiple * kLn2.low, 0.0});
}

namespace {

// power * exp(c) for c = ch + cl, cl far below 1. Where exp(ch) is not far
// below 1, exp(c) - 1 = e + (1 + e) cl for e = exp(ch) - 1 keeps a small
// correction to its last bit; below, e would round to -1 and exp takes over.
double scaledByExp(double power, const DoubleDouble& c)
{
    if (c.high < -0.5) {
        const double scaled = power * std::exp(c.high);
        return std::fma(scaled, c.low, scaled);
    }
    const double e = std::expm1(c.high);
    return std::fma(power, std::fma(1.0 + e, c.low, e), power);
}

// ln(bh^yl (1 + bl/bh)^y), the logarithm of the factor by which the low parts
// correct bh^yh, as high + low. A base near 1 with a large exponent makes it
// large (up to the logarithm of the double range), so it is kept to about
// twice the working precision: otherwise its own rounding would grow with it.
DoubleDouble logarithmOfCorrection(const DoubleDouble& base, const DoubleDouble& exponent)
{
    // t = bl/bh below 2^-52, as th + tl; ln(1 + t) = t - t^2/2 and the next term
    // is below 2^-100 of it.
    const double th = base.low / base.high;
    const double tl = std::fma(-th, base.high, base.low) / base.high;
    const double logHigh = th;
    const double logLow = tl - th * th / 2.0;
    const double high = exponent.high * logHigh;
    const double rest = std::fma(exponent.high, logHigh, -high) + exponent.high * logLow;
    return {high, rest + exponent.low * (logHigh + std::log(base.high))};
}

}  // namespace

double accuratePower(const DoubleDouble& base, const DoubleDouble& exponent)
{
    const double power = std::pow(base.high, exponent.high);
    if (power == 0.0 || !std::isfinite(power)) return power;
    if (base.low == 0.0 && exponent.low == 0.0) return power;
    // b^y = bh^yh exp(c), c the logarithm of the low parts' correction.
    return scaledByExp(power, logarithmOfCorrection(base, exponent));
}

UnitDistances unitDistances(const ElementPtr& x)
{
    if (x->isType(ElementType::Floating)) {
        const double v = as<Floating>(x).getValue();
        return {v, true, v - 1.0, v + 1.0};
    }
    const DoubleDouble value = splitValue(x);
    const RationalValue r = exactValue(x);
    return {value.high, value.low == 0.0, distanceFrom(r, -1, value.high - 1.0), distanceFrom(r, 1, value.high + 1.0)};
}

double arcsine(const UnitDistances& x)
{
    if (x.exact || std::fabs(x.nearest) < kInverseCircularForm) return std::asin(x.nearest);
    const double angle = constantMinus(kHalfPi, arccosineOfMagnitude(x));
    return x.nearest < 0 ? -angle : angle;
}

double arccosine(const UnitDistances& x)
{
    if (x.exact || std::fabs(x.nearest) < kInverseCircularForm) return std::acos(x.nearest);
    const double angle = arccosineOfMagnitude(x);
    return x.nearest < 0 ? constantMinus(kPi, angle) : angle;
}

double acoshOfMagnitude(const UnitDistances& x)
{
    const double excess = atLeastZero(excessOfMagnitude(x));
    if (x.exact || excess >= kAcoshForm) return std::acosh(std::fabs(x.nearest));
    // acosh(1 + e) = ln(1 + e + sqrt(e (e + 2)))
    return std::log1p(excess + std::sqrt(excess * (excess + 2.0)));
}

double inverseTanh(const UnitDistances& x)
{
    const double deficit = -excessOfMagnitude(x);
    if (x.exact || std::fabs(x.nearest) < kInverseTanhForm || !(deficit > 0.0)) return std::atanh(x.nearest);
    // atanh |x| = ln((1 + |x|) / (1 - |x|)) / 2
    const double sum = x.nearest < 0 ? -x.minusOne : x.plusOne;
    const double magnitude = std::log(sum / deficit) / 2.0;
    return x.nearest < 0 ? -magnitude : magnitude;
}

double inverseTanhBeyondUnit(const UnitDistances& x)
{
    const double excess = excessOfMagnitude(x);
    // Beyond the unit atanh x = atanh(1/x) + i pi/2, and the library has no real
    // function for it; near the unit the real part is ln(1 + 2 / (|x| - 1)) / 2,
    // signed as x, whose distance the reciprocal would round away.
    if (excess >= kInverseTanhBeyond || !(excess > 0.0)) return std::atanh(1.0 / x.nearest);
    const double magnitude = std::log1p(2.0 / excess) / 2.0;
    return x.nearest < 0 ? -magnitude : magnitude;
}

double logarithm(const UnitDistances& x, double (*library)(double), const DoubleDouble& reciprocalOfLogBase)
{
    if (x.exact || std::fabs(x.minusOne) >= kLogarithmForm) return library(x.nearest);
    const double natural = std::log1p(x.minusOne);
    return std::fma(natural, reciprocalOfLogBase.high, natural * reciprocalOfLogBase.low);
}

namespace {

// Below this distance from 1 the power goes through the exact distance.
constexpr double kPowerNearOne = 0x1p-20;

// ln(1 + d) for |d| below 2^-20 as high + low: d - d^2/2 + d^3/3 - d^4/4, the
// first term to twice the working precision and the rest to the working one;
// the terms left out are below 2^-80 of the sum.
DoubleDouble logOnePlus(const DoubleDouble& d)
{
    const double square = d.high * d.high;
    const double rest = d.low + square * (-0.5 + d.high * (1.0 / 3.0 - d.high * 0.25));
    return renormalized(d.high, rest);
}

// (1 + d)^y = exp(c) for c = y ln(1 + d) as high + low.
double powerNearOne(const DoubleDouble& d, const DoubleDouble& exponent)
{
    const DoubleDouble logarithm = logOnePlus(d);
    const double high = exponent.high * logarithm.high;
    const double low =
        std::fma(exponent.high, logarithm.high, -high) + exponent.high * logarithm.low + exponent.low * logarithm.high;
    return scaledByExp(1.0, {high, low});
}

}  // namespace

double powerOfExactBase(const ElementPtr& base, const DoubleDouble& exponent)
{
    const RationalValue r = exactValue(base);
    const int64_t p = r.getNumerator();
    const int64_t q = r.getDenominator();
    if (q != 0 && !subOverflows(p, q)) {
        const DoubleDouble distance = quotientOf(p - q, q);
        // The base 1 itself is left to the library's power, exact for every exponent.
        if (distance.high != 0.0 && std::fabs(distance.high) < kPowerNearOne) return powerNearOne(distance, exponent);
    }
    return accuratePower(splitValue(base), exponent);
}

namespace {

int signOf(int64_t a, int64_t b) { return (a > b) - (a < b); }

// The sign of p + q, which keeps the common sign of p and q where the sum
// leaves the 64-bit range.
int signOfSum(int64_t p, int64_t q)
{
    if (addOverflows(p, q)) return p > 0 ? 1 : -1;
    return signOf(p + q, 0);
}

}  // namespace

double sideOfUnit(const ElementPtr& x, int unit)
{
    if (x->isType(ElementType::Floating)) return as<Floating>(x).getValue() - unit;
    const RationalValue r = exactValue(x);
    const int64_t p = r.getNumerator();
    const int64_t q = r.getDenominator();
    if (q == 0) return r.toDouble() - unit;
    // x - unit = (p - unit q) / q, and the denominator may carry the sign.
    const int difference = unit > 0 ? signOf(p, q) : signOfSum(p, q);
    return q < 0 ? -difference : difference;
}

bool isWithinUnit(const ElementPtr& x) { return sideOfUnit(x, -1) >= 0 && sideOfUnit(x, 1) <= 0; }

bool isUnitMagnitude(const ElementPtr& x) { return sideOfUnit(x, 1) == 0 || sideOfUnit(x, -1) == 0; }

namespace {

using ComplexDouble = std::complex<double>;

// sqrt(1 - z) and sqrt(1 + z), or sqrt(z - 1) and sqrt(z + 1): the principal
// roots, which follow the sign of a zero imaginary part across the cut.
struct Roots {
    ComplexDouble below;
    ComplexDouble above;
};

Roots rootsAroundUnit(const UnitDistances& x, double y)
{
    return {std::sqrt(ComplexDouble(-x.minusOne, -y)), std::sqrt(ComplexDouble(x.plusOne, y))};
}

Roots rootsBesideUnit(const UnitDistances& x, double y)
{
    return {std::sqrt(ComplexDouble(x.minusOne, y)), std::sqrt(ComplexDouble(x.plusOne, y))};
}

// Beyond this magnitude the squares in atanh would overflow, and the roots'
// products in the other inverse functions may; below it beside 1 the squares
// in atanh would underflow.
constexpr double kAtanhLarge = 0x1p500;
constexpr double kAtanhTiny = 0x1p-500;

// An operand whose larger part passes kAtanhLarge, or lies below kNearZero.
// Far out the 1 beside z is far below its last bit: sqrt(1 - z) sqrt(1 + z)
// is -i sign(y) z and the inverse functions are their logarithmic asymptotes,
// which take ln 2|z| from the scaled modulus. Near 0 the terms of z^3 lie far
// below the last bit of z, and the roots' parts of the size of z, which the
// general forms use, would lose digits below the normal range.
constexpr double kNearZero = 0x1p-500;

enum class Reach { Ordinary, Far, NearZero };

Reach reachOf(const UnitDistances& x, double y)
{
    const double larger = std::fmax(std::fabs(x.nearest), std::fabs(y));
    if (larger > kAtanhLarge) return Reach::Far;
    return larger < kNearZero ? Reach::NearZero : Reach::Ordinary;
}

// ln 2|z| with the sign of y, a zero y's sign included: the imaginary part of
// asin z far out.
double signedLogOfTwiceModulus(const UnitDistances& x, double y)
{
    ScaledReal modulus = modulusOf(x.nearest, y);
    ++modulus.exponent;
    return std::copysign(naturalLogarithmOf(modulus), y);
}

}  // namespace

// With s = sqrt(1 - z) and t = sqrt(1 + z):
// asin z = atan(x / Re(s t)) + i asinh(Im(conj(s) t)). The two products in each
// part have the same sign, so nothing cancels; fma saves one rounding.
ComplexValue arcsineOfComplex(const UnitDistances& x, double y)
{
    switch (reachOf(x, y)) {
        case Reach::Far: return {std::atan2(x.nearest, std::fabs(y)), signedLogOfTwiceModulus(x, y)};
        case Reach::NearZero: return {x.nearest, y};
        case Reach::Ordinary: break;
    }
    const Roots r = rootsAroundUnit(x, y);
    const double product = std::fma(r.below.real(), r.above.real(), -(r.below.imag() * r.above.imag()));
    const double crossed = std::fma(r.below.real(), r.above.imag(), -(r.below.imag() * r.above.real()));
    return {std::atan2(x.nearest, product), std::asinh(crossed)};
}

// acos z = 2 atan(Re s / Re t) - i asinh(Im(conj(s) t)).
ComplexValue arccosineOfComplex(const UnitDistances& x, double y)
{
    switch (reachOf(x, y)) {
        case Reach::Far: return {std::atan2(std::fabs(y), x.nearest), -signedLogOfTwiceModulus(x, y)};
        case Reach::NearZero: return {kHalfPi.high - x.nearest, -y};
        case Reach::Ordinary: break;
    }
    const Roots r = rootsAroundUnit(x, y);
    const double crossed = std::fma(r.below.imag(), r.above.real(), -(r.below.real() * r.above.imag()));
    return {2.0 * std::atan2(r.below.real(), r.above.real()), std::asinh(crossed)};
}

// With s = sqrt(z - 1) and t = sqrt(z + 1):
// acosh z = asinh(Re(conj(s) t)) + 2i atan(Im s / Re t).
// Far out acosh z = ln 2|z| + i arg z; near 0 it is sign(y) i acos z.
ComplexValue acoshOfComplex(const UnitDistances& x, double y)
{
    switch (reachOf(x, y)) {
        case Reach::Far: return {std::fabs(signedLogOfTwiceModulus(x, y)), std::atan2(y, x.nearest)};
        case Reach::NearZero: return {std::fabs(y), std::copysign(kHalfPi.high - x.nearest, y)};
        case Reach::Ordinary: break;
    }
    const Roots r = rootsBesideUnit(x, y);
    const double crossed = std::fma(r.below.real(), r.above.real(), r.below.imag() * r.above.imag());
    return {std::asinh(crossed), 2.0 * std::atan2(r.below.imag(), r.above.real())};
}

// atanh z = ln((1 + z) / (1 - z)) / 2: the real part is ln(n / d) / 4 for
// n = (1 + x)^2 + y^2 and d = (1 - x)^2 + y^2, that is ln(1 + 4x / d) / 4, and the
// imaginary part atan2(2y, (1 - x)(1 + x) - y^2) / 2. Where n / d is near 1 (x
// small beside the rest) log1p takes the small 4x / d; where n / d is small the
// logarithm of the quotient is well-conditioned. Far from 0 atanh z is 1/z +
// i pi/2 to working precision, and right beside 1 or -1, where the squares would
// underflow, the real part comes from the moduli.
ComplexValue atanhOfComplex(const UnitDistances& x, double y)
{
    if (std::fabs(x.nearest) > kAtanhLarge || std::fabs(y) > kAtanhLarge) {
        const double modulus = std::hypot(x.nearest, y);
        return {x.nearest / modulus / modulus, std::copysign(kHalfPi.high, y)};
    }
    const double oneMinus = -x.minusOne;
    const double onePlus = x.plusOne;
    const double imaginary = std::atan2(2.0 * y, oneMinus * onePlus - y * y) / 2.0;
    const double fromUnit = x.nearest >= 0.0 ? std::fabs(oneMinus) : std::fabs(onePlus);
    if (std::fmax(fromUnit, std::fabs(y)) < kAtanhTiny) {
        const double real = (std::log(std::hypot(onePlus, y)) - std::log(std::hypot(oneMinus, y))) / 2.0;
        return {real, imaginary};
    }
    const double d = oneMinus * oneMinus + y * y;
    const double t = 4.0 * x.nearest / d;
    if (t >= -0.5) return {std::log1p(t) / 4.0, imaginary};
    const double n = onePlus * onePlus + y * y;
    return {std::log(n / d) / 4.0, imaginary};
}

double arcsineSide(const UnitDistances& x, double y)
{
    if (y != 0.0) return y;
    return x.nearest > 0.0 ? -0.0 : 0.0;
}

UnitDistances negated(const UnitDistances& x) { return {-x.nearest, x.exact, -x.plusOne, -x.minusOne}; }

ComplexOperand complexOperand(const ElementPtr& z)
{
    const auto& c = as<Complex>(z);
    const bool exact = !c.getReal()->isType(ElementType::Floating) && !c.getImaginary()->isType(ElementType::Floating);
    return {unitDistances(c.getReal()), unitDistances(c.getImaginary()), exact};
}

ElementPtr complexResult(GeneralProcessor& p, const ComplexValue& value, bool exactOperand)
{
    const auto part = [&](double v) { return v == 0.0 && exactOperand ? makeInteger(0) : makeFloating(p, v + 0.0); };
    const ElementPtr real = part(value.real);
    return setComplex(p, real, part(value.imaginary));
}

}  // namespace engine::support
