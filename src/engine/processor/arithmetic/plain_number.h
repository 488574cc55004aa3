#pragma once

// The real numbers of the tower (Integer, Rational, Floating) held by value,
// and the four basic operations on them. The element arithmetic computes
// through them, so a loop that keeps its numbers plain gets, step by step, the
// values and flags that the elements would get, without an allocation a step.

#include <cstdint>

#include "engine/elements/element.h"
#include "engine/processor/general_processor.h"

namespace engine {

// What an Integer, a Rational or a Floating element holds. A Floating may be
// infinite or not a number here, which makeFloating turns into an EInfinity or
// an Error when the number becomes an element.
class PlainNumber {
public:
    enum class Level : uint8_t { Integer, Rational, Floating };

    static PlainNumber ofInteger(int64_t value)
    {
        PlainNumber x(Level::Integer);
        x.value.integer = value;
        return x;
    }
    static PlainNumber ofRational(const RationalValue& value);
    static PlainNumber ofFloating(double value)
    {
        PlainNumber x(Level::Floating);
        x.value.floating = value;
        return x;
    }
    // The value of an Integer, Rational or Floating element; the caller has
    // checked that it is one of these.
    static PlainNumber of(const ElementPtr& real);

    Level getLevel() const { return level; }
    int64_t getInteger() const { return value.integer; }
    double getFloating() const { return value.floating; }

    // An Integer rounded to the nearest double, a Rational by
    // RationalValue::toDouble.
    double toDouble() const;
    // An Integer as n/1, or a Rational; not for a Floating.
    RationalValue exactValue() const;
    // As GeneralProcessor::isZero: the value 0 (a Floating of either sign).
    bool isZero() const
    {
        switch (level) {
            case Level::Integer: return value.integer == 0;
            case Level::Rational: return value.fraction.numerator == 0;
            default: return value.floating == 0.0;
        }
    }
    bool isIntegerZero() const { return level == Level::Integer && value.integer == 0; }
    bool isInteger() const { return level == Level::Integer; }
    bool isFloating() const { return level == Level::Floating; }

private:
    struct Fraction {
        int64_t numerator;
        int64_t denominator;
    };

    explicit PlainNumber(Level level) : level(level) {}

    Level level;
    union {
        int64_t integer;
        Fraction fraction;
        double floating;
    } value{};
};

// One step of the tower: its value, and the flag of the exact level that
// overflowed on the way (INT_OF or RAT_OF), or 0. The flag is raised before the
// value becomes an element.
struct TowerResult {
    PlainNumber value;
    int32_t overflowFlag = 0;
};

// a op b for two real numbers, the higher level of the two deciding the
// path: exact where the result fits the 64-bit parts, else the double result.
TowerResult towerSum(const PlainNumber& a, const PlainNumber& b);
TowerResult towerDifference(const PlainNumber& a, const PlainNumber& b);
TowerResult towerProduct(const PlainNumber& a, const PlainNumber& b);
// The divisor is not zero; the zero tests of divScalar come before.
TowerResult towerQuotient(const PlainNumber& a, const PlainNumber& b);

// The fraction numerator/denominator as makeFraction makes it: the sign moved
// to the numerator and reduced, an Integer where the denominator is 1, the
// double quotient where -2^63 would have to be negated. Throws
// OverflowException where the reduction overflows.
PlainNumber plainFraction(int64_t numerator, int64_t denominator);

// The element of a plain number, through the factories: a Floating through
// makeFloating, so that an infinite one raises FLT_OF and one that is not a
// number raises ERR_CALC.
ElementPtr elementOf(GeneralProcessor& p, const PlainNumber& x);
// The Integer element of a bare integer.
ElementPtr elementOf(GeneralProcessor& p, int64_t integer);

}  // namespace engine
