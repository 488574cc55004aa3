#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/beta_value.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using support::DoubleDouble;
using support::kLn2;
using support::kPi;

// The operand of a special function: an Integer kept exact, a Floating or a
// Rational read as a double.
struct RealArgument {
    bool isInteger;
    int64_t integer;
    double value;
};

RealArgument readRealArgument(const char* context, const ElementPtr& x)
{
    support::requireOperands(context, x);
    if (!support::isReal(x)) support::rejectType(context);
    if (x->isType(ElementType::Integer)) {
        const int64_t n = as<Integer>(x).getValue();
        return {true, n, static_cast<double>(n)};
    }
    return {false, 0, support::realToDouble(x)};
}

// The poles of gamma: Integers up to 0 and the negative whole doubles. Both
// double zeros pass, so that the library gives the infinity of their sign.
void rejectGammaPole(const char* context, const RealArgument& x)
{
    const bool pole = x.isInteger ? x.integer <= 0 : (std::floor(x.value) == std::ceil(x.value) && x.value < 0);
    if (pole) throw BadArgument("BAD_VAL", context);
}

// ---------------------------------------------------------------------------
// Exact arguments. A Rational's double may lie on a pole that the Rational
// misses, and near the poles and near the zeros of ln gamma at 1 and 2 the one
// rounding of the argument is magnified without bound. There gamma and its
// logarithm come from the exact distance of the argument to its nearest whole
// number, rounded once.

constexpr DoubleDouble kEulerGamma{0x1.2788cfc6fb619p-1, -0x1.6cb90701fbfabp-58};
constexpr DoubleDouble kLnPi{0x1.250d048e7a1bdp+0, 0x1.7abf2ad8d5088p-57};

// zeta(k) - 1 for k = 2, 3, ...: the Taylor coefficients of ln gamma at 1 and 2.
constexpr std::array<double, 59> kZetaMinusOne{
    0x1.4a34cc4a60fa6p-1,  0x1.9dd002780310ap-3,  0x1.51322ac7d8483p-4,  0x1.2e831d94f99b7p-5,  0x1.1c26130249124p-6,
    0x1.1196d0a679c47p-7,  0x1.0b36af86396e9p-8,  0x1.073e7b02d6ae0p-9,  0x1.04b8ce96ee5f8p-10, 0x1.0318df2459954p-11,
    0x1.020a5b2cd3042p-12, 0x1.01593a1177bd6p-13, 0x1.00e4af2b4e156p-14, 0x1.0097bcbf11bedp-15, 0x1.0064cdeb22f0fp-16,
    0x1.0043073686681p-17, 0x1.002c9953744ccp-18, 0x1.001db08f9ba4ap-19, 0x1.0013c594466eap-20, 0x1.000d2bab28121p-21,
    0x1.0008c66cec77dp-22, 0x1.0005d8f13858cp-23, 0x1.0003e59ffde12p-24, 0x1.000298ea55633p-25, 0x1.0001bb316ccdap-26,
    0x1.0001276b90845p-27, 0x1.0000c4ed05ae3p-28, 0x1.0000834601a87p-29, 0x1.00005782aaebep-30, 0x1.00003a56719b9p-31,
    0x1.000026e3f644fp-32, 0x1.000019ed24201p-33, 0x1.00001148ad653p-34, 0x1.00000b85be414p-35, 0x1.000007ae797ffp-36,
    0x1.0000051ef8ffap-37, 0x1.00000369f9ff9p-38, 0x1.00000246a5ffbp-39, 0x1.000001846e551p-40, 0x1.00000102f40e1p-41,
    0x1.000000aca29ebp-42, 0x1.000000731709dp-43, 0x1.0000004cba013p-44, 0x1.0000003326a8dp-45, 0x1.0000002219c49p-46,
    0x1.00000016bbd7bp-47, 0x1.0000000f27e4dp-48, 0x1.0000000a1a986p-49, 0x1.00000006bc658p-50, 0x1.000000047d98fp-51,
    0x1.00000002fe65fp-52, 0x1.00000001feeeap-53, 0x1.00000001549f1p-54, 0x1.00000000e314bp-55, 0x1.0000000097632p-56,
    0x1.0000000064eccp-57, 0x1.0000000043488p-58, 0x1.000000002cdb0p-59, 0x1.000000001de75p-60,
};

// Up to this distance from 1 and 2 ln gamma comes from its Taylor series.
constexpr double kSeriesReach = 0.25;
// Beyond this many whole steps from the pole the recurrence's product leaves
// the double range and gamma is far below it; the logarithms take over.
constexpr int64_t kLongestProduct = 200;
// The product is rescaled by this power of two whenever it passes it.
constexpr int kRescale = 512;

// A Rational p/q as its nearest whole number and the exact rest, rounded
// once: value = nearest + distance, |distance| <= 1/2.
struct NearestWhole {
    int64_t nearest;
    DoubleDouble distance;
};

std::optional<NearestWhole> nearestWholeOf(const RationalValue& r)
{
    int64_t p = r.getNumerator();
    int64_t q = r.getDenominator();
    if (q == 0) return std::nullopt;
    if (q < 0) {
        if (isInt64Min(p) || isInt64Min(q)) return std::nullopt;
        p = -p;
        q = -q;
    }
    int64_t whole = p / q;
    int64_t rest = p % q;
    if (rest < 0) {
        rest += q;
        whole -= 1;
    }
    if (rest > q - rest) return NearestWhole{whole + 1, support::quotientOf(rest - q, q)};
    return NearestWhole{whole, support::quotientOf(rest, q)};
}

// sum over k of coefficient(k) t^k for k = 2, 3, ... by Horner's rule.
template <typename Coefficient>
double seriesTail(double t, Coefficient coefficient)
{
    double sum = 0.0;
    for (std::size_t i = kZetaMinusOne.size(); i-- > 0;) {
        const auto k = static_cast<double>(i + 2);
        sum = sum * t + coefficient(k, kZetaMinusOne[i]);
    }
    return sum * t * t;
}

double alternating(double k) { return std::fmod(k, 2.0) == 0.0 ? 1.0 : -1.0; }

// ln gamma(1 + t) = -gamma t + sum (-1)^k zeta(k) t^k / k, for |t| <= 1/2.
double lnGammaOfOnePlus(double t)
{
    const double tail = seriesTail(t, [](double k, double z) { return alternating(k) * (1.0 + z) / k; });
    return std::fma(-kEulerGamma.high, t, tail - kEulerGamma.low * t);
}

// ln gamma(2 + t) = (1 - gamma) t + sum (-1)^k (zeta(k) - 1) t^k / k.
double lnGammaOfTwoPlus(double t)
{
    const double tail = seriesTail(t, [](double k, double z) { return alternating(k) * z / k; });
    return std::fma(1.0 - kEulerGamma.high, t, tail - kEulerGamma.low * t);
}

// The digamma function for x >= 1/2, to about 1e-12: enough for the first-order
// correction of an argument's rounding.
double digamma(double x)
{
    double shift = 0.0;
    for (; x < 10.0; x += 1.0) shift += 1.0 / x;
    const double inverse = 1.0 / x;
    const double square = inverse * inverse;
    const double series =
        square * (1.0 / 12 - square * (1.0 / 120 - square * (1.0 / 252 - square * (1.0 / 240 - square / 132))));
    return std::log(x) - 0.5 * inverse - series - shift;
}

// sin(pi e) for |e| <= 1/2, with pi e formed to twice the double precision.
double sineOfPiTimes(const DoubleDouble& e)
{
    const double high = kPi.high * e.high;
    const double low = std::fma(kPi.high, e.high, -high) + (kPi.low * e.high + kPi.high * e.low);
    return std::fma(low, std::cos(high), std::sin(high));
}

// 1 / gamma(1 + t) = sum c_k t^k, an entire function: for |t| <= 1/2 these
// terms reach twice the double precision.
constexpr std::array<DoubleDouble, 26> kReciprocalGammaOfOnePlus{{
    {0x1.0000000000000p+0, 0.0},
    kEulerGamma,
    {-0x1.4fcf4026afa2ep-1, 0x1.8a3db7a90c42ap-56},
    {-0x1.5815e8fa27048p-5, 0x1.b85ea59bc3638p-60},
    {0x1.5512320b43fbep-3, 0x1.77e9bfd84d0f8p-57},
    {-0x1.59af103c34092p-5, -0x1.ef8da0241c465p-59},
    {-0x1.3b4af28483e21p-7, -0x1.38dbcf40c139bp-61},
    {0x1.d919c527f60b2p-8, -0x1.a91714b11611fp-62},
    {-0x1.317112ce3a2a8p-10, 0x1.0b48922be53b9p-64},
    {-0x1.c364fe6f1563dp-13, 0x1.6707f71f86f2ep-69},
    {0x1.0c8a78cd9f9d2p-13, -0x1.6193e5e682992p-67},
    {-0x1.51ce8af47eabep-16, 0x1.26de8c501cb48p-75},
    {-0x1.4fad41fc34fbbp-20, -0x1.01776ab160dc8p-75},
    {0x1.302509dbc0de3p-20, -0x1.bf09003481b1ap-75},
    {-0x1.b9986666c225dp-23, -0x1.d12e45de59d01p-79},
    {0x1.a44b7ba22d629p-28, -0x1.4d6f19c81365fp-82},
    {0x1.57bc3fc384334p-28, -0x1.30a82205f48c5p-86},
    {-0x1.44b4cedca388fp-30, -0x1.f1c4c0ce1c9c5p-84},
    {0x1.cae7675c18607p-34, -0x1.d04082c7c66aap-89},
    {0x1.11d065bfaf067p-37, 0x1.16b58cf85bbf4p-91},
    {-0x1.0423bac8ca3fbp-38, 0x1.56e661d0c83b0p-92},
    {0x1.1f20151323cd0p-41, 0x1.c8f6862a8bddcp-96},
    {-0x1.72cb88ea5ae6ep-46, -0x1.de95486d20bfdp-100},
    {-0x1.815f72a05f16fp-48, -0x1.a4cb318673048p-103},
    {0x1.6198491a83bcdp-50, -0x1.07669bbb14734p-104},
    {-0x1.10613dde57a89p-53, 0x1.0ac528c8febccp-107},
}};

DoubleDouble reciprocalGammaOfOnePlus(const DoubleDouble& t)
{
    DoubleDouble value{0.0, 0.0};
    for (std::size_t k = kReciprocalGammaOfOnePlus.size(); k-- > 0;) {
        value = support::sumOf(support::productOf(value, t), kReciprocalGammaOfOnePlus[k]);
    }
    return value;
}

// gamma(-n + e) < 0: the product of e and the n factors (e - k), all negative.
bool isGammaNegative(int64_t n, const DoubleDouble& e) { return (e.high < 0) != (n % 2 != 0); }

// |gamma(-n + e)| = 1 / (denominator * 2^exponent) and its sign, for
// 0 <= n <= 200 and 0 < |e| <= 1/2, by the recurrence
//   gamma(-n + e) = gamma(1 + e) / (e (e - 1)(e - 2)...(e - n)),
// the denominator |e| (1 - e)(2 - e)...(n - e) / gamma(1 + e) formed to twice
// the double precision.
struct ScaledReciprocal {
    DoubleDouble denominator;
    int exponent;
    bool negative;
};

ScaledReciprocal gammaByRecurrence(int64_t n, const DoubleDouble& e)
{
    const DoubleDouble distance = e.high < 0 ? DoubleDouble{-e.high, -e.low} : e;
    DoubleDouble denominator = support::productOf(distance, reciprocalGammaOfOnePlus(e));
    int exponent = 0;
    for (int64_t k = 1; k <= n; ++k) {
        const auto whole = static_cast<double>(k);
        const double high = whole - e.high;
        const double low = ((whole - high) - e.high) - e.low;
        denominator = support::productOf(denominator, {high, low});
        if (denominator.high > std::ldexp(1.0, kRescale)) {
            denominator = {std::ldexp(denominator.high, -kRescale), std::ldexp(denominator.low, -kRescale)};
            exponent += kRescale;
        }
    }
    return {denominator, exponent, isGammaNegative(n, e)};
}

double valueOf(const ScaledReciprocal& v)
{
    const DoubleDouble magnitude = support::quotientOf(DoubleDouble{1.0, 0.0}, v.denominator);
    const double value = std::ldexp(magnitude.high + magnitude.low, -v.exponent);
    return v.negative ? -value : value;
}

// Where the denominator is near 1 its logarithm is small and comes from its
// exact distance to 1.
double logarithmOf(const ScaledReciprocal& v)
{
    const DoubleDouble& d = v.denominator;
    if (v.exponent == 0 && d.high >= 0.5 && d.high <= 2.0) {
        const double excess = (d.high - 1.0) + d.low;
        const double rest = ((d.high - 1.0) - excess) + d.low;
        return -(std::log1p(excess) + rest / d.high);
    }
    const double scale = v.exponent;
    return -(std::log(d.high) + d.low / d.high + std::fma(scale, kLn2.high, scale * kLn2.low));
}

// ln |gamma(-n + e)| for n beyond the product: ln pi - ln |sin(pi e)| - ln gamma(1 + n - e),
// the last from the library at the nearest double with the rest as a correction.
double lnGammaFarBelowZero(int64_t n, const DoubleDouble& e)
{
    const DoubleDouble whole = support::quotientOf(n + 1, 1);
    const double rest = whole.low - e.high;
    const double nearest = whole.high + rest;
    const double correction = (whole.high - nearest) + rest;
    const double lnGammaOfReflected = std::lgamma(nearest) + digamma(nearest) * correction;
    return kLnPi.high - std::log(std::fabs(sineOfPiTimes(e))) - lnGammaOfReflected;
}

// The library at the nearest double of a positive exact argument, corrected to
// first order for the rest of its rounding.
double gammaOfPositive(const DoubleDouble& x)
{
    const double value = std::tgamma(x.high);
    if (x.low == 0.0 || !std::isfinite(value)) return value;
    return std::fma(value, digamma(x.high) * x.low, value);
}

double lnGammaOfPositive(const DoubleDouble& x)
{
    const double value = std::lgamma(x.high);
    if (x.low == 0.0) return value;
    return value + digamma(x.high) * x.low;
}

// gamma and ln |gamma| of a Rational that is not whole, or of one that is and
// lies above 0 (the whole ones up to 0 are poles). Empty where the Rational
// holds no number.
std::optional<double> exactGamma(const char* context, const RationalValue& r)
{
    const auto x = nearestWholeOf(r);
    if (!x) return std::nullopt;
    const DoubleDouble& e = x->distance;
    if (e.high == 0.0 && x->nearest <= 0) throw BadArgument("BAD_VAL", context);
    if (x->nearest >= 1) return gammaOfPositive(support::quotientOf(r.getNumerator(), r.getDenominator()));
    const int64_t n = -x->nearest;
    if (n <= kLongestProduct) return valueOf(gammaByRecurrence(n, e));
    const double magnitude = std::exp(lnGammaFarBelowZero(n, e));
    return isGammaNegative(n, e) ? -magnitude : magnitude;
}

std::optional<double> exactLnGamma(const char* context, const RationalValue& r)
{
    const auto x = nearestWholeOf(r);
    if (!x) return std::nullopt;
    const DoubleDouble& e = x->distance;
    if (e.high == 0.0 && x->nearest <= 0) throw BadArgument("BAD_VAL", context);
    const bool withinSeries = std::fabs(e.high) <= kSeriesReach;
    if (x->nearest == 1 && withinSeries) return lnGammaOfOnePlus(e.high);
    if (x->nearest == 2 && withinSeries) return lnGammaOfTwoPlus(e.high);
    if (x->nearest >= 1) return lnGammaOfPositive(support::quotientOf(r.getNumerator(), r.getDenominator()));
    const int64_t n = -x->nearest;
    if (n <= kLongestProduct) return logarithmOf(gammaByRecurrence(n, e));
    return lnGammaFarBelowZero(n, e);
}

// ---------------------------------------------------------------------------
// The beta function gamma(y) gamma(x) / gamma(y + x). Its plain quotient adds
// the errors of three gamma values to the rounding of the sum y + x, which
// gamma magnifies |psi(y + x) (y + x)| times, and it meets infinities where a
// gamma value leaves the double range while the beta value does not. Here the
// sum keeps its exact distance to the nearest whole number, each gamma value is
// formed to about twice the double precision with an exponent of its own, and
// only the beta value is rounded.

// Within this distance of 0 gamma comes from the recurrence to 1/gamma(1 + t);
// beyond it from Stirling's series, whose terms left out are below 1e-23.
constexpr double kProductReach = 200;
// Where both arguments lie beyond this, beta is far below the double range.
constexpr double kBetaUnderflow = 2048;
// The logarithm that stands for such a value.
constexpr double kFarBelowDoubles = -0x1p20;

constexpr DoubleDouble kHalfLnTwoPi{0x1.d67f1c864beb5p-1, -0x1.65b5a1b7ff5dfp-55};

constexpr DoubleDouble kOne{1.0, 0.0};

// v 2^exponent, v to about twice the double precision with |v.high| in [1/2, 1).
struct Scaled {
    DoubleDouble mantissa;
    int exponent;
};

Scaled scaled(const DoubleDouble& v, int exponent = 0)
{
    int shift = 0;
    std::frexp(v.high, &shift);
    return {{std::ldexp(v.high, -shift), std::ldexp(v.low, -shift)}, exponent + shift};
}

Scaled operator*(const Scaled& a, const Scaled& b)
{
    return scaled(support::productOf(a.mantissa, b.mantissa), a.exponent + b.exponent);
}

Scaled operator/(const Scaled& a, const Scaled& b)
{
    return scaled(support::quotientOf(a.mantissa, b.mantissa), a.exponent - b.exponent);
}

double roundedValue(const Scaled& v) { return std::ldexp(v.mantissa.high + v.mantissa.low, v.exponent); }

// An argument of gamma: its value, its nearest whole number (exact below 2^53)
// with the parity of that whole number, and the distance to it, exact or
// formed from exact parts, so that it keeps its digits next to a pole.
struct GammaArgument {
    DoubleDouble value;
    double nearest;
    bool odd;
    DoubleDouble distance;
};

std::optional<GammaArgument> argumentOf(const RationalValue& r)
{
    const auto x = nearestWholeOf(r);
    if (!x) return std::nullopt;
    return GammaArgument{support::quotientOf(r.getNumerator(), r.getDenominator()), static_cast<double>(x->nearest),
                         (x->nearest & 1) != 0, x->distance};
}

std::optional<GammaArgument> argumentOf(const ElementPtr& x)
{
    if (!x->isType(ElementType::Floating)) return argumentOf(support::exactValue(x));
    const double v = as<Floating>(x).getValue();
    if (!std::isfinite(v)) return std::nullopt;
    const double nearest = std::round(v);
    return GammaArgument{{v, 0.0}, nearest, std::fmod(nearest, 2.0) != 0.0, {v - nearest, 0.0}};
}

// a + b for a distance t in [-1, 1], moved by a whole step into [-1/2, 1/2].
GammaArgument nearestOfSum(const DoubleDouble& value, double nearest, bool odd, const DoubleDouble& t)
{
    const double step = t.high > 0.5 || (t.high == 0.5 && t.low > 0.0)     ? 1.0
                        : t.high < -0.5 || (t.high == -0.5 && t.low < 0.0) ? -1.0
                                                                           : 0.0;
    const DoubleDouble distance = step == 0.0 ? t : support::sumOf(t, {-step, 0.0});
    return {value, nearest + step, odd != (step != 0.0), distance};
}

// The sum y + x: exact for two exact operands where it fits, else from the
// whole numbers and the distances added apart.
std::optional<GammaArgument> sumArgument(const ElementPtr& y, const ElementPtr& x, const GammaArgument& a,
                                         const GammaArgument& b)
{
    if (!y->isType(ElementType::Floating) && !x->isType(ElementType::Floating)) {
        try {
            return argumentOf(support::exactValue(y) + support::exactValue(x));
        } catch (const OverflowException&) {
            // Beyond the 64-bit range: the parts below.
        }
    }
    const DoubleDouble value = support::sumOf(a.value, b.value);
    if (!std::isfinite(value.high)) return std::nullopt;
    return nearestOfSum(value, a.nearest + b.nearest, a.odd != b.odd, support::sumOf(a.distance, b.distance));
}

// 1 - a and a + 1, for the reflection below.
GammaArgument oneMinus(const GammaArgument& a)
{
    return {support::sumOf(kOne, support::negatedValue(a.value)), 1.0 - a.nearest, !a.odd,
            support::negatedValue(a.distance)};
}

GammaArgument onePlus(const GammaArgument& a)
{
    return {support::sumOf(a.value, kOne), a.nearest + 1.0, !a.odd, a.distance};
}

// The whole numbers up to 0 are the poles, 0 itself included.
bool isGammaPole(const GammaArgument& a) { return a.distance.high == 0.0 && a.nearest <= 0.0; }

bool isWithinReach(const GammaArgument& a) { return std::fabs(a.nearest) <= kProductReach; }

// gamma(m + t) for the nearest whole number m within twice the reach:
// gamma(1 + t) (1 + t)(2 + t)...(m - 1 + t) above 0, gamma(1 + t) / t at 0,
// and from the recurrence below.
Scaled gammaNearZero(const GammaArgument& a)
{
    const auto whole = static_cast<int64_t>(a.nearest);
    const DoubleDouble& t = a.distance;
    if (whole < 0) {
        const ScaledReciprocal r = gammaByRecurrence(-whole, t);
        const DoubleDouble magnitude = support::quotientOf(kOne, r.denominator);
        return scaled(r.negative ? support::negatedValue(magnitude) : magnitude, -r.exponent);
    }
    Scaled product = scaled(support::quotientOf(kOne, reciprocalGammaOfOnePlus(t)));
    // t itself may be subnormal: scaled, it keeps every digit.
    if (whole == 0) return product / scaled(t);
    for (int64_t k = 1; k < whole; ++k) product = product * scaled(support::sumOf({static_cast<double>(k), 0.0}, t));
    return product;
}

// ln |v| and the sign of v.
struct SignedLogarithm {
    DoubleDouble magnitude;
    bool negative;
};

SignedLogarithm logarithmOf(const Scaled& v)
{
    const bool negative = v.mantissa.high < 0;
    const DoubleDouble magnitude = support::logarithmOf(negative ? support::negatedValue(v.mantissa) : v.mantissa);
    return {support::sumOf(magnitude, support::multipleOfLn2(v.exponent)), negative};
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
// sum is never formed, so that no rounding of it is magnified.
DoubleDouble lnGammaRatio(const DoubleDouble& y, const DoubleDouble& x)
{
    const DoubleDouble lnOfRatio = support::logarithmOf(support::sumOf(kOne, support::quotientOf(x, y)));
    const DoubleDouble sumLessHalf = sumOf(y, x, {-0.5, 0.0});
    const DoubleDouble main = sumOf(support::negatedValue(support::productOf(x, support::logarithmOf(y))),
                                    support::negatedValue(support::productOf(sumLessHalf, lnOfRatio)), x);
    return support::sumOf(main, {stirlingTail(y.high) - stirlingTail(y.high + x.high), 0.0});
}

SignedLogarithm lnBeta(GammaArgument y, GammaArgument x, const GammaArgument& sum);

// B(y, x) = pi / (sin(pi x) y B(y + x, 1 - x)), for x far below 0.
SignedLogarithm lnBetaByReflection(const GammaArgument& y, const GammaArgument& x, const GammaArgument& sum)
{
    const SignedLogarithm reflected = lnBeta(sum, oneMinus(x), onePlus(y));
    const double sine = sineOfPiTimes(x.distance);
    const bool yNegative = y.value.high < 0;
    const DoubleDouble lnOfY = support::logarithmOf(yNegative ? support::negatedValue(y.value) : y.value);
    const DoubleDouble lnOfSine = support::logarithmOf({std::fabs(sine), 0.0});
    const DoubleDouble denominator = sumOf(lnOfSine, lnOfY, reflected.magnitude);
    const bool sineNegative = (sine < 0) != x.odd;
    return {support::sumOf(kLnPi, support::negatedValue(denominator)),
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

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::trueGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trueGamma);
    const RealArgument argument = readRealArgument(context, x);
    if (x->isType(ElementType::Rational)) {
        if (const auto value = exactGamma(context, as<Rational>(x).getValue())) {
            return support::makeFloating(*this, *value);
        }
    }
    rejectGammaPole(context, argument);
    if (argument.isInteger) return fact(dec(x));
    return support::makeFloating(*this, std::tgamma(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::lnGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lnGamma);
    const RealArgument argument = readRealArgument(context, x);
    if (x->isType(ElementType::Rational)) {
        if (const auto value = exactLnGamma(context, as<Rational>(x).getValue())) {
            return support::makeFloating(*this, *value);
        }
    }
    rejectGammaPole(context, argument);
    return support::makeFloating(*this, std::lgamma(argument.value));
}

std::optional<double> support::betaOfReals(const ElementPtr& y, const ElementPtr& x)
{
    const auto a = argumentOf(y);
    const auto b = argumentOf(x);
    if (!a || !b) return std::nullopt;
    const auto sum = sumArgument(y, x, *a, *b);
    if (!sum || isGammaPole(*a) || isGammaPole(*b) || isGammaPole(*sum)) return std::nullopt;
    if (isWithinReach(*a) && isWithinReach(*b)) {
        return roundedValue(gammaNearZero(*a) * gammaNearZero(*b) / gammaNearZero(*sum));
    }
    const SignedLogarithm value = lnBeta(*a, *b, *sum);
    const double magnitude = exponentialOf(value.magnitude);
    return value.negative ? -magnitude : magnitude;
}

GeneralProcessor::Ptr GeneralProcessor::erf(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erf), x);
    if (argument.isInteger && argument.integer == 0) return support::makeInteger(0);
    return support::makeFloating(*this, std::erf(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::erfc(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erfc), x);
    if (argument.isInteger && argument.integer == 0) return support::makeInteger(1);
    return support::makeFloating(*this, std::erfc(argument.value));
}

}  // namespace engine
