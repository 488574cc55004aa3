#include <cmath>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

Ptr one() { return support::makeInteger(1); }
Ptr two() { return support::makeInteger(2); }

double librarySinh(double v) { return std::sinh(v); }
double libraryCosh(double v) { return std::cosh(v); }
double libraryTanh(double v) { return std::tanh(v); }
double libraryAsinh(double v) { return std::asinh(v); }

// The real path of the functions defined on all reals; a Complex goes to its formula.
Ptr realOrComplex(GeneralProcessor& p, const char* context, const Ptr& x, double (*real)(double),
                  Ptr (*complexForm)(GeneralProcessor&, const Ptr&))
{
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: return support::makeFloating(p, real(support::realToDouble(x)));
        case ElementType::Complex: return complexForm(p, x);
        default: support::rejectType(context);
    }
}

using HyperbolicPart = Ptr (GeneralProcessor::*)(const Ptr&);

// sinh(a + ib) = sinh a cos b + i cosh a sin b and cosh(a + ib) = cosh a cos b
// + i sinh a sin b: the same shape with the two hyperbolic factors chosen.
Ptr complexHyperbolic(GeneralProcessor& p, const Ptr& x, HyperbolicPart realFactor, HyperbolicPart imaginaryFactor)
{
    const auto& z = as<Complex>(x);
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

// tanh z = (sinh 2a + i sin 2b) / (cosh 2a + cos 2b)
Ptr complexTanh(GeneralProcessor& p, const Ptr& x)
{
    const auto& z = as<Complex>(x);
    const Ptr cos2b = p.cosRadian(p.mulScalar(two(), z.getImaginary()));
    const Ptr cosh2a = p.cosh(p.mulScalar(two(), z.getReal()));
    const Ptr denominator = p.add(cosh2a, cos2b);
    const Ptr real = p.divScalar(p.sinh(p.mulScalar(two(), z.getReal())), denominator);
    const Ptr imaginary = p.divScalar(p.sinRadian(p.mulScalar(two(), z.getImaginary())), denominator);
    return support::setComplex(p, real, imaginary);
}

// ln(z + sqrt(z^2 + 1))
Ptr complexAsinh(GeneralProcessor& p, const Ptr& z)
{
    const Ptr root = p.sqrt(p.add(p.mul(z, z), one()));
    return p.loge(p.add(z, root));
}

// ln(z + sqrt(z + 1) sqrt(z - 1))
Ptr complexAcosh(GeneralProcessor& p, const Ptr& z)
{
    const Ptr below = p.sqrt(p.sub(z, one()));
    const Ptr above = p.sqrt(p.add(z, one()));
    return p.loge(p.add(z, p.mul(above, below)));
}

// ln((1 + z) / (1 - z)) / 2
Ptr complexAtanh(GeneralProcessor& p, const Ptr& z)
{
    const Ptr denominator = p.sub(one(), z);
    const Ptr numerator = p.add(one(), z);
    return p.div(p.loge(p.div(numerator, denominator)), two());
}

// Below 1 a real operand has acosh x = i acos x up to -1, with a real part that
// is exactly zero, and acosh |x| + i pi beyond; the logarithmic formula would
// leave a rounding residue in the one and lose the small real part near -1 in
// the other.
Ptr realAcoshBelowOne(GeneralProcessor& p, double v, const support::UnitDistances& x)
{
    if (v >= -1.0)
        return support::setComplex(p, support::makeInteger(0), support::makeFloating(p, support::arccosine(x)));
    return support::setComplex(p, support::makeFloating(p, support::acoshOfMagnitude(x)), p.makePi());
}

// Beyond -1 and 1 the logarithm of (1 + x) / (1 - x) rounds to that of -1 for
// large |x| and loses the real part; the real part is taken apart.
Ptr realAtanhBeyondUnit(GeneralProcessor& p, const support::UnitDistances& x)
{
    return support::setComplex(p, support::makeFloating(p, support::inverseTanhBeyondUnit(x)), p.makeHalfPi());
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::sinh(const Ptr& x)
{
    return realOrComplex(*this, PROCESSOR_CONTEXT(sinh), x, librarySinh, complexSinh);
}

GeneralProcessor::Ptr GeneralProcessor::cosh(const Ptr& x)
{
    return realOrComplex(*this, PROCESSOR_CONTEXT(cosh), x, libraryCosh, complexCosh);
}

GeneralProcessor::Ptr GeneralProcessor::tanh(const Ptr& x)
{
    return realOrComplex(*this, PROCESSOR_CONTEXT(tanh), x, libraryTanh, complexTanh);
}

GeneralProcessor::Ptr GeneralProcessor::asinh(const Ptr& x)
{
    return realOrComplex(*this, PROCESSOR_CONTEXT(asinh), x, libraryAsinh, complexAsinh);
}

GeneralProcessor::Ptr GeneralProcessor::acosh(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(acosh);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: {
            const double v = support::realToDouble(x);
            const support::UnitDistances distances = support::unitDistances(x);
            if (v >= 1.0) return support::makeFloating(*this, support::acoshOfMagnitude(distances));
            return realAcoshBelowOne(*this, v, distances);
        }
        case ElementType::Complex: return complexAcosh(*this, x);
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::atanh(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(atanh);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: {
            const double v = support::realToDouble(x);
            const support::UnitDistances distances = support::unitDistances(x);
            if (v > -1.0 && v < 1.0) return support::makeFloating(*this, support::inverseTanh(distances));
            if (support::isUnitMagnitude(x)) throw InvalidValue("BAD_VAL", context);
            return realAtanhBeyondUnit(*this, distances);
        }
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            if (isZero(z.getImaginary()) && support::isUnitMagnitude(z.getReal()))
                throw InvalidValue("BAD_VAL", context);
            return complexAtanh(*this, x);
        }
        default: support::rejectType(context);
    }
}

}  // namespace engine
