#include <cfloat>
#include <cmath>

#include "engine/processor/functions/complex_function_parts.h"
#include "engine/processor/functions/scalar_function.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;
using support::Domain;

constexpr double kPi = 3.141592653589793;

// From 2^52 on, neighbouring doubles lie further apart than a full turn.
template <typename Failure>
void guardRange(GeneralProcessor& processor, const char* context, const Ptr& x)
{
    if (!processor.isInEpsilonInverse(x)) throw Failure("TOO_LRGE", context);
}

Domain reducibleAngle(GeneralProcessor& p, const char* context, const Ptr& x)
{
    if (support::isReal(x)) guardRange<BadArgument>(p, context, x);
    return Domain::Inside;
}

// A Floating or Rational angle within 10 eps of an odd multiple of pi/2. Near
// such a multiple the cosine is the distance to it, and the library reduces the
// angle with pi to far more digits than a double holds, so the test stays sharp
// up to the range guard, where a multiple of pi/2 formed in doubles would drift.
bool isTangentPole(double v) { return std::fabs(std::cos(v)) < 10 * DBL_EPSILON; }

// The tangent's angle must be reducible too, and a Floating or Rational one
// must not lie at a pole; an Integer angle never does.
Domain awayFromTangentPoles(GeneralProcessor& p, const char* context, const Ptr& x)
{
    if (!support::isReal(x)) return Domain::Inside;
    guardRange<InvalidValue>(p, context, x);
    if (x->isType(ElementType::Integer) || !isTangentPole(support::realToDouble(x))) return Domain::Inside;
    if (x->isType(ElementType::Floating)) throw InvalidValue("BAD_VAL", context);
    throw BadArgument("BAD_VAL", context);
}

// Within [-1, 1] the inverse sine and cosine stay real; outside they continue
// in complex numbers.
Domain withinUnit(GeneralProcessor&, const char*, const Ptr& x)
{
    if (!support::isReal(x)) return Domain::Inside;
    return support::isWithinUnit(x) ? Domain::Inside : Domain::Beyond;
}

// The arctangent has its poles at i and -i.
Domain awayFromImaginaryUnits(GeneralProcessor& p, const char* context, const Ptr& x)
{
    if (!x->isType(ElementType::Complex)) return Domain::Inside;
    const auto& z = as<Complex>(x);
    if (p.isZero(z.getReal()) && support::isUnitMagnitude(z.getImaginary())) throw InvalidValue("BAD_VAL", context);
    return Domain::Inside;
}

// sin(a + ib) = sin a cosh b + i cos a sinh b
Ptr complexSine(GeneralProcessor& p, const Ptr& x)
{
    const auto& z = as<Complex>(x);
    const Ptr coshB = p.cosh(z.getImaginary());
    const Ptr real = p.mulScalar(p.sinRadian(z.getReal()), coshB);
    const Ptr sinhB = p.sinh(z.getImaginary());
    const Ptr imaginary = p.mulScalar(p.cosRadian(z.getReal()), sinhB);
    return support::setComplex(p, real, imaginary);
}

// cos(a + ib) = cos a cosh b - i sin a sinh b
Ptr complexCosine(GeneralProcessor& p, const Ptr& x)
{
    const auto& z = as<Complex>(x);
    const Ptr coshB = p.cosh(z.getImaginary());
    const Ptr real = p.mulScalar(p.cosRadian(z.getReal()), coshB);
    const Ptr sinhB = p.sinh(z.getImaginary());
    const Ptr imaginary = p.neg(p.mulScalar(p.sinRadian(z.getReal()), sinhB));
    return support::setComplex(p, real, imaginary);
}

// tan(a + ib): the tangents' quotient with the circular part real.
Ptr complexTangent(GeneralProcessor& p, const Ptr& x)
{
    const auto& z = as<Complex>(x);
    const support::TangentParts parts = support::tangentQuotient(p, z.getReal(), z.getImaginary());
    return support::setComplex(p, parts.circular, parts.hyperbolic);
}

// The inverse functions of a Complex come from the accurate kernels. On the
// real axis beyond -1 and 1 a zero imaginary part takes the side that gives the
// values of a real operand there: asin x = sign(x) (pi/2 - i acosh |x|) and
// acos x = pi/2 - asin x.
Ptr complexArcsine(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const double side = support::arcsineSide(operand.real, operand.imaginary.nearest);
    return support::complexResult(p, support::arcsineOfComplex(operand.real, side), operand.exact);
}

Ptr complexArccosine(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const double side = support::arcsineSide(operand.real, operand.imaginary.nearest);
    return support::complexResult(p, support::arccosineOfComplex(operand.real, side), operand.exact);
}

// atan z = -i atanh(iz), with iz = -b + ia. On the imaginary axis beyond i and -i
// the real part is -pi/2 on both sides.
Ptr complexArctangent(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const double side = operand.real.nearest == 0.0 ? -0.0 : operand.real.nearest;
    const support::ComplexValue w = support::atanhOfComplex(support::negated(operand.imaginary), side);
    return support::complexResult(p, {w.imaginary, -w.real}, operand.exact);
}

// Beyond [-1, 1] a real operand has the principal values
// asin x = sign(x) (pi/2 - i acosh |x|) and acos x = pi/2 - asin x. Taken through
// acosh they avoid the logarithmic formula, whose x - sqrt(x^2 - 1) cancels.
Ptr realArcsineBeyondUnit(GeneralProcessor& p, const Ptr& x)
{
    const Ptr a = support::makeFloating(p, support::acoshOfMagnitude(support::unitDistances(x)));
    if (support::realToDouble(x) > 0) return support::setComplex(p, p.makeHalfPi(), p.neg(a));
    return support::setComplex(p, p.neg(p.makeHalfPi()), a);
}

Ptr realArccosineBeyondUnit(GeneralProcessor& p, const Ptr& x)
{
    const Ptr a = support::makeFloating(p, support::acoshOfMagnitude(support::unitDistances(x)));
    if (support::realToDouble(x) > 0) return support::setComplex(p, support::makeInteger(0), a);
    return support::setComplex(p, p.makePi(), p.neg(a));
}

Ptr arctangentAtInfinity(GeneralProcessor& p, const Ptr& x)
{
    const int32_t sign = as<EInfinity>(x).getSign();
    if (sign == 0) return support::makeError(p, "IND");
    return makeElement<Floating>(sign > 0 ? kPi / 2.0 : -kPi / 2.0);
}

// Sine, cosine and tangent of a real x = h + l, h its nearest double and l the
// rest, which only a Rational has (an Integer within the range guard is its
// double). Near a multiple of pi/2 the function is small and the rest weighs as
// much as h does, so it enters to first order: sin(h + l) = sin h + l cos h and
// cos(h + l) = cos h - l sin h; the terms of second order stay near 1e-32 of the
// argument, and so does the rounding of l.
double sineOf(const support::DoubleDouble& v)
{
    if (v.low == 0.0) return std::sin(v.high);
    return std::fma(v.low, std::cos(v.high), std::sin(v.high));
}

double cosineOf(const support::DoubleDouble& v)
{
    if (v.low == 0.0) return std::cos(v.high);
    return std::fma(-v.low, std::sin(v.high), std::cos(v.high));
}

Ptr realSine(GeneralProcessor& p, const Ptr& x)
{
    if (support::isIntegerZero(x)) return support::makeInteger(0);
    return support::makeFloating(p, sineOf(support::splitValue(x)));
}

Ptr realCosine(GeneralProcessor& p, const Ptr& x)
{
    if (support::isIntegerZero(x)) return support::makeInteger(1);
    return support::makeFloating(p, cosineOf(support::splitValue(x)));
}

// Where the tangent t of h is moderate, tan(h + l) = t + l (1 + t^2) / (1 - t l)
// adds a small correction to it; nearer a pole the quotient of the corrected
// sine and cosine keeps the cosine's exact distance to the pole.
constexpr double kTangentCorrectionReach = 0.25;

Ptr realTangent(GeneralProcessor& p, const Ptr& x)
{
    if (support::isIntegerZero(x)) return support::makeInteger(0);
    const support::DoubleDouble v = support::splitValue(x);
    const double t = std::tan(v.high);
    if (v.low == 0.0) return support::makeFloating(p, t);
    const double product = t * v.low;
    if (std::fabs(product) <= kTangentCorrectionReach) {
        return support::makeFloating(p, t + v.low * std::fma(t, t, 1.0) / (1.0 - product));
    }
    return support::makeFloating(p, sineOf(v) / cosineOf(v));
}

double libraryAtan(double v) { return std::atan(v); }

using support::accurateValue;
using support::libraryValueExactAtZero;

constexpr support::ScalarFunction<> sine{PROCESSOR_CONTEXT(sinRadian), realSine, complexSine, reducibleAngle};
constexpr support::ScalarFunction<> cosine{PROCESSOR_CONTEXT(cosRadian), realCosine, complexCosine, reducibleAngle};
constexpr support::ScalarFunction<> tangent{PROCESSOR_CONTEXT(tanRadian), realTangent, complexTangent,
                                            awayFromTangentPoles};
constexpr support::ScalarFunction<> arcsine{PROCESSOR_CONTEXT(asinRadian), accurateValue<support::arcsine>,
                                            complexArcsine, withinUnit, realArcsineBeyondUnit};
constexpr support::ScalarFunction<> arccosine{PROCESSOR_CONTEXT(acosRadian), accurateValue<support::arccosine>,
                                              complexArccosine, withinUnit, realArccosineBeyondUnit};
constexpr support::ScalarFunction<> arctangent{.context = PROCESSOR_CONTEXT(atanRadian),
                                               .real = libraryValueExactAtZero<libraryAtan, 0>,
                                               .complexForm = complexArctangent,
                                               .domain = awayFromImaginaryUnits,
                                               .atInfinity = arctangentAtInfinity};

Ptr halfTurnInRadians(GeneralProcessor& p) { return p.makePi(); }
Ptr quarterTurnInRadians(GeneralProcessor& p) { return p.makeHalfPi(); }

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::sinRadian(const Ptr& x) { return support::realOrComplex(*this, sine, x); }

GeneralProcessor::Ptr GeneralProcessor::cosRadian(const Ptr& x) { return support::realOrComplex(*this, cosine, x); }

GeneralProcessor::Ptr GeneralProcessor::tanRadian(const Ptr& x) { return support::realOrComplex(*this, tangent, x); }

GeneralProcessor::Ptr GeneralProcessor::asinRadian(const Ptr& x) { return support::realOrComplex(*this, arcsine, x); }

GeneralProcessor::Ptr GeneralProcessor::acosRadian(const Ptr& x) { return support::realOrComplex(*this, arccosine, x); }

GeneralProcessor::Ptr GeneralProcessor::atanRadian(const Ptr& x)
{
    return support::realOrComplex(*this, arctangent, x);
}

GeneralProcessor::Ptr GeneralProcessor::argRadian(const Ptr& x)
{
    static constexpr support::TurnUnit radians{halfTurnInRadians, quarterTurnInRadians, &GeneralProcessor::atanRadian};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argRadian), x, radians);
}

namespace support {

namespace {

// Far out (isFarTangentDistance) the circular part of the quotient,
// sin t cos t / sinh^2 d, is 4 sin t cos t e^(-2d), below
// the normal range, formed with e^(-2d) scaled so that it rounds once; an
// exact zero product (t the Integer 0) leaves it the Integer 0, as the
// quotient would.
ElementPtr farTangentPart(GeneralProcessor& p, const ElementPtr& sineTimesCosine, double distance)
{
    if (isIntegerZero(sineTimesCosine)) return sineTimesCosine;
    return makeFloating(p, exponentialTimes(4.0 * realToDouble(sineTimesCosine), -2.0 * distance));
}

}  // namespace

TangentParts tangentQuotient(GeneralProcessor& p, const ElementPtr& angle, const ElementPtr& distance)
{
    const ElementPtr sine = p.sinRadian(angle);
    const ElementPtr cosine = p.cosRadian(angle);
    const ElementPtr sineTimesCosine = p.mul(sine, cosine);
    const double d = realToDouble(distance);
    if (isFarTangentDistance(d))
        return {farTangentPart(p, sineTimesCosine, std::fabs(d)), makeFloating(p, std::copysign(1.0, d))};
    const ElementPtr sinh = p.sinh(distance);
    const ElementPtr denominator = p.add(p.mul(cosine, cosine), p.mul(sinh, sinh));
    const ElementPtr hyperbolic = p.divScalar(p.mul(sinh, p.cosh(distance)), denominator);
    return {p.divScalar(sineTimesCosine, denominator), hyperbolic};
}

ElementPtr argumentIn(GeneralProcessor& p, const char* context, const ElementPtr& x, const TurnUnit& unit)
{
    requireOperands(context, x);
    const auto atan = [&](const ElementPtr& value) { return (p.*unit.atan)(value); };
    if (x->isType(ElementType::Complex)) {
        if (p.isZero(x)) return support::makeError(p, "IND");
        const auto& z = as<Complex>(x);
        const ElementPtr a = z.getReal();
        const ElementPtr b = z.getImaginary();
        if (p.isPositive(a)) return atan(p.divScalar(b, a));
        if (p.isZero(a)) return p.isPositive(b) ? unit.quarterTurn(p) : p.neg(unit.quarterTurn(p));
        if (p.isZero(b)) return unit.halfTurn(p);
        if (p.isPositive(b)) return p.addScalar(unit.halfTurn(p), atan(p.divScalar(b, a)));
        return p.subScalar(atan(p.divScalar(b, a)), unit.halfTurn(p));
    }
    if (!isReal(x)) rejectType(context);
    if (p.isZero(x)) throw BadArgument("BAD_VAL", context);
    if (p.isPositive(x)) return makeInteger(0);
    return unit.halfTurn(p);
}

}  // namespace support

}  // namespace engine
