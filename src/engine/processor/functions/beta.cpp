// The beta function B(y, x) = gamma(y) gamma(x) / gamma(y + x) of the beta
// operator. The plain quotient of three gamma values adds their errors to the
// rounding of the sum y + x, which gamma magnifies |psi(y + x) (y + x)| times,
// and meets infinities where a gamma value leaves the double range while the
// beta value does not. Here the sum keeps its exact distance to the nearest
// whole number, each gamma value is formed to about twice the double precision
// with an exponent of its own (or its logarithm, where the arguments are
// large), and only the beta value is rounded.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/processor/functions/beta_value.h"
#include "engine/processor/functions/gamma_kernels.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine {

namespace {

using support::DoubleDouble;

// Within this distance of 0 gamma comes from the recurrence to 1/gamma(1 + t);
// beyond it from Stirling's series, whose terms left out are below 1e-23.
constexpr double kProductReach = 200;
// Where both arguments lie beyond this, beta is far below the double range.
constexpr double kBetaUnderflow = 2048;
// The logarithm that stands for such a value.
constexpr double kFarBelowDoubles = -0x1p20;

constexpr DoubleDouble kHalfLnTwoPi{0x1.d67f1c864beb5p-1, -0x1.65b5a1b7ff5dfp-55};

constexpr DoubleDouble kOne{1.0, 0.0};

using support::ScaledDoubleDouble;

// An argument of gamma: its value, its nearest whole number (exact below 2^53)
// with the parity of that whole number, and the distance to it, exact or
// formed from exact parts, so that it keeps its digits next to a pole; and
// whether it is a Floating, whose zeros are no poles.
struct GammaArgument {
    DoubleDouble value;
    double nearest;
    bool odd;
    DoubleDouble distance;
    bool floating;
};

std::optional<GammaArgument> argumentOf(const RationalValue& r)
{
    const auto x = support::nearestWholeOf(r);
    if (!x) return std::nullopt;
    return GammaArgument{support::quotientOf(r.getNumerator(), r.getDenominator()), static_cast<double>(x->nearest),
                         (x->nearest & 1) != 0, x->distance, false};
}

// Empty for an operand that is no finite real number.
std::optional<GammaArgument> argumentOf(const ElementPtr& x)
{
    if (!support::isReal(x)) return std::nullopt;
    if (!x->isType(ElementType::Floating)) return argumentOf(support::exactValue(x));
    const double v = as<Floating>(x).getValue();
    if (!std::isfinite(v)) return std::nullopt;
    const double nearest = std::round(v);
    return GammaArgument{{v, 0.0}, nearest, std::fmod(nearest, 2.0) != 0.0, {v - nearest, 0.0}, true};
}

// a + b for a distance t in [-1, 1], moved by a whole step into [-1/2, 1/2].
GammaArgument nearestOfSum(const DoubleDouble& value, double nearest, bool odd, const DoubleDouble& t)
{
    const double step = t.high > 0.5 || (t.high == 0.5 && t.low > 0.0)     ? 1.0
                        : t.high < -0.5 || (t.high == -0.5 && t.low < 0.0) ? -1.0
                                                                           : 0.0;
    const DoubleDouble distance = step == 0.0 ? t : support::sumOf(t, {-step, 0.0});
    return {value, nearest + step, odd != (step != 0.0), distance, true};
}

// The sum y + x: exact where the processor's sum of two exact operands is,
// else from the whole numbers and the distances added apart. Beyond the
// double range (two huge operands) its value is infinite, which no road below
// takes.
GammaArgument sumArgument(const ElementPtr& sum, const GammaArgument& a, const GammaArgument& b)
{
    if (sum->isType(ElementType::Integer) || sum->isType(ElementType::Rational)) {
        if (const auto exact = argumentOf(support::exactValue(sum))) return *exact;
    }
    return nearestOfSum(support::sumOf(a.value, b.value), a.nearest + b.nearest, a.odd != b.odd,
                        support::sumOf(a.distance, b.distance));
}

// 1 - a and a + 1, for the reflection below.
GammaArgument oneMinus(const GammaArgument& a)
{
    return {support::sumOf(kOne, support::negatedValue(a.value)), 1.0 - a.nearest, !a.odd,
            support::negatedValue(a.distance), a.floating};
}

GammaArgument onePlus(const GammaArgument& a)
{
    return {support::sumOf(a.value, kOne), a.nearest + 1.0, !a.odd, a.distance, a.floating};
}

bool isPole(const GammaArgument& a) { return support::isGammaPole(a.distance.high == 0.0, a.nearest, a.floating); }

// A Floating zero, where gamma is infinite; the exact zero is a pole.
bool isZero(const GammaArgument& a) { return a.value.high == 0.0; }

bool isWithinReach(const GammaArgument& a) { return std::fabs(a.nearest) <= kProductReach; }

// gamma(m + t) for the nearest whole number m within twice the reach:
// gamma(1 + t) (1 + t)(2 + t)...(m - 1 + t) above 0, gamma(1 + t) / t at 0,
// and from the recurrence below.
ScaledDoubleDouble gammaNearZero(const GammaArgument& a)
{
    const auto whole = static_cast<int64_t>(a.nearest);
    const DoubleDouble& t = a.distance;
    if (whole < 0) return support::reciprocalGammaByRecurrence(-whole, t).reciprocal();
    ScaledDoubleDouble product =
        ScaledDoubleDouble::of(support::quotientOf(kOne, support::reciprocalGammaOfOnePlus(t)));
    // t itself may be subnormal: scaled, it keeps every digit.
    if (whole == 0) return product.dividedBy(ScaledDoubleDouble::of(t));
    for (int64_t k = 1; k < whole; ++k)
        product = product.times(ScaledDoubleDouble::of(support::sumOf({static_cast<double>(k), 0.0}, t)));
    return product;
}

// ln |v| and the sign of v.
struct SignedLogarithm {
    DoubleDouble magnitude;
    bool negative;
};

DoubleDouble logarithmOfMagnitude(const DoubleDouble& v)
{
    return support::logarithmOf(v.high < 0 ? support::negatedValue(v) : v);
}

SignedLogarithm logarithmOf(const ScaledDoubleDouble& v)
{
    return {support::logarithmOfMagnitude(v), v.mantissa.high < 0};
}

DoubleDouble sumOf(const DoubleDouble& a, const DoubleDouble& b, const DoubleDouble& c)
{
    return support::sumOf(support::sumOf(a, b), c);
}

// 1/(12a) - 1/(360a^3) + 1/(1260a^5) - 1/(1680a^7): Stirling's series beyond
// (a - 1/2) ln a - a + ln(2 pi)/2.
double stirlingTail(double a)
{
    const double r = 1.0 / a;
    const double square = r * r;
    return r * (1.0 / 12 - square * (1.0 / 360 - square * (1.0 / 1260 - square / 1680)));
}

DoubleDouble lnGammaByStirling(const DoubleDouble& a)
{
    const DoubleDouble main = support::productOf(support::sumOf(a, {-0.5, 0.0}), support::logarithmOf(a));
    return sumOf(main, support::negatedValue(a), support::sumOf(kHalfLnTwoPi, {stirlingTail(a.high), 0.0}));
}

// ln |gamma(a)| and its sign, for a within the reach or beyond it above 0.
SignedLogarithm lnGammaOf(const GammaArgument& a)
{
    if (isWithinReach(a)) return logarithmOf(gammaNearZero(a));
    return {lnGammaByStirling(a.value), false};
}

// ln gamma(y) - ln gamma(y + x) for y and y + x beyond the reach, from Stirling's
// series of both: -x ln y - (y + x - 1/2) ln(1 + x/y) + x and the tails. The
// sum is never formed, so that no rounding of it is magnified, and ln(1 + x/y)
// keeps its digits where x/y lies far below the last bit of 1.
DoubleDouble lnGammaRatio(const DoubleDouble& y, const DoubleDouble& x)
{
    const DoubleDouble lnOfRatio = support::logarithmOfOnePlus(support::quotientOf(x, y));
    const DoubleDouble sumLessHalf = sumOf(y, x, {-0.5, 0.0});
    const DoubleDouble main = sumOf(support::negatedValue(support::productOf(x, support::logarithmOf(y))),
                                    support::negatedValue(support::productOf(sumLessHalf, lnOfRatio)), x);
    return support::sumOf(main, {stirlingTail(y.high) - stirlingTail(y.high + x.high), 0.0});
}

SignedLogarithm lnBeta(GammaArgument y, GammaArgument x, const GammaArgument& sum);

// B(y, x) = pi / (sin(pi x) y B(y + x, 1 - x)), for x far below 0:
// sin(pi x) = (-1)^n sin(pi e) for x = n + e.
SignedLogarithm lnBetaByReflection(const GammaArgument& y, const GammaArgument& x, const GammaArgument& sum)
{
    const SignedLogarithm reflected = lnBeta(sum, oneMinus(x), onePlus(y));
    const DoubleDouble sine = support::sineOfPiTimes(x.distance);
    const DoubleDouble denominator =
        sumOf(logarithmOfMagnitude(sine), logarithmOfMagnitude(y.value), reflected.magnitude);
    const bool sineNegative = (sine.high < 0) != x.odd;
    const bool yNegative = y.value.high < 0;
    return {support::sumOf(support::kLnPi, support::negatedValue(denominator)),
            (sineNegative != yNegative) != reflected.negative};
}

// ln |B(y, x)| and its sign where y or x lies beyond the reach.
SignedLogarithm lnBeta(GammaArgument y, GammaArgument x, const GammaArgument& sum)
{
    if (x.value.high > y.value.high) std::swap(y, x);
    if (x.nearest < -kProductReach) return lnBetaByReflection(y, x, sum);
    // Here y lies beyond the reach above 0.
    if (x.value.high > kBetaUnderflow) return {{kFarBelowDoubles, 0.0}, false};
    const SignedLogarithm lnGammaOfX = lnGammaOf(x);
    if (!isWithinReach(sum)) {
        return {support::sumOf(lnGammaOfX.magnitude, lnGammaRatio(y.value, x.value)), lnGammaOfX.negative};
    }
    // The sum within the reach: x lies below 0, so y within twice the reach,
    // where Stirling's series of y alone keeps its digits.
    const SignedLogarithm lnGammaOfSum = lnGammaOf(sum);
    const DoubleDouble magnitude =
        sumOf(lnGammaByStirling(y.value), lnGammaOfX.magnitude, support::negatedValue(lnGammaOfSum.magnitude));
    return {magnitude, lnGammaOfX.negative != lnGammaOfSum.negative};
}

// exp(c) for c = high + low.
double exponentialOf(const DoubleDouble& c)
{
    const double value = std::exp(c.high);
    if (value == 0.0 || !std::isfinite(value)) return value;
    return std::fma(value, c.low, value);
}

// B(y, x) for arguments none of which is a pole or a zero.
double betaValue(const GammaArgument& y, const GammaArgument& x, const GammaArgument& sum)
{
    if (isWithinReach(y) && isWithinReach(x)) {
        return gammaNearZero(y).times(gammaNearZero(x)).dividedBy(gammaNearZero(sum)).toDouble();
    }
    const SignedLogarithm value = lnBeta(y, x, sum);
    const double magnitude = exponentialOf(value.magnitude);
    return value.negative ? -magnitude : magnitude;
}

// At a Floating zero gamma is infinite. Where y or x is one, beta is the
// infinity of its sign (gamma of the other argument and of the sum, the same
// finite number, cancel); where the sum alone is, the exact 0; where both y
// and x are, beta has no value.
ElementPtr betaOf(GeneralProcessor& p, const GammaArgument& y, const GammaArgument& x, const GammaArgument& sum)
{
    if (isZero(y) && isZero(x)) return support::makeFloating(p, std::numeric_limits<double>::quiet_NaN());
    if (isZero(y) || isZero(x)) {
        const double zero = isZero(y) ? y.value.high : x.value.high;
        return support::makeFloating(p, std::copysign(std::numeric_limits<double>::infinity(), zero));
    }
    if (isZero(sum)) return support::makeInteger(0);
    return support::makeFloating(p, betaValue(y, x, sum));
}

// The largest n whose gamma, (n - 1)!, fits a signed 64-bit integer: up to it
// the factorial gives gamma exactly, beyond it the factorial falls back to
// Floating and reports the Integer overflow.
constexpr int64_t largestExactGammaArgument()
{
    int64_t n = 1;
    int64_t factorial = 1;  // (n - 1)!
    while (factorial <= std::numeric_limits<int64_t>::max() / n) factorial *= n++;
    return n;
}

constexpr int64_t kLargestExactGammaArgument = largestExactGammaArgument();

bool isIntegerBeyondExactGamma(const ElementPtr& a)
{
    return a->isType(ElementType::Integer) && as<Integer>(a).getValue() > kLargestExactGammaArgument;
}

bool isExactGamma(const ElementPtr& a) { return a->isType(ElementType::Integer) && !isIntegerBeyondExactGamma(a); }

// y + x as the processor adds them: its refusals, and its flags but for a
// floating overflow, since beta never takes the rounded sum.
ElementPtr addedOperands(GeneralProcessor& p, const ElementPtr& y, const ElementPtr& x)
{
    const int32_t flagsBefore = p.getFlags();
    ElementPtr sum = p.add(y, x);
    const int32_t flags = flagsBefore | (p.getFlags() & ~FLT_OF);
    p.clearFlags();
    p.setFlag(flags);
    return sum;
}

}  // namespace

// Integers keep the exact formula of three factorials while the largest, that
// of the sum, fits 64 bits; beyond, as the factorial does, the value is
// Floating with the Integer overflow reported. A refusal is decided on the
// arguments: gamma's refusal of a pole or of an operand that is no real number.
ElementPtr support::beta(GeneralProcessor& p, const ElementPtr& y, const ElementPtr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trueGamma);
    const ElementPtr sum = addedOperands(p, y, x);
    const auto a = argumentOf(y);
    const auto b = argumentOf(x);
    if (!a || !b) rejectType(context);
    const GammaArgument s = sumArgument(sum, *a, *b);
    if (isPole(s) || isPole(*b) || isPole(*a)) throw BadArgument("BAD_VAL", context);
    if (isExactGamma(y) && isExactGamma(x) && isExactGamma(sum)) {
        const ElementPtr gammaOfSum = p.trueGamma(sum);
        const ElementPtr gammaOfX = p.trueGamma(x);
        const ElementPtr gammaOfY = p.trueGamma(y);
        return p.div(p.mul(gammaOfY, gammaOfX), gammaOfSum);
    }
    if (isIntegerBeyondExactGamma(y) || isIntegerBeyondExactGamma(x) || isIntegerBeyondExactGamma(sum)) {
        p.setFlag(INT_OF);
    }
    return betaOf(p, *a, *b, s);
}

}  // namespace engine
