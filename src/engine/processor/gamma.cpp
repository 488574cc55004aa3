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
    switch (x->type()) {
        case ElementType::Integer: {
            const int64_t n = as<Integer>(x).getValue();
            return {true, n, static_cast<double>(n)};
        }
        case ElementType::Floating: return {false, 0, as<Floating>(x).getValue()};
        case ElementType::Rational: return {false, 0, as<Rational>(x).getValue().toDouble()};
        default: support::rejectType(context);
    }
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
    Ptr result;
    makeFloating(result, std::tgamma(argument.value));
    return result;
}

GeneralProcessor::Ptr GeneralProcessor::lnGamma(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lnGamma);
    const RealArgument argument = readRealArgument(context, x);
    rejectGammaPole(context, argument);
    Ptr result;
    makeFloating(result, std::lgamma(argument.value));
    return result;
}

GeneralProcessor::Ptr GeneralProcessor::erf(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erf), x);
    Ptr result;
    if (argument.isInteger && argument.integer == 0)
        makeInteger(result, 0);
    else
        makeFloating(result, std::erf(argument.value));
    return result;
}

GeneralProcessor::Ptr GeneralProcessor::erfc(const Ptr& x)
{
    const RealArgument argument = readRealArgument(PROCESSOR_CONTEXT(erfc), x);
    Ptr result;
    if (argument.isInteger && argument.integer == 0)
        makeInteger(result, 1);
    else
        makeFloating(result, std::erfc(argument.value));
    return result;
}

}  // namespace engine
