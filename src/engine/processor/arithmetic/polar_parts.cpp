#include "engine/processor/arithmetic/polar_parts.h"

#include <cmath>
#include <utility>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace {

using Level = PlainNumber::Level;
using Step = std::optional<PlainNumber>;

// A step's value; nothing where a double result is infinite, where its element
// would be an infinity that raises FLT_OF.
Step finite(const PlainNumber& x)
{
    if (x.isFloating() && !std::isfinite(x.getFloating())) return std::nullopt;
    return x;
}

Step sum(const PlainNumber& a, const PlainNumber& b) { return finite(towerSum(a, b).value); }
Step difference(const PlainNumber& a, const PlainNumber& b) { return finite(towerDifference(a, b).value); }
Step product(const PlainNumber& a, const PlainNumber& b) { return finite(towerProduct(a, b).value); }
Step quotient(const PlainNumber& a, const PlainNumber& b) { return finite(towerQuotient(a, b).value); }

bool isPositive(const PlainNumber& x)
{
    switch (x.getLevel()) {
        case Level::Integer: return x.getInteger() > 0;
        case Level::Rational: return x.exactValue().getNumerator() > 0;
        default: return x.getFloating() > 0;
    }
}

// A Rational as makeRational makes its element: a denominator of 1 is an Integer.
PlainNumber exactNumber(const RationalValue& value)
{
    if (value.getDenominator() == 1) return PlainNumber::ofInteger(value.getNumerator());
    return PlainNumber::ofRational(value);
}

// The square root of a positive Integer, as sqrt gives it: exact when the
// rounded root squared gives the radicand back.
PlainNumber integerSquareRoot(const int64_t& radicand)
{
    const double estimate = std::sqrt(static_cast<double>(radicand));
    const double rounded = std::round(estimate);
    if (!exceedsInt64(rounded)) {
        const auto root = static_cast<int64_t>(rounded);
        if (const auto square = support::int64Power(root, 2); square && *square == radicand)
            return PlainNumber::ofInteger(root);
    }
    return PlainNumber::ofFloating(estimate);
}

// The square root of a positive number, as sqrt gives it: a fraction whose
// numerator and denominator are squares has the exact root, any other the
// root of p/q itself.
Step squareRoot(const PlainNumber& x)
{
    switch (x.getLevel()) {
        case Level::Integer: return integerSquareRoot(x.getInteger());
        case Level::Rational: {
            const RationalValue value = x.exactValue();
            const PlainNumber denominatorRoot = integerSquareRoot(value.getDenominator());
            const PlainNumber numeratorRoot = integerSquareRoot(value.getNumerator());
            if (numeratorRoot.isInteger() && denominatorRoot.isInteger())
                return quotient(numeratorRoot, denominatorRoot);
            return PlainNumber::ofFloating(support::accuratePower(
                support::quotientOf(value.getNumerator(), value.getDenominator()), support::quotientOf(1, 2)));
        }
        default: return PlainNumber::ofFloating(std::sqrt(x.getFloating()));
    }
}

// As hypot: |b| sqrt(1 + (|a|/|b|)^2), the parts swapped where the squared
// quotient would overflow a double.
Step modulusOf(const PlainNumber& a, const PlainNumber& b)
{
    PlainNumber divisor = absoluteOf(b);
    PlainNumber dividend = absoluteOf(a);
    if (dividend.isZero() || divisor.isZero()) return sum(dividend, divisor);
    const double swapTest = dividend.toDouble() / divisor.toDouble();
    if (std::isinf(swapTest * swapTest)) std::swap(dividend, divisor);
    const Step ratio = quotient(dividend, divisor);
    if (!ratio) return std::nullopt;
    const Step square = product(*ratio, *ratio);
    if (!square) return std::nullopt;
    const Step radicand = sum(PlainNumber::ofInteger(1), *square);
    if (!radicand) return std::nullopt;
    const Step root = squareRoot(*radicand);
    if (!root) return std::nullopt;
    return product(divisor, *root);
}

constexpr double kHalfPi = 1.5707963267948966;

PlainNumber halfTurn(const PolarUnit& unit)
{
    switch (unit) {
        case PolarUnit::Degree: return PlainNumber::ofInteger(180);
        case PolarUnit::Grad: return PlainNumber::ofInteger(200);
        default: return PlainNumber::ofFloating(kHalfTurnInRadians);
    }
}

PlainNumber quarterTurn(const PolarUnit& unit)
{
    switch (unit) {
        case PolarUnit::Degree: return PlainNumber::ofInteger(90);
        case PolarUnit::Grad: return PlainNumber::ofInteger(100);
        default: return PlainNumber::ofFloating(kHalfPi);
    }
}

PlainNumber negated(const PlainNumber& x)
{
    if (x.isInteger()) return PlainNumber::ofInteger(-x.getInteger());
    return PlainNumber::ofFloating(-x.getFloating());
}

// As the arctangent in the unit: exact at 0, and at 1 in degrees and grads;
// otherwise the library's arctangent, times the unit's turn over pi.
Step arctangentIn(const PolarUnit& unit, const PlainNumber& x)
{
    if (unit != PolarUnit::Radian && x.isInteger() && x.getInteger() == 1)
        return PlainNumber::ofInteger(unit == PolarUnit::Degree ? 45 : 50);
    const PlainNumber radians = x.isIntegerZero() ? x : PlainNumber::ofFloating(std::atan(x.toDouble()));
    if (unit == PolarUnit::Radian) return radians;
    const Step perRadian = quotient(halfTurn(unit), PlainNumber::ofFloating(kHalfTurnInRadians));
    return perRadian ? product(radians, *perRadian) : std::nullopt;
}

// As the arg functions: the arctangent of b/a, turned by half a turn left of
// the imaginary axis; on the axes a quarter or half turn.
Step argumentOf(const PlainNumber& a, const PlainNumber& b, const PolarUnit& unit)
{
    if (a.isZero()) return isPositive(b) ? quarterTurn(unit) : negated(quarterTurn(unit));
    if (!isPositive(a) && b.isZero()) return halfTurn(unit);
    // As divScalar: a zero dividend is the quotient itself, of its own sign and level.
    const Step slope = b.isZero() ? Step(b) : quotient(b, a);
    if (!slope) return std::nullopt;
    const Step angle = arctangentIn(unit, *slope);
    if (!angle || isPositive(a)) return angle;
    if (isPositive(b)) return sum(halfTurn(unit), *angle);
    return difference(*angle, halfTurn(unit));
}

}  // namespace

std::optional<PolarParts> polarPartsOf(const Complex& z, const PolarUnit& unit)
{
    const PlainNumber a = PlainNumber::of(z.getReal());
    const PlainNumber b = PlainNumber::of(z.getImaginary());
    if (a.isZero() && b.isZero()) return std::nullopt;
    const Step modulus = modulusOf(a, b);
    if (!modulus) return std::nullopt;
    const Step argument = argumentOf(a, b, unit);
    if (!argument) return std::nullopt;
    return PolarParts{*modulus, *argument};
}

bool showsMinusSign(const PlainNumber& x)
{
    if (x.isFloating()) return x.getFloating() < 0 || (x.getFloating() == 0.0 && std::signbit(x.getFloating()));
    return x.isZero() || !isPositive(x);
}

PlainNumber absoluteOf(const PlainNumber& x)
{
    switch (x.getLevel()) {
        case Level::Integer: {
            const int64_t n = x.getInteger();
            if (isInt64Min(n)) return PlainNumber::ofFloating(-static_cast<double>(n));
            return PlainNumber::ofInteger(n < 0 ? -n : n);
        }
        case Level::Rational: {
            const RationalValue r = x.exactValue();
            if (r.getNumerator() >= 0) return exactNumber(r);
            return exactNumber(RationalValue(checkedNeg(r.getNumerator()), r.getDenominator()));
        }
        default: return PlainNumber::ofFloating(std::fabs(x.getFloating()));
    }
}

}  // namespace engine
