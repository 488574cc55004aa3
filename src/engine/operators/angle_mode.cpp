#include <cstdint>
#include <memory>

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

namespace {

// The right and straight angles; new elements for every call. In degrees and
// grads they are Integers, so that exact operands keep exact results.
template <int64_t angle>
ElementPtr integerAngle()
{
    return makeElement<Integer>(angle);
}

ElementPtr halfPi() { return GeneralProcessor::instance().makeHalfPi(); }

ElementPtr pi() { return GeneralProcessor::instance().makePi(); }

using AngleConstant = ElementPtr (*)();

// X := angle - X; the subtraction decides which types it takes.
bool subtractFromAngle(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                       AngleConstant angle)
{
    return calculate(stackOperator, state, operationCode, [angle](const ElementStack& stack) -> Outcome {
        return GeneralProcessor::instance().sub(angle(), stackPeek(stack, 0));
    });
}

// A Complex X becomes its modulus (Y) and its argument (X). Real numbers are
// refused, though the argument alone would take them.
bool splitIntoModulusAndArgument(const GeneralOperator& stackOperator, CalculatorState& state,
                                 const std::string& operationCode, UnaryOperation argument)
{
    return calculate(stackOperator, state, operationCode, [argument](const ElementStack& stack) -> Outcome {
        const ElementPtr x = stackPeek(stack, 0);
        if (!x->isType(ElementType::Complex)) return Outcome::refused("BAD_TYPE");
        GeneralProcessor& processor = GeneralProcessor::instance();
        ElementPtr modulus = processor.abs(x);
        ElementPtr angle = (processor.*argument)(x);
        return ElementVector{std::move(modulus), std::move(angle)};
    });
}

// The Complex of modulus Y and angle X. A part that overflowed or is no number
// makes no complex number worth keeping, so those flags refuse the result;
// the integer and rational fallbacks are exact enough to pass unreported.
bool buildFromPolar(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                    UnaryOperation cosine, UnaryOperation sine)
{
    return calculate(stackOperator, state, operationCode, [cosine, sine](const ElementStack& stack) -> Outcome {
        const ElementPtr modulus = stackPeek(stack, 1);
        const ElementPtr angle = stackPeek(stack, 0);
        if (!modulus->isKind(ElementKind::Real) || !angle->isKind(ElementKind::Real)) {
            return Outcome::refused("BAD_TYPE");
        }
        GeneralProcessor& processor = GeneralProcessor::instance();
        const ElementPtr real = processor.mul(modulus, (processor.*cosine)(angle));
        const ElementPtr imaginary = processor.mul(modulus, (processor.*sine)(angle));
        if (const char* refusal = overflowOrErrorRefusal()) return Outcome::refused(refusal);
        ElementPtr result;
        processor.setComplex(result, real, imaginary);
        Outcome outcome(std::move(result));
        outcome.flagsReported = false;
        return outcome;
    });
}

}  // namespace

#define ANGLE_DIFFERENCE_OPERATOR(Class, keywords, code, angle) \
    bool Class::operate(CalculatorState& state) { return subtractFromAngle(*this, state, code, angle); }
#define MODULUS_ARGUMENT_OPERATOR(Class, keywords, code, argument)                           \
    bool Class::operate(CalculatorState& state)                                              \
    {                                                                                        \
        return splitIntoModulusAndArgument(*this, state, code, &GeneralProcessor::argument); \
    }
#define POLAR_BUILDER_OPERATOR(Class, keywords, code, cosine, sine)                                    \
    bool Class::operate(CalculatorState& state)                                                        \
    {                                                                                                  \
        return buildFromPolar(*this, state, code, &GeneralProcessor::cosine, &GeneralProcessor::sine); \
    }

#include "engine/operators/operator_catalogue.def"

}  // namespace engine
