#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;
using support::ScaledDoubleDouble;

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
    if (op.booleanBecomesTrue && x->isType(ElementType::Boolean)) return makeElement<Boolean>(true);
    const auto word = readBinaryWord(x);
    if (!word) support::rejectType(context);
    return makeBinaryWord(word->width, word->bits + static_cast<uint64_t>(op.delta));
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

// A whole number as a scaled double-double, exactly.
ScaledDoubleDouble scaledWhole(int64_t m) { return ScaledDoubleDouble::of(support::quotientOf(m, 1)); }

// A running product of factors of at least 1 has passed the double range for
// good once it reaches 2^1024.
bool isBeyondDoubles(const ScaledDoubleDouble& x) { return x.exponent > DBL_MAX_EXP; }

// The Floating nearest a value beyond 64 bits, under the trap that turns an
// overflow of the double into "TOO_LRGE".
Ptr nearestFloating(GeneralProcessor& p, const char* context, const ScaledDoubleDouble& x)
{
    return support::underOverflowTrap<BadArgument>(p, context, [&] { return support::makeFloating(p, x.toDouble()); });
}

// The product m * (m - 1) * ... of count factors, m - count + 1 >= 1. It is
// exact while it fits 64 bits; past that it is carried to twice the double
// precision with its exponent apart, so that the result is rounded once,
// where a double multiplied step by step would round at every factor.
Ptr fallingProduct(GeneralProcessor& p, const char* context, int64_t m, int64_t count)
{
    int64_t exact = 1;
    for (; count > 0 && !mulOverflows(exact, m); --count, --m) exact *= m;
    if (count == 0) return support::makeInteger(exact);
    p.setFlag(INT_OF);
    ScaledDoubleDouble product = scaledWhole(exact);
    for (; count > 0 && !isBeyondDoubles(product); --count, --m) product = product.times(scaledWhole(m));
    return nearestFloating(p, context, product);
}

enum class Rounding { Down, Up, Nearest };

double roundDouble(double v, Rounding rounding)
{
    switch (rounding) {
        case Rounding::Down: return std::floor(v);
        case Rounding::Up: return std::ceil(v);
        default: return std::round(v);
    }
}

// p / q rounded, from the truncated quotient and the remainder of the integer
// division: the double of p / q has lost the last digits of a large quotient.
// q is not 0, and the quotient is not -(-2^63).
int64_t roundQuotient(int64_t p, int64_t q, Rounding rounding)
{
    const int64_t quotient = p / q;
    const int64_t remainder = p % q;
    if (remainder == 0) return quotient;
    // |q| >= 2 here, so one step away from the quotient stays in range.
    const bool negative = (remainder < 0) != (q < 0);
    const int64_t awayFromZero = negative ? quotient - 1 : quotient + 1;
    switch (rounding) {
        case Rounding::Down: return negative ? awayFromZero : quotient;
        case Rounding::Up: return negative ? quotient : awayFromZero;
        default: {
            // Halves go away from zero: |remainder| >= |q| - |remainder|.
            const uint64_t rest = magnitudeOf(remainder);
            return rest >= magnitudeOf(q) - rest ? awayFromZero : quotient;
        }
    }
}

// floor, ceil and round: the value rounded, as an Integer. A Rational is
// rounded exactly; only one that is not a number goes through its double.
Ptr roundToInteger(const char* context, const Ptr& x, Rounding rounding)
{
    support::requireOperands(context, x);
    if (isInteger(x)) return x;
    if (!x->isType(ElementType::Floating) && !x->isType(ElementType::Rational)) support::rejectType(context);
    if (x->isType(ElementType::Rational)) {
        const RationalValue value = as<Rational>(x).getValue();
        const int64_t p = value.getNumerator();
        const int64_t q = value.getDenominator();
        if (isInt64Min(p) && q == -1) throw InvalidValue("TOO_LRGE", context);
        if (q != 0) return support::makeInteger(roundQuotient(p, q, rounding));
    }
    const double v = support::realToDouble(x);
    if (exceedsInt64(v)) throw InvalidValue("TOO_LRGE", context);
    return support::makeInteger(static_cast<int64_t>(roundDouble(v, rounding)));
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
    const auto [high, low] = support::quotientOf(value.getNumerator(), value.getDenominator());
    return support::makeFloating(p, realPower(high, low, n));
}

// An Integer, a Rational or a Complex of such parts.
bool isExactNumber(const Ptr& x) { return support::isNumber(x) && !support::hasFloatingPart(x); }

// n choose k, 0 <= k <= n, where it fits 64 bits; nothing otherwise. n!/(n - k)!
// overflows long before the quotient does, so the value is built as
// C(n - k + i, i) for i = 1 .. k (k the smaller of k and n - k), each step
// dividing by a gcd before it multiplies. These values grow with i and end
// at the result, so an overflow on the way means that the result does not
// fit either.
std::optional<int64_t> exactCombination(int64_t total, int64_t chosen)
{
    const int64_t steps = std::min(chosen, total - chosen);
    int64_t value = 1;
    for (int64_t i = 1; i <= steps; ++i) {
        // value * factor / i is whole, so i / g divides factor.
        const int64_t factor = total - steps + i;
        const int64_t g = checkedGcd(value, i);
        const int64_t multiplier = factor / (i / g);
        if (mulOverflows(value / g, multiplier)) return std::nullopt;
        value = value / g * multiplier;
    }
    return value;
}

// n choose k beyond 64 bits, by the same steps C(n - k + i, i) carried to
// twice the double precision with the exponent apart: no intermediate
// overflows, and a result that is a double is rounded once. The steps grow,
// so one that reaches 2^1024 ends the product beyond the double range.
ScaledDoubleDouble scaledCombination(int64_t total, int64_t chosen)
{
    const int64_t steps = std::min(chosen, total - chosen);
    ScaledDoubleDouble value = scaledWhole(1);
    for (int64_t i = 1; i <= steps && !isBeyondDoubles(value); ++i)
        value = value.times(scaledWhole(total - steps + i)).dividedBy(scaledWhole(i));
    return value;
}

// The checks of fact on its operand n.
int64_t factorialOperand(const char* context, const Ptr& n)
{
    support::requireOperands(context, n);
    if (!isInteger(n)) support::rejectType(context);
    const int64_t value = integerValue(n);
    if (value < 0) throw InvalidValue("BAD_VAL", context);
    return value;
}

// The checks of perm on n things of which k are taken.
std::pair<int64_t, int64_t> permutationOperands(const char* context, const Ptr& n, const Ptr& k)
{
    support::requireOperands(context, n, k);
    if (!isInteger(n) || !isInteger(k)) support::rejectType(context);
    const int64_t total = integerValue(n);
    const int64_t chosen = integerValue(k);
    if (total < chosen || total < 1 || chosen < 0) throw InvalidValue("BAD_VAL", context);
    return {total, chosen};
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
    const int64_t value = factorialOperand(context, n);
    return fallingProduct(*this, context, value, value);
}

Ptr GeneralProcessor::perm(const Ptr& n, const Ptr& k)
{
    constexpr const char* context = PROCESSOR_CONTEXT(perm);
    const auto [total, chosen] = permutationOperands(context, n, k);
    return fallingProduct(*this, context, total, chosen);
}

// The checks of fact on k come first, then those of perm; a value beyond the
// double range is refused as perm refuses one.
Ptr GeneralProcessor::combination(const Ptr& n, const Ptr& k)
{
    factorialOperand(PROCESSOR_CONTEXT(fact), k);
    constexpr const char* context = PROCESSOR_CONTEXT(perm);
    const auto [total, chosen] = permutationOperands(context, n, k);
    if (const auto exact = exactCombination(total, chosen)) return support::makeInteger(*exact);
    setFlag(INT_OF);
    return nearestFloating(*this, context, scaledCombination(total, chosen));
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
    if (invert && support::hasFiniteFloatingPart(x))
        return support::floatingReciprocalOfPower(*this, x, magnitudeOf(exponent));
    bool extraFactor = false;
    if (invert) {
        // -(-2^63) does not exist: one factor is taken out and multiplied on at the end.
        if (isInt64Min(exponent)) {
            extraFactor = true;
            ++exponent;
        }
        exponent = -exponent;
    }
    const int32_t flagsBefore = getFlags();
    Ptr base = x;
    Ptr r = support::makeInteger(1);
    for (int64_t k = exponent; k != 0; k >>= 1) {
        if (k & 1) r = mul(r, base);
        if (k >> 1) base = mul(base, base);
    }
    if (!invert) return r;
    if (extraFactor) r = mul(r, x);
    // The power of an exact Complex that underflowed to zero on the doubles:
    // its reciprocal lies beyond them, the infinity that the polar form gives.
    if (isExactNumber(x) && support::isNumber(r) && isZero(r)) return powComplex(x, n);
    if (support::isNumber(r) || !isExactNumber(x)) return inv(r);
    // The power of an exact Complex left the exact types and then the doubles,
    // while its reciprocal is an ordinary double, a subnormal or an underflow
    // to 0: the reciprocal is taken as a Floating operand's is. The notice of
    // the exact overflow stays; the overflow of the partial powers on doubles
    // is no result's.
    const int32_t notice = getFlags() & (INT_OF | RAT_OF);
    clearFlags();
    setFlag(flagsBefore | notice);
    return support::floatingReciprocalOfPower(*this, x, magnitudeOf(integerValue(n)));
}

Ptr GeneralProcessor::floor(const Ptr& x) { return roundToInteger(PROCESSOR_CONTEXT(floor), x, Rounding::Down); }

Ptr GeneralProcessor::ceil(const Ptr& x) { return roundToInteger(PROCESSOR_CONTEXT(ceil), x, Rounding::Up); }

Ptr GeneralProcessor::round(const Ptr& x) { return roundToInteger(PROCESSOR_CONTEXT(round), x, Rounding::Nearest); }

}  // namespace engine
