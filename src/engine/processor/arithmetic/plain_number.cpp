#include "engine/processor/arithmetic/plain_number.h"

#include <limits>
#include <optional>

#include "engine/processor/processor_support.h"

namespace engine {

PlainNumber PlainNumber::ofRational(const RationalValue& value)
{
    PlainNumber x(Level::Rational);
    x.value.fraction = {value.getNumerator(), value.getDenominator()};
    return x;
}

PlainNumber PlainNumber::of(const ElementPtr& real)
{
    switch (real->type()) {
        case ElementType::Integer: return ofInteger(as<Integer>(real).getValue());
        case ElementType::Rational: return ofRational(as<Rational>(real).getValue());
        default: return ofFloating(as<Floating>(real).getValue());
    }
}

double PlainNumber::toDouble() const
{
    switch (level) {
        case Level::Integer: return static_cast<double>(value.integer);
        case Level::Rational: return exactValue().toDouble();
        default: return value.floating;
    }
}

RationalValue PlainNumber::exactValue() const
{
    if (level == Level::Integer) return RationalValue(value.integer, 1);
    return RationalValue(value.fraction.numerator, value.fraction.denominator);
}

namespace {

PlainNumber notANumber() { return PlainNumber::ofFloating(std::numeric_limits<double>::quiet_NaN()); }

// One of the four basic operations on each level of the tower.
struct TowerOperation {
    bool integerZeroAbsorbsFloating;                          // Integer 0 times any Floating is Integer 0
    bool (*overflowsOnIntegers)(int64_t, int64_t, int64_t&);  // true where it overflows; null for division
    std::optional<RationalValue> (*onRationals)(const RationalValue&, const RationalValue&);  // nothing on overflow
    double (*onDoubles)(double, double);
};

constexpr TowerOperation addition{
    false,
    [](int64_t a, int64_t b, int64_t& result) { return __builtin_add_overflow(a, b, &result); },
    sumWithoutOverflow,
    [](double a, double b) { return a + b; },
};

constexpr TowerOperation subtraction{
    false,
    [](int64_t a, int64_t b, int64_t& result) { return __builtin_sub_overflow(a, b, &result); },
    differenceWithoutOverflow,
    [](double a, double b) { return a - b; },
};

constexpr TowerOperation multiplication{
    true,
    [](int64_t a, int64_t b, int64_t& result) { return __builtin_mul_overflow(a, b, &result); },
    productWithoutOverflow,
    [](double a, double b) { return a * b; },
};

constexpr TowerOperation division{
    false,
    nullptr,
    quotientWithoutOverflow,
    [](double a, double b) { return a / b; },
};

// An exact Rational result as makeRational makes it: a zero denominator is
// not a number (the Error "NAN" that makeFloating makes of it too), a
// denominator of 1 an Integer, any other value the Rational element holding it
// normalised, or nothing where that overflows.
std::optional<PlainNumber> fromRational(const RationalValue& value)
{
    if (value.getDenominator() == 0) return notANumber();
    if (value.getDenominator() == 1) return PlainNumber::ofInteger(value.getNumerator());
    const std::optional<RationalValue> normal = normalizedWithoutOverflow(value);
    if (!normal) return std::nullopt;
    return PlainNumber::ofRational(*normal);
}

// Integer / Integer: exact, as a fraction where the quotient is not whole.
TowerResult integerQuotient(int64_t a, int64_t b)
{
    const auto inDoubles = [&] { return PlainNumber::ofFloating(static_cast<double>(a) / static_cast<double>(b)); };
    if (divOverflows(a, b)) return {inDoubles(), INT_OF};
    if (a % b == 0) return {PlainNumber::ofInteger(a / b)};
    // A dividend of -2^63 over a positive divisor that does not divide it has no
    // Rational form (its reduction would negate -2^63); it degrades like every
    // other Rational overflow.
    if (isInt64Min(a) && b > 0) return {inDoubles(), RAT_OF};
    return {plainFraction(a, b)};
}

// The exact path of the level, its result made included, is tried first; where
// it overflows the 64-bit parts the flag of that level goes with the double
// result.
TowerResult tower(const TowerOperation& op, const PlainNumber& a, const PlainNumber& b)
{
    using Level = PlainNumber::Level;
    const auto inDoubles = [&] { return PlainNumber::ofFloating(op.onDoubles(a.toDouble(), b.toDouble())); };
    if (a.getLevel() == Level::Floating || b.getLevel() == Level::Floating) {
        if (op.integerZeroAbsorbsFloating && (a.isIntegerZero() || b.isIntegerZero()))
            return {PlainNumber::ofInteger(0)};
        return {inDoubles()};
    }
    if (a.getLevel() == Level::Integer && b.getLevel() == Level::Integer) {
        if (!op.overflowsOnIntegers) return integerQuotient(a.getInteger(), b.getInteger());
        int64_t result = 0;
        if (op.overflowsOnIntegers(a.getInteger(), b.getInteger(), result)) return {inDoubles(), INT_OF};
        return {PlainNumber::ofInteger(result)};
    }
    const std::optional<RationalValue> exact = op.onRationals(a.exactValue(), b.exactValue());
    const std::optional<PlainNumber> result = exact ? fromRational(*exact) : std::nullopt;
    if (!result) return {inDoubles(), RAT_OF};
    return {*result};
}

}  // namespace

TowerResult towerSum(const PlainNumber& a, const PlainNumber& b) { return tower(addition, a, b); }

TowerResult towerDifference(const PlainNumber& a, const PlainNumber& b) { return tower(subtraction, a, b); }

TowerResult towerProduct(const PlainNumber& a, const PlainNumber& b) { return tower(multiplication, a, b); }

TowerResult towerQuotient(const PlainNumber& a, const PlainNumber& b) { return tower(division, a, b); }

PlainNumber plainFraction(int64_t numerator, int64_t denominator)
{
    if (denominator < 0) {
        if (isInt64Min(numerator) || isInt64Min(denominator))
            return PlainNumber::ofFloating(static_cast<double>(numerator) / static_cast<double>(denominator));
        numerator = -numerator;
        denominator = -denominator;
    }
    if (denominator == 0) return notANumber();
    if (denominator == 1) return PlainNumber::ofInteger(numerator);
    RationalValue normal(numerator, denominator);
    normal.normalize();
    return PlainNumber::ofRational(normal);
}

ElementPtr elementOf(GeneralProcessor& p, const PlainNumber& x)
{
    switch (x.getLevel()) {
        case PlainNumber::Level::Integer: return support::makeInteger(x.getInteger());
        // Normalised already, so the element holds the very value.
        case PlainNumber::Level::Rational: return makeElement<Rational>(x.exactValue());
        default: return support::makeFloating(p, x.getFloating());
    }
}

ElementPtr elementOf(GeneralProcessor&, int64_t integer) { return support::makeInteger(integer); }

}  // namespace engine
