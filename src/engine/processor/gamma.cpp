#include <cmath>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// The operand of a special function: an Integer kept exact, a Floating or a
// Rational read as a double.
struct RealArgument {
    bool isInteger;
    int64_t integer;
    double value;
};

RealArgument readRealArgument(const char* context, const ElementPtr& x)
{
    support::requireOperands(context, x);
    if (!support::isReal(x)) support::rejectType(context);
    if (x->isType(ElementType::Integer)) {
        const int64_t n = as<Integer>(x).getValue();
        return {true, n, static_cast<double>(n)};
    }
    return {false, 0, support::realToDouble(x)};
}

// The poles of gamma: Integers up to 0 and the negative whole doubles. Both
// double zeros pass, so that the library gives the infinity of their sign.
void rejectGammaPole(const char* context, const RealArgument& x)
{
    const bool pole = x.isInteger ? x.integer <= 0 : (std::floor(x.value) == std::ceil(x.value) && x.value < 0);
    if (pole) throw BadArgument("BAD_VAL", context);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::trueGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(trueGamma);
    const RealArgument argument = readRealArgument(context, x);
    rejectGammaPole(context, argument);
    if (argument.isInteger) return fact(dec(x));
    return support::makeFloating(*this, std::tgamma(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::lnGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lnGamma);
    const RealArgument argument = readRealArgument(context, x);
    rejectGammaPole(context, argument);
    return support::makeFloating(*this, std::lgamma(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::erf(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erf), x);
    if (argument.isInteger && argument.integer == 0) return support::makeInteger(0);
    return support::makeFloating(*this, std::erf(argument.value));
}

GeneralProcessor::Ptr GeneralProcessor::erfc(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erfc), x);
    if (argument.isInteger && argument.integer == 0) return support::makeInteger(1);
    return support::makeFloating(*this, std::erfc(argument.value));
}

}  // namespace engine
