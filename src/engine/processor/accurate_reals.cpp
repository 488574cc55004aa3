#include "engine/processor/accurate_reals.h"

#include <cmath>
#include <limits>

#include "engine/processor/processor_support.h"

namespace engine::support {

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// pi/2 and pi as the double nearest and the rest.
constexpr DoubleDouble kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DoubleDouble kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// Below these magnitudes the functions of the double are well-conditioned
// enough; above them the forms from the distance to the unit take over.
constexpr double kInverseCircularForm = 0.5;
constexpr double kInverseTanhForm = 0.5;
// Up to this distance beyond the unit the real part of atanh goes through log1p.
constexpr double kInverseTanhBeyond = 1.0;
// Within these distances of 1 the logarithm and acosh go through log1p.
constexpr double kLogarithmForm = 0.5;
constexpr double kAcoshForm = 1.0;

// n as high + low: high is n rounded, low the exact rest, which fits 64 bits
// also where high is 2^63, just beyond the range (there n - 2^63 is formed as
// (n - (2^63 - 1)) - 1).
DoubleDouble splitInteger(int64_t n)
{
    const auto high = static_cast<double>(n);
    const int64_t low = high >= 0x1p63 ? (n - kInt64Max) - 1 : n - static_cast<int64_t>(high);
    return {high, static_cast<double>(low)};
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

double accuratePower(const DoubleDouble& base, const DoubleDouble& exponent)
{
    const double power = std::pow(base.high, exponent.high);
    if (power == 0.0 || !std::isfinite(power)) return power;
    // b^y = bh^yh * bh^yl * (1 + bl/bh)^y: the two last factors are near 1.
    const double correction = exponent.low * std::log(base.high) + exponent.high * std::log1p(base.low / base.high);
    return std::fma(power, std::expm1(correction), power);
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

}  // namespace engine::support
