#include <cmath>

#include "engine/processor/functions/complex_function_parts.h"
#include "engine/processor/functions/scalar_function.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

double librarySinh(double v) { return std::sinh(v); }
double libraryCosh(double v) { return std::cosh(v); }
double libraryTanh(double v) { return std::tanh(v); }
double libraryAsinh(double v) { return std::asinh(v); }

using HyperbolicPart = Ptr (GeneralProcessor::*)(const Ptr&);

// sinh(a + ib) = sinh a cos b + i cosh a sin b and cosh(a + ib) = cosh a cos b
// + i sinh a sin b: the same shape with the two hyperbolic factors chosen.
// Where e^|a| passes the largest double, sinh a and cosh a are sign(a) e^|a| / 2
// and e^|a| / 2 to the last bit, and each part is formed scaled.
Ptr complexHyperbolic(GeneralProcessor& p, const Ptr& x, HyperbolicPart realFactor, HyperbolicPart imaginaryFactor)
{
    const auto& z = as<Complex>(x);
    const double a = support::realToDouble(z.getReal());
    if (support::exponentialOverflows(std::fabs(a))) {
        const auto part = [&](const Ptr& unitPart, HyperbolicPart factor) {
            const double half = factor == &GeneralProcessor::sinh ? std::copysign(0.5, a) : 0.5;
            return support::timesExponential(p, unitPart, std::fabs(a), half);
        };
        const Ptr real = part(p.cosRadian(z.getImaginary()), realFactor);
        return support::setComplex(p, real, part(p.sinRadian(z.getImaginary()), imaginaryFactor));
    }
    const Ptr cosB = p.cosRadian(z.getImaginary());
    const Ptr real = p.mulScalar((p.*realFactor)(z.getReal()), cosB);
    const Ptr sinB = p.sinRadian(z.getImaginary());
    const Ptr imaginary = p.mulScalar((p.*imaginaryFactor)(z.getReal()), sinB);
    return support::setComplex(p, real, imaginary);
}

Ptr complexSinh(GeneralProcessor& p, const Ptr& x)
{
    return complexHyperbolic(p, x, &GeneralProcessor::sinh, &GeneralProcessor::cosh);
}

Ptr complexCosh(GeneralProcessor& p, const Ptr& x)
{
    return complexHyperbolic(p, x, &GeneralProcessor::cosh, &GeneralProcessor::sinh);
}

// tanh(a + ib): the tangents' quotient with the hyperbolic part real.
Ptr complexTanh(GeneralProcessor& p, const Ptr& x)
{
    const auto& z = as<Complex>(x);
    const support::TangentParts parts = support::tangentQuotient(p, z.getImaginary(), z.getReal());
    return support::setComplex(p, parts.hyperbolic, parts.circular);
}

// The inverse functions of a Complex come from the accurate kernels; on a cut a
// zero imaginary part takes the side that keeps each function continuous with
// its values for a real operand.

// asinh z = -i asin(iz), with iz = -b + ia. On the imaginary axis beyond i and -i
// the value is odd: sign(b) (acosh |b| + i pi/2).
Ptr complexAsinh(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const support::UnitDistances rotated = support::negated(operand.imaginary);
    const double side = support::arcsineSide(rotated, operand.real.nearest);
    const support::ComplexValue w = support::arcsineOfComplex(rotated, side);
    return support::complexResult(p, {w.imaginary, -w.real}, operand.exact);
}

// Below 1 on the real axis the side of positive imaginary parts: acosh x + i pi
// below -1, i acos x between.
Ptr complexAcosh(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const support::ComplexValue w = support::acoshOfComplex(operand.real, operand.imaginary.nearest + 0.0);
    return support::complexResult(p, w, operand.exact);
}

// Beyond -1 and 1 on the real axis the imaginary part is pi/2 on both sides.
Ptr complexAtanh(GeneralProcessor& p, const Ptr& z)
{
    const support::ComplexOperand operand = support::complexOperand(z);
    const support::ComplexValue w = support::atanhOfComplex(operand.real, operand.imaginary.nearest + 0.0);
    return support::complexResult(p, w, operand.exact);
}

// From 1 up; below 1 a real operand continues in complex numbers.
support::Domain fromOne(GeneralProcessor&, const char*, const Ptr& x)
{
    if (support::isReal(x) && !(support::sideOfUnit(x, 1) >= 0)) return support::Domain::Beyond;
    return support::Domain::Inside;
}

// Below 1 a real operand has acosh x = i acos x up to -1, with a real part that
// is exactly zero, and acosh |x| + i pi beyond; the logarithmic formula would
// leave a rounding residue in the one and lose the small real part near -1 in
// the other.
Ptr realAcoshBelowOne(GeneralProcessor& p, const Ptr& x)
{
    const support::UnitDistances distances = support::unitDistances(x);
    if (support::sideOfUnit(x, -1) >= 0)
        return support::setComplex(p, support::makeInteger(0), support::makeFloating(p, support::arccosine(distances)));
    return support::setComplex(p, support::makeFloating(p, support::acoshOfMagnitude(distances)), p.makePi());
}

// Strictly between -1 and 1; -1 and 1 themselves are poles, for a real operand
// and for a Complex with a zero imaginary part alike. The exact value decides:
// an exact operand next to 1 is no pole, whatever its double.
support::Domain betweenPoles(GeneralProcessor& p, const char* context, const Ptr& x)
{
    if (support::isReal(x)) {
        if (support::sideOfUnit(x, -1) > 0 && support::sideOfUnit(x, 1) < 0) return support::Domain::Inside;
        if (support::isUnitMagnitude(x)) throw InvalidValue("BAD_VAL", context);
        return support::Domain::Beyond;
    }
    if (x->isType(ElementType::Complex)) {
        const auto& z = as<Complex>(x);
        if (p.isZero(z.getImaginary()) && support::isUnitMagnitude(z.getReal())) throw InvalidValue("BAD_VAL", context);
    }
    return support::Domain::Inside;
}

// Beyond -1 and 1 the logarithm of (1 + x) / (1 - x) rounds to that of -1 for
// large |x| and loses the real part; the real part is taken apart.
Ptr realAtanhBeyondUnit(GeneralProcessor& p, const Ptr& x)
{
    return support::setComplex(p, support::makeFloating(p, support::inverseTanhBeyondUnit(support::unitDistances(x))),
                               p.makeHalfPi());
}

using support::accurateValue;
using support::libraryValue;

constexpr support::ScalarFunction<> hyperbolicSine{PROCESSOR_CONTEXT(sinh), libraryValue<librarySinh>, complexSinh};
constexpr support::ScalarFunction<> hyperbolicCosine{PROCESSOR_CONTEXT(cosh), libraryValue<libraryCosh>, complexCosh};
constexpr support::ScalarFunction<> hyperbolicTangent{PROCESSOR_CONTEXT(tanh), libraryValue<libraryTanh>, complexTanh};
constexpr support::ScalarFunction<> inverseHyperbolicSine{PROCESSOR_CONTEXT(asinh), libraryValue<libraryAsinh>,
                                                          complexAsinh};
constexpr support::ScalarFunction<> inverseHyperbolicCosine{
    PROCESSOR_CONTEXT(acosh), accurateValue<support::acoshOfMagnitude>, complexAcosh, fromOne, realAcoshBelowOne};
constexpr support::ScalarFunction<> inverseHyperbolicTangent{
    PROCESSOR_CONTEXT(atanh), accurateValue<support::inverseTanh>, complexAtanh, betweenPoles, realAtanhBeyondUnit};

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::sinh(const Ptr& x) { return support::realOrComplex(*this, hyperbolicSine, x); }

GeneralProcessor::Ptr GeneralProcessor::cosh(const Ptr& x)
{
    return support::realOrComplex(*this, hyperbolicCosine, x);
}

GeneralProcessor::Ptr GeneralProcessor::tanh(const Ptr& x)
{
    return support::realOrComplex(*this, hyperbolicTangent, x);
}

GeneralProcessor::Ptr GeneralProcessor::asinh(const Ptr& x)
{
    return support::realOrComplex(*this, inverseHyperbolicSine, x);
}

GeneralProcessor::Ptr GeneralProcessor::acosh(const Ptr& x)
{
    return support::realOrComplex(*this, inverseHyperbolicCosine, x);
}

GeneralProcessor::Ptr GeneralProcessor::atanh(const Ptr& x)
{
    return support::realOrComplex(*this, inverseHyperbolicTangent, x);
}

}  // namespace engine
