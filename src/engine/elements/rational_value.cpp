/*
 * Rational arithmetic on 64-bit numerators and denominators, with every step checked for overflow.
 * CheckedSteps keeps the text of the first step that would leave the 64-bit range and makes every
 * later step give 0. The compound operators run a chain of steps and throw OverflowException
 * through orThrow, while the *WithoutOverflow functions answer nullopt instead. fromDouble expands
 * a double into continued-fraction terms and folds them back into a fraction, dropping trailing
 * terms until the fold fits.
 */
#include "engine/elements/rational_value.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// sqrt(2^63): terms above it could overflow the fold.
constexpr double kTermLimit = 3037000499.97605;
// A cap on the expansion, so it ends even when the fractional part never reaches exactly zero.
constexpr int kMaxTerms = 15;

}  // namespace

bool isInt64Min(const int64_t& a) { return a == kMin; }

bool addOverflows(const int64_t& a, const int64_t& b)
{
    // Mixed signs can never overflow; each limit is only formed where it cannot overflow itself.
    // For example, a = kMax and b = 1 gives kMax - 1 < kMax, so the sum overflows.
    return (a > 0 && b > 0 && a > kMax - b) || (a < 0 && b < 0 && a < kMin - b);
}

bool subOverflows(const int64_t& a, const int64_t& b)
{
    // For example, a = 0 and b = kMin gives b + kMax = -1, and 0 > -1 reports the overflow that
    // -kMin would cause.
    return (a >= 0 && b < 0 && a > b + kMax) || (a < 0 && b > 0 && a < b + kMin);
}

bool mulOverflows(const int64_t& a, const int64_t& b)
{
    // The limit is divided by one operand instead of multiplying, so the test itself stays in
    // range.
    if (a > 0) return b > 0 ? a > kMax / b : b < kMin / a;
    if (b > 0) return a < kMin / b;
    // Here both are at most zero. For example, a = -1 and b = kMin gives kMax / -1 = -kMax, and
    // kMin < -kMax reports the overflow.
    return a != 0 && b < kMax / a;
}

// Besides a zero divisor, kMin / -1 is the one quotient whose result does not fit.
bool divOverflows(const int64_t& a, const int64_t& b) { return b == 0 || (a == kMin && b == -1); }

void continuedFractionTerms(std::vector<int64_t>& terms, const double& x)
{
    terms.clear();
    // Works on the magnitude, so the terms carry no sign; fromDouble applies it afterwards.
    double v = std::fabs(x);
    for (int i = 0; i < kMaxTerms; ++i) {
        if (!(v <= kTermLimit)) break;  // also stops on NaN and infinity
        // The value is non-negative here, so truncation is the floor. For example, 0.5 gives 0,
        // then 1/0.5 = 2 gives 2, then 0 ends the loop: the terms are [0, 2].
        const auto t = static_cast<int64_t>(v);
        terms.push_back(t);
        v -= static_cast<double>(t);
        if (v == 0.0) break;
        v = 1.0 / v;
    }
}

namespace {

// The steps of the fraction arithmetic, each checked. A step that would leave
// the 64-bit range names itself in `failure` (the text of the
// OverflowException the operators throw) and gives 0; once one has failed,
// every later step gives 0, so the caller tests `failure` before it divides
// by a step's result.
class CheckedSteps {
public:
    // Null until a step fails; it then holds the text of the first failure only.
    const char* failure = nullptr;

    int64_t fail(const char* text)
    {
        if (!failure) failure = text;
        return 0;
    }
    int64_t add(int64_t a, int64_t b)
    {
        int64_t result = 0;
        // The builtin stores the wrapped result and reports whether it overflowed, so no undefined
        // signed overflow happens.
        const bool overflows = __builtin_add_overflow(a, b, &result);
        return checked(overflows, result, "Overflow: add");
    }
    int64_t sub(int64_t a, int64_t b)
    {
        int64_t result = 0;
        const bool overflows = __builtin_sub_overflow(a, b, &result);
        return checked(overflows, result, "Overflow: sub");
    }
    int64_t mul(int64_t a, int64_t b)
    {
        int64_t result = 0;
        const bool overflows = __builtin_mul_overflow(a, b, &result);
        return checked(overflows, result, "Overflow: mul");
    }
    // -kMin has no 64-bit value, so kMin is refused before it is negated.
    int64_t neg(int64_t a) { return checked(isInt64Min(a), isInt64Min(a) ? 0 : -a, "Overflow: neg"); }
    int64_t magnitude(int64_t a) { return a < 0 ? neg(a) : a; }
    int64_t gcd(int64_t a, int64_t b)
    {
        // A zero operand counts as a failure, so callers test for zero before they ask for a gcd.
        if (a == 0 || b == 0) return fail("Overflow: gcd");
        int64_t x = magnitude(a);
        int64_t y = magnitude(b);
        // The magnitude of kMin failed, so Euclid is not run on a zero left by that failure.
        if (failure) return 0;
        if (x < y) std::swap(x, y);
        // Euclid on magnitudes. For example, gcd(12, 18) swaps to 18, 12, then runs 12, 6, then 6,
        // 0, and answers 6.
        while (y != 0) {
            const int64_t r = x % y;
            x = y;
            y = r;
        }
        return x;
    }
    int64_t lcm(int64_t a, int64_t b)
    {
        if (a == 0 || b == 0) return fail("Overflow: lcm");
        const int64_t x = magnitude(a);
        const int64_t y = magnitude(b);
        const int64_t g = gcd(x, y);
        if (failure) return 0;
        // Dividing before multiplying keeps x*y from ever being formed. For example, lcm(4, 6) has
        // g = 2 and answers 2*6 = 12.
        return mul(x / g, y);
    }

private:
    int64_t checked(bool overflows, int64_t value, const char* text)
    {
        // After a failure every step gives 0 without testing its own overflow.
        if (failure) return 0;
        return overflows ? fail(text) : value;
    }
};

// The throwing forms of the checked steps, for callers that refuse an overflow.
template <typename Step>
int64_t stepOrThrow(Step step)
{
    // Each call has fresh steps, so an earlier failure never leaks into this one.
    CheckedSteps steps;
    const int64_t value = step(steps);
    if (steps.failure) throw OverflowException(steps.failure);
    return value;
}

}  // namespace

// These helpers throw OverflowException with the failing step's text, rather than answering 0.
int64_t checkedAdd(const int64_t& a, const int64_t& b)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.add(a, b); });
}

int64_t checkedSub(const int64_t& a, const int64_t& b)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.sub(a, b); });
}

int64_t checkedMul(const int64_t& a, const int64_t& b)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.mul(a, b); });
}

int64_t checkedNeg(const int64_t& a)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.neg(a); });
}

int64_t checkedGcd(const int64_t& a, const int64_t& b)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.gcd(a, b); });
}

int64_t checkedLcm(const int64_t& a, const int64_t& b)
{
    return stepOrThrow([&](CheckedSteps& steps) { return steps.lcm(a, b); });
}

namespace {

RationalValue normalized(CheckedSteps& steps, int64_t numerator, int64_t denominator)
{
    // A zero numerator gives 0/1 whatever the denominator.
    if (numerator == 0) return RationalValue(0, 1);
    // A zero denominator with a nonzero numerator gives 0/0.
    if (denominator == 0) return RationalValue(0, 0);
    // The gcd is a positive magnitude, so each part keeps its own sign. For example, 4/-6 becomes
    // 2/-3.
    const int64_t g = steps.gcd(numerator, denominator);
    if (steps.failure) return RationalValue();
    return RationalValue(numerator / g, denominator / g);
}

RationalValue sumOrDifference(CheckedSteps& steps, const RationalValue& a, const RationalValue& b, bool subtract)
{
    // Both fractions are brought onto the lcm of their denominators. For example, 1/4 + 1/6 has l
    // = 12, f = 3, h = 2, and answers 5/12.
    const int64_t l = steps.lcm(a.getDenominator(), b.getDenominator());
    if (steps.failure) return RationalValue();
    const int64_t f = steps.mul(l / a.getDenominator(), a.getNumerator());
    const int64_t h = steps.mul(l / b.getDenominator(), b.getNumerator());
    const int64_t numerator = subtract ? steps.sub(f, h) : steps.add(f, h);
    // This test must come before normalizing: a failed step gives 0, which normalized would
    // otherwise turn into a valid 0/1.
    if (steps.failure) return RationalValue();
    return normalized(steps, numerator, l);
}

// The numerator and denominator reduced crosswise before they multiply, so
// that the result is in lowest terms without a reduction of its own; the sign
// goes to the numerator last.
RationalValue crossReducedProduct(CheckedSteps& steps, int64_t a, int64_t b, int64_t c, int64_t d, bool negative)
{
    // For example, (2/3)*(9/4) has g1 = gcd(2, 4) = 2 and g2 = gcd(3, 9) = 3, which gives 1*3 over
    // 1*2 = 3/2.
    const int64_t g1 = steps.gcd(a, d);
    const int64_t g2 = steps.gcd(b, c);
    if (steps.failure) return RationalValue();
    int64_t numerator = steps.mul(a / g1, c / g2);
    const int64_t denominator = steps.mul(b / g2, d / g1);
    if (negative) numerator = steps.neg(numerator);
    if (steps.failure) return RationalValue();
    return RationalValue(numerator, denominator);
}

RationalValue product(CheckedSteps& steps, const RationalValue& x, const RationalValue& y)
{
    // The zero case is answered first, because gcd fails on a zero operand.
    if (x.isZero() || y.isZero()) return RationalValue(0, 1);
    // The sign is taken from the numerators, and only magnitudes go into the cross reduction.
    const bool negative = (x.getNumerator() < 0) != (y.getNumerator() < 0);
    const int64_t a = steps.magnitude(x.getNumerator());
    const int64_t c = steps.magnitude(y.getNumerator());
    if (steps.failure) return RationalValue();
    return crossReducedProduct(steps, a, x.getDenominator(), c, y.getDenominator(), negative);
}

// a/b over c/d is a/b times d/c.
RationalValue quotient(CheckedSteps& steps, const RationalValue& x, const RationalValue& y)
{
    // A zero dividend gives 0/1 before the divisor is looked at, so 0 divided by a zero numerator
    // also gives 0/1.
    if (x.getNumerator() == 0) return RationalValue(0, 1);
    if (y.getNumerator() == 0) {
        steps.fail("division by zero");
        return RationalValue();
    }
    const bool negative = (x.getNumerator() < 0) != (y.getNumerator() < 0);
    const int64_t a = steps.magnitude(x.getNumerator());
    const int64_t c = steps.magnitude(y.getNumerator());
    if (steps.failure) return RationalValue();
    // The divisor's denominator and numerator trade places here, which multiplies by the
    // reciprocal.
    return crossReducedProduct(steps, a, x.getDenominator(), y.getDenominator(), c, negative);
}

RationalValue orThrow(const CheckedSteps& steps, const RationalValue& value)
{
    if (steps.failure) throw OverflowException(steps.failure);
    return value;
}

// Answers nullopt, rather than throwing, when any step of the operation failed.
template <typename Operation>
std::optional<RationalValue> withoutOverflow(Operation&& operation)
{
    CheckedSteps steps;
    const RationalValue value = operation(steps);
    if (steps.failure) return std::nullopt;
    return value;
}

}  // namespace

void RationalValue::normalize()
{
    // The assignment happens only if orThrow returns, so on overflow the value is left unchanged.
    CheckedSteps steps;
    *this = orThrow(steps, normalized(steps, numerator, denominator));
}

RationalValue RationalValue::negate() const
{
    // A zero denominator gives 0/0, whatever the numerator.
    if (denominator == 0) return RationalValue(0, 0);
    // A kMin numerator throws OverflowException.
    return RationalValue(checkedNeg(numerator), denominator);
}

RationalValue RationalValue::reciprocal() const
{
    // A negative denominator gives 0/0.
    if (denominator < 0) return RationalValue(0, 0);
    // The sign stays on the numerator. For example, -2/3 becomes -3/2.
    if (numerator < 0) return RationalValue(checkedNeg(denominator), checkedNeg(numerator));
    // A zero numerator becomes the denominator. For example, 0/1 becomes 1/0.
    return RationalValue(denominator, numerator);
}

// As in normalize, *this keeps its old value when the step chain throws.
RationalValue& RationalValue::operator+=(const RationalValue& other)
{
    CheckedSteps steps;
    *this = orThrow(steps, sumOrDifference(steps, *this, other, false));
    return *this;
}

RationalValue& RationalValue::operator-=(const RationalValue& other)
{
    CheckedSteps steps;
    *this = orThrow(steps, sumOrDifference(steps, *this, other, true));
    return *this;
}

RationalValue& RationalValue::operator*=(const RationalValue& other)
{
    CheckedSteps steps;
    *this = orThrow(steps, product(steps, *this, other));
    return *this;
}

RationalValue& RationalValue::operator/=(const RationalValue& other)
{
    CheckedSteps steps;
    *this = orThrow(steps, quotient(steps, *this, other));
    return *this;
}

std::optional<RationalValue> normalizedWithoutOverflow(const RationalValue& x)
{
    return withoutOverflow(
        [&](CheckedSteps& steps) { return normalized(steps, x.getNumerator(), x.getDenominator()); });
}

std::optional<RationalValue> sumWithoutOverflow(const RationalValue& a, const RationalValue& b)
{
    return withoutOverflow([&](CheckedSteps& steps) { return sumOrDifference(steps, a, b, false); });
}

std::optional<RationalValue> differenceWithoutOverflow(const RationalValue& a, const RationalValue& b)
{
    return withoutOverflow([&](CheckedSteps& steps) { return sumOrDifference(steps, a, b, true); });
}

std::optional<RationalValue> productWithoutOverflow(const RationalValue& a, const RationalValue& b)
{
    return withoutOverflow([&](CheckedSteps& steps) { return product(steps, a, b); });
}

std::optional<RationalValue> quotientWithoutOverflow(const RationalValue& a, const RationalValue& b)
{
    return withoutOverflow([&](CheckedSteps& steps) { return quotient(steps, a, b); });
}

// 0/0 has a zero numerator but does not count as zero.
bool RationalValue::isZero() const { return numerator == 0 && denominator != 0; }

bool RationalValue::isInteger() const
{
    if (denominator == 0) return false;
    if (denominator == -1) return true;  // avoids MIN % -1, which traps
    return numerator % denominator == 0;
}

// A zero denominator divides by zero in double arithmetic, which gives an infinity or NaN.
double RationalValue::toDouble() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }

namespace {

// The continued fraction of the first count terms, t0 + 1/(t1 + 1/(...)),
// folded from the last; nothing where a step overflows. The terms after the
// first are at least 1, so no reciprocal meets a zero.
std::optional<RationalValue> foldedTerms(const std::vector<int64_t>& terms, size_t count)
{
    // Count must be at least 1. For the terms [0, 2] with count 2, q starts at 2/1, and the step
    // for i = 0 gives 0 + 1/2 = 1/2.
    std::optional<RationalValue> q = RationalValue(terms[count - 1], 1);
    // The loop also stops as soon as a step overflows and q becomes empty.
    for (size_t i = count - 1; q && i-- > 0;) q = sumWithoutOverflow(RationalValue(terms[i], 1), q->reciprocal());
    return q;
}

}  // namespace

RationalValue RationalValue::fromDouble(const double& x)
{
    // The sign is read here because the terms only describe the magnitude.
    const bool negative = x < 0;
    std::vector<int64_t> terms;
    continuedFractionTerms(terms, x);
    // There are no terms when the magnitude exceeds kTermLimit or is NaN, and the result is then
    // 0/0.
    if (terms.empty()) return RationalValue(0, 0);

    // Too precise to represent: drop the last term and fold again. The first
    // term alone always folds.
    std::optional<RationalValue> q;
    // Each failed fold drops the last term. The loop ends at the latest with count 1, whose fold
    // never fails.
    for (size_t count = terms.size(); !q; --count) q = foldedTerms(terms, count);
    return negative ? q->negate() : *q;
}

// Each binary operator copies the left operand and applies the compound form, so it throws exactly
// where the compound form does. An int64_t operand becomes the fraction b/1.
#define TARVIK_RATIONAL_OPERATOR(op)                                                                         \
    RationalValue operator op(const RationalValue& a, const RationalValue& b)                                \
    {                                                                                                        \
        RationalValue result = a;                                                                            \
        result op## = b;                                                                                     \
        return result;                                                                                       \
    }                                                                                                        \
    RationalValue operator op(const RationalValue& a, const int64_t& b) { return a op RationalValue(b, 1); } \
    RationalValue operator op(const int64_t& a, const RationalValue& b) { return RationalValue(a, 1) op b; }

// Defines +, -, * and / for every pairing of fractions and 64-bit integers.
TARVIK_RATIONAL_OPERATOR(+)
TARVIK_RATIONAL_OPERATOR(-)
TARVIK_RATIONAL_OPERATOR(*)
TARVIK_RATIONAL_OPERATOR(/)

#undef TARVIK_RATIONAL_OPERATOR
