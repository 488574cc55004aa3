#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/processor/functions/gamma_kernels.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace {

using support::DoubleDouble;
using support::kLnPi;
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

// The poles of gamma, decided on a Rational's exact value where it holds a
// number, on the double otherwise.
void rejectGammaPole(const char* context, const ElementPtr& x, const RealArgument& argument)
{
    bool pole = false;
    const auto exact =
        x->isType(ElementType::Rational) ? support::nearestWholeOf(as<Rational>(x).getValue()) : std::nullopt;
    if (exact) {
        pole = support::isGammaPole(exact->distance.high == 0.0, static_cast<double>(exact->nearest), false);
    } else {
        const double v = argument.value;
        pole = support::isGammaPole(std::floor(v) == std::ceil(v), v, !argument.isInteger);
    }
    if (pole) throw BadArgument("BAD_VAL", context);
}

// ---------------------------------------------------------------------------
// Exact arguments. A Rational's double may lie on a pole that the Rational
// misses, and near the poles and near the zeros of ln gamma at 1 and 2 the one
// rounding of the argument is magnified without bound. There gamma and its
// logarithm come from the exact distance of the argument to its nearest whole
// number, rounded once.

constexpr DoubleDouble kEulerGamma{0x1.2788cfc6fb619p-1, -0x1.6cb90701fbfabp-58};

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

// gamma(-n + e) < 0: the product of e and the n factors (e - k), all negative.
bool isGammaNegative(int64_t n, const DoubleDouble& e) { return (e.high < 0) != (n % 2 != 0); }

using support::ScaledDoubleDouble;

double valueOf(const ScaledDoubleDouble& reciprocal) { return reciprocal.reciprocal().toDouble(); }

// ln |gamma| = -ln |r| for r = 1 / gamma, from r's logarithm to twice the
// working precision at any exponent, so that the result rounds about once.
double negatedLogarithmOf(const ScaledDoubleDouble& reciprocal)
{
    const DoubleDouble logarithm = support::logarithmOfMagnitude(reciprocal);
    return -(logarithm.high + logarithm.low);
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
    return kLnPi.high - std::log(std::fabs(support::sineOfPiTimes(e).high)) - lnGammaOfReflected;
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

// gamma and ln |gamma| of a Rational that is no pole. Empty where the
// Rational holds no number.
std::optional<double> exactGamma(const RationalValue& r)
{
    const auto x = support::nearestWholeOf(r);
    if (!x) return std::nullopt;
    const DoubleDouble& e = x->distance;
    if (x->nearest >= 1) return gammaOfPositive(support::quotientOf(r.getNumerator(), r.getDenominator()));
    const int64_t n = -x->nearest;
    if (n <= kLongestProduct) return valueOf(reciprocalGammaByRecurrence(n, e));
    const double magnitude = std::exp(lnGammaFarBelowZero(n, e));
    return isGammaNegative(n, e) ? -magnitude : magnitude;
}

std::optional<double> exactLnGamma(const RationalValue& r)
{
    const auto x = support::nearestWholeOf(r);
    if (!x) return std::nullopt;
    const DoubleDouble& e = x->distance;
    const bool withinSeries = std::fabs(e.high) <= kSeriesReach;
    if (x->nearest == 1 && withinSeries) return lnGammaOfOnePlus(e.high);
    if (x->nearest == 2 && withinSeries) return lnGammaOfTwoPlus(e.high);
    if (x->nearest >= 1) return lnGammaOfPositive(support::quotientOf(r.getNumerator(), r.getDenominator()));
    const int64_t n = -x->nearest;
    if (n <= kLongestProduct) return negatedLogarithmOf(reciprocalGammaByRecurrence(n, e));
    return lnGammaFarBelowZero(n, e);
}

}  // namespace

// ---------------------------------------------------------------------------
// The pieces shared with the beta function.

std::optional<support::NearestWhole> support::nearestWholeOf(const RationalValue& r)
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
    if (rest > q - rest) return NearestWhole{whole + 1, quotientOf(rest - q, q)};
    return NearestWhole{whole, quotientOf(rest, q)};
}

DoubleDouble support::reciprocalGammaOfOnePlus(const DoubleDouble& t)
{
    DoubleDouble value{0.0, 0.0};
    for (std::size_t k = kReciprocalGammaOfOnePlus.size(); k-- > 0;) {
        value = support::sumOf(support::productOf(value, t), kReciprocalGammaOfOnePlus[k]);
    }
    return value;
}

support::ScaledDoubleDouble support::reciprocalGammaByRecurrence(int64_t n, const DoubleDouble& e)
{
    const DoubleDouble distance = e.high < 0 ? DoubleDouble{-e.high, -e.low} : e;
    ScaledDoubleDouble denominator = ScaledDoubleDouble::of(support::productOf(distance, reciprocalGammaOfOnePlus(e)));
    for (int64_t k = 1; k <= n; ++k) {
        const auto whole = static_cast<double>(k);
        const double high = whole - e.high;
        const double low = ((whole - high) - e.high) - e.low;
        denominator = denominator.times(ScaledDoubleDouble::of({high, low}));
    }
    return isGammaNegative(n, e) ? denominator.negated() : denominator;
}

namespace {

// The sine's and cosine's Taylor series sum (-1)^k t^(2k + first) / (2k + first)!
// for |t| <= pi/4, first 1 and 0: the terms left out lie below 2^-110 of the sum.
constexpr int kLastTrigonometricStep = 28;

DoubleDouble sineOrCosine(const DoubleDouble& t, int first)
{
    const DoubleDouble negatedSquare = support::negatedValue(support::productOf(t, t));
    DoubleDouble term = first == 1 ? t : DoubleDouble{1.0, 0.0};
    DoubleDouble sum = term;
    for (int k = first + 1; k <= kLastTrigonometricStep; k += 2) {
        term = support::quotientOf(support::productOf(term, negatedSquare), {static_cast<double>(k * (k + 1)), 0.0});
        sum = support::sumOf(sum, term);
    }
    return sum;
}

}  // namespace

// Beyond a quarter, sin(pi e) = cos(pi (1/2 - e)), with 1/2 - e exact.
DoubleDouble support::sineOfPiTimes(const DoubleDouble& e)
{
    const bool negative = e.high < 0;
    const DoubleDouble magnitude = negative ? negatedValue(e) : e;
    const bool complement = magnitude.high > 0.25;
    const DoubleDouble reduced = complement ? sumOf({0.5, 0.0}, negatedValue(magnitude)) : magnitude;
    const DoubleDouble value = sineOrCosine(productOf(kPi, reduced), complement ? 0 : 1);
    return negative ? negatedValue(value) : value;
}

GeneralProcessor::Ptr GeneralProcessor::trueGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trueGamma);
    const RealArgument argument = readRealArgument(context, x);
    rejectGammaPole(context, x, argument);
    if (x->isType(ElementType::Rational)) {
        if (const auto value = exactGamma(as<Rational>(x).getValue())) return support::makeFloating(*this, *value);
    }
    if (argument.isInteger) return fact(dec(x));
    return support::makeFloating(*this, std::tgamma(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::lnGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lnGamma);
    const RealArgument argument = readRealArgument(context, x);
    rejectGammaPole(context, x, argument);
    if (x->isType(ElementType::Rational)) {
        if (const auto value = exactLnGamma(as<Rational>(x).getValue())) return support::makeFloating(*this, *value);
    }
    return support::makeFloating(*this, std::lgamma(argument.value));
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
