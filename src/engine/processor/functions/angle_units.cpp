/*
 * Converts angles among radians, degrees and grads by multiplying the operand by one factor per
 * direction, formed afresh on each call. The factors that involve pi are built by a division with
 * the processor's pi constant, while the degree and grad factors are exact Rationals.
 */
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

// The factor is rounded to a double before the angle is multiplied by it,
// which decides the last bit of every radian conversion.
Ptr convertAngle(GeneralProcessor& p, const char* context, const Ptr& x, Ptr (*factor)(GeneralProcessor&))
{
    support::requireOperands(context, x);
    return p.mul(x, factor(p));
}

Ptr degreesPerRadian(GeneralProcessor& p) { return p.div(support::makeInteger(180), p.makePi()); }
Ptr gradsPerRadian(GeneralProcessor& p) { return p.div(support::makeInteger(200), p.makePi()); }
// Here pi is the dividend, so divScalar divides it by the Integer; the two factors above use div,
// with the Integer as dividend.
Ptr radiansPerDegree(GeneralProcessor& p) { return p.divScalar(p.makePi(), support::makeInteger(180)); }
Ptr radiansPerGrad(GeneralProcessor& p) { return p.divScalar(p.makePi(), support::makeInteger(200)); }
// No pi enters here: 10/9 and its inverse 9/10 are exact, so 90 degrees maps to 90 × 10/9 = 100
// grads with no rounding in the factor.
Ptr gradsPerDegree(GeneralProcessor&) { return makeElement<Rational>(10, 9); }
Ptr degreesPerGrad(GeneralProcessor&) { return makeElement<Rational>(9, 10); }

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::radianToDegree(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(radianToDegree), x, degreesPerRadian);
}

GeneralProcessor::Ptr GeneralProcessor::radianToGrade(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(radianToGrade), x, gradsPerRadian);
}

GeneralProcessor::Ptr GeneralProcessor::degreeToRadian(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(degreeToRadian), x, radiansPerDegree);
}

GeneralProcessor::Ptr GeneralProcessor::gradeToRadian(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(gradeToRadian), x, radiansPerGrad);
}

GeneralProcessor::Ptr GeneralProcessor::degreeToGrade(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(degreeToGrade), x, gradsPerDegree);
}

GeneralProcessor::Ptr GeneralProcessor::gradeToDegree(const Ptr& x)
{
    return convertAngle(*this, PROCESSOR_CONTEXT(gradeToDegree), x, degreesPerGrad);
}

}  // namespace engine
