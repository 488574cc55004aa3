// Operations whose families are not built yet. Those reached through the
// generic dispatch reject their operands as no form would; those called
// directly fail loudly. Each family's section goes when the family lands.

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

#define NOT_BUILT_1(name) \
    GeneralProcessor::Ptr GeneralProcessor::name(const Ptr&) { throw TechnicalError("NOT_BUILT", PROCESSOR_CONTEXT(name)); }
#define NOT_BUILT_2(name)                                              \
    GeneralProcessor::Ptr GeneralProcessor::name(const Ptr&, const Ptr&) \
    {                                                                  \
        throw TechnicalError("NOT_BUILT", PROCESSOR_CONTEXT(name));    \
    }
#define NO_FORM_2(name)                                                \
    GeneralProcessor::Ptr GeneralProcessor::name(const Ptr&, const Ptr&) \
    {                                                                  \
        support::rejectType(PROCESSOR_CONTEXT(name));                  \
    }

namespace engine {

// --- transcendental: roots, powers, trigonometry, hyperbolic, angle units ---
NOT_BUILT_2(nthRoot)
NOT_BUILT_1(sqrt)
NOT_BUILT_1(cbrt)
NOT_BUILT_2(hypot)
NOT_BUILT_2(pow)
NOT_BUILT_2(powScalar)
NO_FORM_2(powComplex)
NOT_BUILT_1(exp)
NOT_BUILT_1(binaryPower)
NOT_BUILT_1(powerOfTen)
NOT_BUILT_1(loge)
NOT_BUILT_1(log10)
NOT_BUILT_1(log2)
NOT_BUILT_1(sinRadian)
NOT_BUILT_1(cosRadian)
NOT_BUILT_1(tanRadian)
NOT_BUILT_1(asinRadian)
NOT_BUILT_1(acosRadian)
NOT_BUILT_1(atanRadian)
NOT_BUILT_1(argRadian)
NOT_BUILT_1(sinh)
NOT_BUILT_1(cosh)
NOT_BUILT_1(tanh)
NOT_BUILT_1(asinh)
NOT_BUILT_1(acosh)
NOT_BUILT_1(atanh)
NOT_BUILT_1(radianToDegree)
NOT_BUILT_1(radianToGrade)
NOT_BUILT_1(degreeToRadian)
NOT_BUILT_1(gradeToRadian)
NOT_BUILT_1(degreeToGrade)
NOT_BUILT_1(gradeToDegree)
NOT_BUILT_1(sinDegree)
NOT_BUILT_1(cosDegree)
NOT_BUILT_1(tanDegree)
NOT_BUILT_1(asinDegree)
NOT_BUILT_1(acosDegree)
NOT_BUILT_1(atanDegree)
NOT_BUILT_1(argDegree)
NOT_BUILT_1(sinGrade)
NOT_BUILT_1(cosGrade)
NOT_BUILT_1(tanGrade)
NOT_BUILT_1(asinGrade)
NOT_BUILT_1(acosGrade)
NOT_BUILT_1(atanGrade)
NOT_BUILT_1(argGrade)
// --- end transcendental ---

// --- conversions, special functions and collections ---
NOT_BUILT_1(toInteger)
NOT_BUILT_1(toFloating)
NOT_BUILT_1(toRational)
NOT_BUILT_1(toBoolean)
NOT_BUILT_1(toByte)
NOT_BUILT_1(toWord)
NOT_BUILT_1(toDword)
NOT_BUILT_1(toQword)
NOT_BUILT_1(toSWord)
NOT_BUILT_1(toSDword)
NOT_BUILT_1(toSQword)
NOT_BUILT_2(innerProduct)
NOT_BUILT_2(outerProduct)
NOT_BUILT_1(norm)
NOT_BUILT_1(normSq)
NOT_BUILT_2(lpNorm)
NOT_BUILT_1(maxNorm)
NO_FORM_2(addSet)
NO_FORM_2(subSet)
NO_FORM_2(mulSet)
NO_FORM_2(divSet)
NOT_BUILT_1(transpose)
NOT_BUILT_1(hermitianTranspose)
NOT_BUILT_1(trace)
NOT_BUILT_1(determinant)
NOT_BUILT_1(invMatrix)
NOT_BUILT_1(trueGamma)
NOT_BUILT_1(lnGamma)
NOT_BUILT_1(erf)
NOT_BUILT_1(erfc)
// --- end conversions, special functions and collections ---

}  // namespace engine
