#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

bool isInteger(const Ptr& x) { return x->isType(ElementType::Integer); }

int64_t integerValue(const Ptr& x) { return as<Integer>(x).getValue(); }

// inc and dec: an Integer stops at its bound, a word wraps within its width.
struct Step {
    const char* context;
    int64_t delta;
    int64_t bound;
    const char* boundCode;
    bool booleanBecomesTrue;
};

Ptr step(const Step& op, const Ptr& x)
{
    const char* context = op.context;
    support::requireOperands(context, x);
    if (isInteger(x)) {
        const int64_t n = integerValue(x);
        if (n == op.bound) throw InvalidValue(op.boundCode, context);
        return support::makeInteger(n + op.delta);
    }
    if (op.booleanBecomesTrue && x->isType(ElementType::Boolean)) return std::make_shared<Boolean>(true);
    const auto word = support::readBinaryWord(x);
    if (!word) support::rejectType(context);
    return support::makeBinaryWord(word->width, word->bits + static_cast<uint64_t>(op.delta));
}

// The two positive Integers of gcd and lcm.
void requirePositiveIntegers(GeneralProcessor& p, const char* context, const Ptr& a, const Ptr& b)
{
    support::requireOperands(context, a, b);
    if (!isInteger(a) || !isInteger(b)) support::rejectType(context);
    if (!p.isPositive(a) || !p.isPositive(b)) throw BadArgument("BAD_VAL", context);
}

Ptr euclid(GeneralProcessor& p, const Ptr& a, const Ptr& b)
{
    const bool aLarger = p.isPositive(p.sub(a, b));
    Ptr u = aLarger ? b->clone() : a->clone();
    Ptr v = aLarger ? a->clone() : b->clone();
    while (!p.isZero(v)) {
        Ptr w = v;
        v = p.mod(u, v);
        u = w;
    }
    return u;
}

// The product 1 * m * (m - 1) * ... of count factors, under the trap
// that turns an overflow of the double into "TOO_LRGE".
Ptr fallingProduct(GeneralProcessor& p, const char* context, int64_t m, int64_t count)
{
    return support::underOverflowTrap<BadArgument>(p, context, [&] {
        Ptr r = support::makeInteger(1);
        for (int64_t i = 0; i < count; ++i, --m) r = p.mul(r, support::makeInteger(m));
        return r;
    });
}

// floor, ceil and round: the value rounded by the given function, as an Integer.
template <typename Rounding>
Ptr roundToInteger(const char* context, const Ptr& x, Rounding rounding)
{
    support::requireOperands(context, x);
    if (isInteger(x)) return x;
    if (!x->isType(ElementType::Floating) && !x->isType(ElementType::Rational)) support::rejectType(context);
    const double v = support::realToDouble(x);
    if (exceedsInt64(v)) throw InvalidValue("TOO_LRGE", context);
    return support::makeInteger(static_cast<int64_t>(rounding(v)));
}

// The exact value of an Integer or Rational as an unevaluated sum high + low of
// two doubles: always for an Integer, for a Rational when its parts are doubles
// (else low is 0 and the rounding of the quotient stays).
std::pair<double, double> splitIntoDoubles(const RationalValue& value)
{
    const int64_t n = value.getNumerator();
    const int64_t d = value.getDenominator();
    if (d == 1) {
        const auto high = static_cast<double>(n);
        // The double of n may be 2^63, just beyond the range, where n - 2^63 is
        // formed as (n - (2^63 - 1)) - 1.
        const int64_t low = high >= 0x1p63 ? (n - kInt64Max) - 1 : n - static_cast<int64_t>(high);
        return {high, static_cast<double>(low)};
    }
    const auto numerator = static_cast<double>(n);
    const auto denominator = static_cast<double>(d);
    const double high = numerator / denominator;
    if (std::fabs(numerator) > 0x1p53 || std::fabs(denominator) > 0x1p53) return {high, 0.0};
    // The remainder of a rounded quotient of two doubles is itself a double.
    return {high, std::fma(-high, denominator, numerator) / denominator};
}

// (high + low)^n: one library power of high, corrected for low (below half a
// unit in the last place of high), whose error the power multiplies by n.
double realPower(double high, double low, int64_t n)
{
    const auto exponent = static_cast<double>(n);
    double power = std::pow(high, exponent);
    // From 2^53 on every double is even: the sign of an odd power is put back.
    if ((n & 1) != 0 && std::signbit(high) != std::signbit(power)) power = -power;
    if (low == 0.0 || !std::isfinite(power)) return power;
    return std::fma(power, std::expm1(exponent * std::log1p(low / high)), power);
}

// x^n of an Integer, Floating or Rational x. An exact x keeps an exact power
// while its parts fit 64 bits; past that, as for a Floating, the library's power
// replaces repeated multiplication, which would round once per step and
// overflow on the way to a representable result with a negative exponent.
Ptr realPowerOf(GeneralProcessor& p, const Ptr& x, int64_t n)
{
    if (x->isType(ElementType::Floating))
        return support::makeFloating(p, realPower(as<Floating>(x).getValue(), 0.0, n));
    const RationalValue value = support::exactValue(x);
    const uint64_t k = magnitudeOf(n);
    const auto numerator = support::int64Power(value.getNumerator(), k);
    const auto denominator = support::int64Power(value.getDenominator(), k);
    if (numerator && denominator) {
        const Ptr power = support::makeRational(p, RationalValue(*numerator, *denominator));
        return n < 0 ? p.inv(power) : power;
    }
    p.setFlag(isInteger(x) ? INT_OF : RAT_OF);
    const auto [high, low] = splitIntoDoubles(value);
    return support::makeFloating(p, realPower(high, low, n));
}

}  // namespace

namespace support {

std::optional<int64_t> int64Power(int64_t base, uint64_t exponent)
{
    int64_t result = 1;
    while (exponent != 0) {
        if ((exponent & 1) != 0) {
            if (mulOverflows(result, base)) return std::nullopt;
            result *= base;
        }
        exponent >>= 1;
        if (exponent != 0) {
            if (mulOverflows(base, base)) return std::nullopt;
            base *= base;
        }
    }
    return result;
}

}  // namespace support

Ptr GeneralProcessor::inc(const Ptr& x) { return step({PROCESSOR_CONTEXT(inc), 1, kInt64Max, "MAX_INT", true}, x); }

Ptr GeneralProcessor::dec(const Ptr& x) { return step({PROCESSOR_CONTEXT(dec), -1, kInt64Min, "MIN_INT", false}, x); }

Ptr GeneralProcessor::gcd(const Ptr& a, const Ptr& b)
{
    requirePositiveIntegers(*this, PROCESSOR_CONTEXT(gcd), a, b);
    return euclid(*this, a, b);
}

Ptr GeneralProcessor::lcm(const Ptr& a, const Ptr& b)
{
    requirePositiveIntegers(*this, PROCESSOR_CONTEXT(lcm), a, b);
    return mul(div(a, euclid(*this, a, b)), b);
}

Ptr GeneralProcessor::fact(const Ptr& n)
{
    constexpr const char* context = PROCESSOR_CONTEXT(fact);
    support::requireOperands(context, n);
    if (!isInteger(n)) support::rejectType(context);
    const int64_t value = integerValue(n);
    if (value < 0) throw InvalidValue("BAD_VAL", context);
    return fallingProduct(*this, context, value, value);
}

Ptr GeneralProcessor::perm(const Ptr& n, const Ptr& k)
{
    constexpr const char* context = PROCESSOR_CONTEXT(perm);
    support::requireOperands(context, n, k);
    if (!isInteger(n) || !isInteger(k)) support::rejectType(context);
    const int64_t total = integerValue(n);
    const int64_t chosen = integerValue(k);
    if (total < chosen || total < 1 || chosen < 0) throw InvalidValue("BAD_VAL", context);
    return fallingProduct(*this, context, total, chosen);
}

Ptr GeneralProcessor::combination(const Ptr& n, const Ptr& k)
{
    const Ptr factorial = fact(k);
    return div(perm(n, k), factorial);
}

Ptr GeneralProcessor::square(const Ptr& x) { return mul(x, x); }

Ptr GeneralProcessor::nthPow(const Ptr& x, const Ptr& n)
{
    constexpr const char* context = PROCESSOR_CONTEXT(nthPow);
    support::requireOperands(context, x, n);
    if (!isInteger(n)) support::rejectType(context);
    int64_t exponent = integerValue(n);
    if (exponent < 1 && x->isType(ElementType::Matrix)) throw InvalidValue("BAD_VAL", context);
    if (exponent == 0) {
        if (isZero(x)) throw InvalidValue("ZPOWZ", context);
        return support::makeInteger(1);
    }
    const bool invert = exponent < 0;
    if (invert && isZero(x)) throw InvalidValue("ZPOWN", context);
    if (support::isReal(x)) return realPowerOf(*this, x, exponent);
    bool extraFactor = false;
    if (invert) {
        // -(-2^63) does not exist: one factor is taken out and multiplied on at the end.
        if (isInt64Min(exponent)) {
            extraFactor = true;
            ++exponent;
        }
        exponent = -exponent;
    }
    Ptr base = x;
    Ptr r = support::makeInteger(1);
    for (int64_t k = exponent; k != 0; k >>= 1) {
        if (k & 1) r = mul(r, base);
        if (k >> 1) base = mul(base, base);
    }
    if (!invert) return r;
    if (extraFactor) r = mul(r, x);
    return inv(r);
}

Ptr GeneralProcessor::floor(const Ptr& x)
{
    return roundToInteger(PROCESSOR_CONTEXT(floor), x, [](double v) { return std::floor(v); });
}

Ptr GeneralProcessor::ceil(const Ptr& x)
{
    return roundToInteger(PROCESSOR_CONTEXT(ceil), x, [](double v) { return std::ceil(v); });
}

Ptr GeneralProcessor::round(const Ptr& x)
{
    return roundToInteger(PROCESSOR_CONTEXT(round), x, [](double v) { return std::round(v); });
}

}  // namespace engine
