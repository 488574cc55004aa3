// The formulas of the catalogue's formula rows: the applied formulas of
// engineering and commerce, and mathematical functions composed of several
// processor operations.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/operators/formula_rows.h"
#include "engine/processor/functions/beta_value.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// The constants of the formulas, new elements for every call. Integer
// constants keep exact operands exact; Floating ones make the result Floating.
ElementPtr integer(const int64_t& value) { return makeElement<Integer>(value); }
ElementPtr floating(const double& value) { return makeElement<Floating>(value); }

ElementPtr twoPi(GeneralProcessor& p) { return p.mul(p.makePi(), integer(2)); }

// Each step is one processor call, in the order written: the order decides
// the rounding, the result type and which rejection is met first.

// Y times (X / 100); only X is popped, so the base stays under the result.
Outcome percent(GeneralProcessor& p, const FormulaOperands& in)
{
    return Outcome(ElementVector{p.mul(in.y, p.div(in.x, integer(100)))}, 1);
}

// Whether X - Y of two finite values leaves the double range; exact values
// (64-bit integers and fractions) never do.
bool differenceLeavesRange(const ElementPtr& x, const ElementPtr& y)
{
    const double a = support::realToDouble(x);
    const double b = support::realToDouble(y);
    return std::isfinite(a) && std::isfinite(b) && std::isinf(a - b);
}

// From the old value Y to the new value X. A difference beyond the range is
// formed of the halves, exact at such magnitudes; the quotient by Y then rounds
// as the plain one, and doubling it is exact.
Outcome changeInPercent(GeneralProcessor& p, const FormulaOperands& in)
{
    if (differenceLeavesRange(in.x, in.y)) {
        const ElementPtr half = floating(0.5);
        const ElementPtr halfDifference = p.sub(p.mul(in.x, half), p.mul(in.y, half));
        return p.mul(p.mul(p.div(halfDifference, in.y), integer(2)), integer(100));
    }
    return p.mul(p.div(p.sub(in.x, in.y), in.y), integer(100));
}

// The amount Y with the tax rate X in percent added.
Outcome includeTax(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.mul(p.div(p.add(integer(100), in.x), integer(100)), in.y);
}

// The amount Y, tax rate X in percent included, without the tax.
Outcome excludeTax(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.mul(p.div(integer(100), p.add(integer(100), in.x)), in.y);
}

// The weight X in kilograms over the square of the height Y in centimetres, taken in metres.
Outcome bodyMassIndex(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.div(in.x, p.square(p.mul(in.y, floating(0.01))));
}

// 0.81 T + 0.01 H (0.99 T - 14.3) + 46.3 for the temperature T = Y in degrees
// Celsius and the relative humidity H = X in percent.
Outcome discomfortIndex(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr& temperature = in.y;
    const ElementPtr& humidity = in.x;
    const ElementPtr firstTerm = p.mul(floating(0.81), temperature);
    const ElementPtr factor = p.sub(p.mul(floating(0.99), temperature), floating(14.3));
    const ElementPtr secondTerm = p.mul(p.mul(floating(0.01), humidity), factor);
    return p.add(p.add(firstTerm, secondTerm), floating(46.3));
}

// 10 to the power X / 10: an Integer exponent keeps the result exact.
Outcome decibelToRatio(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.powerOfTen(p.div(in.x, integer(10)));
}

// 10 log10 |X|; a complex ratio counts by its modulus.
Outcome ratioToDecibel(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.mul(integer(10), p.log10(p.abs(in.x)));
}

// The energy in joules of the earthquake magnitude X.
Outcome magnitudeToEnergy(GeneralProcessor& p, const FormulaOperands& in)
{
    return p.powerOfTen(p.add(p.mul(in.x, floating(1.5)), floating(4.8)));
}

// The earthquake magnitude of the energy X in joules, which must not be negative.
Outcome energyToMagnitude(GeneralProcessor& p, const FormulaOperands& in)
{
    if (p.isNegative(in.x)) return Outcome::refused("BAD_VAL");
    return p.div(p.sub(p.log10(in.x), floating(4.8)), floating(1.5));
}

// Degrees Z, minutes Y and seconds X as degrees.
Outcome degreesFromDms(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr withMinutes = p.add(in.z, p.div(in.y, integer(60)));
    return p.add(withMinutes, p.div(in.x, integer(3600)));
}

// The angle X in degrees as whole degrees, whole minutes and seconds, pushed in
// that order. A negative angle gives all three parts its sign. The seconds are
// not rounded: they keep whatever error the Floating steps leave.
Outcome degreesToDms(GeneralProcessor& p, const FormulaOperands& in)
{
    const bool negative = p.isNegative(in.x);
    const ElementPtr angle = negative ? p.neg(in.x) : in.x;
    ElementPtr degrees = p.floor(angle);
    const ElementPtr minutesLeft = p.mul(p.sub(angle, degrees), integer(60));
    ElementPtr minutes = p.floor(minutesLeft);
    ElementPtr seconds = p.mul(p.sub(minutesLeft, minutes), integer(60));
    if (negative) {
        degrees = p.neg(degrees);
        minutes = p.neg(minutes);
        seconds = p.neg(seconds);
    }
    return ElementVector{std::move(degrees), std::move(minutes), std::move(seconds)};
}

Outcome timesTwoPi(GeneralProcessor& p, const FormulaOperands& in) { return p.mul(in.x, twoPi(p)); }

Outcome overTwoPi(GeneralProcessor& p, const FormulaOperands& in) { return p.div(in.x, twoPi(p)); }

// 1 / (1 / Y + 1 / X): resistors in parallel, capacitors in series.
Outcome parallel(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr inverseOfX = p.inv(in.x);
    const ElementPtr inverseOfY = p.inv(in.y);
    return p.inv(p.add(inverseOfY, inverseOfX));
}

// The Rational X as two Integers, the denominator on top.
Outcome numeratorAndDenominator(GeneralProcessor&, const FormulaOperands& in)
{
    const RationalValue value = as<Rational>(in.x).getValue();
    return ElementVector{integer(value.getNumerator()), integer(value.getDenominator())};
}

// Mathematical functions composed of several processor operations.

// B(Y, X) = Gamma(Y) Gamma(X) / Gamma(Y + X): exact for small Integers, else
// formed to about twice the double precision whatever the gamma values do,
// refused at the poles.
Outcome beta(GeneralProcessor& p, const FormulaOperands& in) { return support::beta(p, in.y, in.x); }

// The logarithm of X to the base Y, as ln X / ln Y.
Outcome logarithmToBase(GeneralProcessor& p, const FormulaOperands& in)
{
    const ElementPtr logOfBase = p.loge(in.y);
    const ElementPtr logOfX = p.loge(in.x);
    return p.div(logOfX, logOfBase);
}

// The X-th root of Y as Y to the power 1 / X, exact where the power is.
Outcome nthRoot(GeneralProcessor& p, const FormulaOperands& in) { return p.pow(in.y, p.inv(in.x)); }

// The quotient of Y by X truncated toward zero, then the remainder with the sign of Y.
Outcome quotientAndRemainder(GeneralProcessor& p, const FormulaOperands& in)
{
    ElementPtr quotient = p.quot(in.y, in.x);
    ElementPtr remainder = p.mod(in.y, in.x);
    return ElementVector{std::move(quotient), std::move(remainder)};
}

}  // namespace

#include "engine/operators/operator_catalogue.def"

}  // namespace engine
