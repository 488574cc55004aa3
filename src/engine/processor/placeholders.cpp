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
