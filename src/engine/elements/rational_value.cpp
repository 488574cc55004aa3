#include "engine/elements/rational_value.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// sqrt(2^63): terms above it could overflow the fold.
constexpr double kTermLimit = 3037000499.97605;
constexpr int kMaxTerms = 15;

}  // namespace

bool isInt64Min(const int64_t& a) { return a == kMin; }

bool addOverflows(const int64_t& a, const int64_t& b)
{
    return (a > 0 && b > 0 && a > kMax - b) || (a < 0 && b < 0 && a < kMin - b);
}

bool subOverflows(const int64_t& a, const int64_t& b)
{
    return (a >= 0 && b < 0 && a > b + kMax) || (a < 0 && b > 0 && a < b + kMin);
}

bool mulOverflows(const int64_t& a, const int64_t& b)
{
    if (a > 0) return b > 0 ? a > kMax / b : b < kMin / a;
    if (b > 0) return a < kMin / b;
    return a != 0 && b < kMax / a;
}

bool divOverflows(const int64_t& a, const int64_t& b) { return b == 0 || (a == kMin && b == -1); }

int64_t checkedAdd(const int64_t& a, const int64_t& b)
{
    if (addOverflows(a, b)) throw OverflowException("Overflow: add");
    return a + b;
}

int64_t checkedSub(const int64_t& a, const int64_t& b)
{
    if (subOverflows(a, b)) throw OverflowException("Overflow: sub");
    return a - b;
}

int64_t checkedMul(const int64_t& a, const int64_t& b)
{
    if (mulOverflows(a, b)) throw OverflowException("Overflow: mul");
    return a * b;
}

int64_t checkedNeg(const int64_t& a)
{
    if (isInt64Min(a)) throw OverflowException("Overflow: neg");
    return -a;
}

int64_t checkedGcd(const int64_t& a, const int64_t& b)
{
    if (a == 0 || b == 0) throw OverflowException("Overflow: gcd");
    int64_t x = a < 0 ? checkedNeg(a) : a;
    int64_t y = b < 0 ? checkedNeg(b) : b;
    if (x < y) std::swap(x, y);
    while (y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    return x;
}

int64_t checkedLcm(const int64_t& a, const int64_t& b)
{
    if (a == 0 || b == 0) throw OverflowException("Overflow: lcm");
    const int64_t x = a < 0 ? checkedNeg(a) : a;
    const int64_t y = b < 0 ? checkedNeg(b) : b;
    const int64_t g = checkedGcd(x, y);
    return checkedMul(x / g, y);
}

void continuedFractionTerms(std::vector<int64_t>& terms, const double& x)
{
    terms.clear();
    double v = std::fabs(x);
    for (int i = 0; i < kMaxTerms; ++i) {
        if (!(v <= kTermLimit)) break;  // also stops on NaN and infinity
        const auto t = static_cast<int64_t>(v);
        terms.push_back(t);
        v -= static_cast<double>(t);
        if (v == 0.0) break;
        v = 1.0 / v;
    }
}

void RationalValue::normalize()
{
    if (numerator == 0) {
        denominator = 1;
    } else if (denominator == 0) {
        numerator = 0;
    } else {
        const int64_t g = checkedGcd(numerator, denominator);
        numerator /= g;
        denominator /= g;
    }
}

RationalValue RationalValue::negate() const
{
    if (denominator == 0) return RationalValue(0, 0);
    return RationalValue(checkedNeg(numerator), denominator);
}

RationalValue RationalValue::reciprocal() const
{
    if (denominator < 0) return RationalValue(0, 0);
    if (numerator < 0) return RationalValue(checkedNeg(denominator), checkedNeg(numerator));
    return RationalValue(denominator, numerator);
}

RationalValue& RationalValue::addOrSubtract(const RationalValue& other, bool subtract)
{
    const int64_t l = checkedLcm(denominator, other.denominator);
    int64_t f = l / denominator;
    int64_t h = l / other.denominator;
    denominator = l;
    f = checkedMul(f, numerator);
    h = checkedMul(h, other.numerator);
    numerator = subtract ? checkedSub(f, h) : checkedAdd(f, h);
    normalize();
    return *this;
}

RationalValue& RationalValue::operator+=(const RationalValue& other) { return addOrSubtract(other, false); }

RationalValue& RationalValue::operator-=(const RationalValue& other) { return addOrSubtract(other, true); }

namespace {

// Numerator magnitudes for the cross-reduction, and whether the result is negative.
struct Magnitudes {
    int64_t left;
    int64_t right;
    bool negative;
};

Magnitudes stripSigns(const int64_t& left, const int64_t& right)
{
    return {left < 0 ? checkedNeg(left) : left, right < 0 ? checkedNeg(right) : right, (left < 0) != (right < 0)};
}

}  // namespace

void RationalValue::setReducedProduct(const int64_t& n, const int64_t& d, bool negative)
{
    numerator = n;
    denominator = d;
    if (negative) numerator = checkedNeg(numerator);
}

RationalValue& RationalValue::operator*=(const RationalValue& other)
{
    if (isZero() || other.isZero()) {
        *this = RationalValue(0, 1);
        return *this;
    }
    const auto [a, c, negative] = stripSigns(numerator, other.numerator);
    const int64_t g1 = checkedGcd(a, other.denominator);
    const int64_t g2 = checkedGcd(denominator, c);
    const int64_t n = checkedMul(a / g1, c / g2);
    setReducedProduct(n, checkedMul(denominator / g2, other.denominator / g1), negative);
    return *this;
}

RationalValue& RationalValue::operator/=(const RationalValue& other)
{
    if (numerator == 0) {
        *this = RationalValue(0, 1);
        return *this;
    }
    if (other.numerator == 0) throw OverflowException("division by zero");
    const auto [a, c, negative] = stripSigns(numerator, other.numerator);
    const int64_t g1 = checkedGcd(a, c);
    const int64_t g2 = checkedGcd(denominator, other.denominator);
    const int64_t n = checkedMul(a / g1, other.denominator / g2);
    setReducedProduct(n, checkedMul(denominator / g2, c / g1), negative);
    return *this;
}

bool RationalValue::isZero() const { return numerator == 0 && denominator != 0; }

bool RationalValue::isInteger() const
{
    if (denominator == 0) return false;
    if (denominator == -1) return true;  // avoids MIN % -1, which traps
    return numerator % denominator == 0;
}

double RationalValue::toDouble() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }

RationalValue RationalValue::fromDouble(const double& x)
{
    const bool negative = x < 0;
    std::vector<int64_t> terms;
    continuedFractionTerms(terms, x);
    if (terms.empty()) return RationalValue(0, 0);

    const size_t n = terms.size();
    RationalValue q;
    for (size_t dropped = 0; dropped < n; ++dropped) {
        try {
            const size_t last = n - 1 - dropped;
            q = RationalValue(terms[last], 1);
            for (size_t i = last; i-- > 0;) q = terms[i] + q.reciprocal();
            break;
        } catch (const std::exception&) {
            // Too precise to represent: drop the last term and fold again.
        }
    }
    return negative ? q.negate() : q;
}

#define TARVIK_RATIONAL_OPERATOR(op)                                                                         \
    RationalValue operator op(const RationalValue& a, const RationalValue& b)                                \
    {                                                                                                        \
        RationalValue result = a;                                                                            \
        result op## = b;                                                                                     \
        return result;                                                                                       \
    }                                                                                                        \
    RationalValue operator op(const RationalValue& a, const int64_t& b) { return a op RationalValue(b, 1); } \
    RationalValue operator op(const int64_t& a, const RationalValue& b) { return RationalValue(a, 1) op b; }

TARVIK_RATIONAL_OPERATOR(+)
TARVIK_RATIONAL_OPERATOR(-)
TARVIK_RATIONAL_OPERATOR(*)
TARVIK_RATIONAL_OPERATOR(/)

#undef TARVIK_RATIONAL_OPERATOR
