/*
 * Implements unit conversions of time: X is combined with an integer factor by a processor
 * operation named in a catalogue row. The result replaces X. The TIME_UNIT_OPERATOR macro expands
 * each row of operator_catalogue.def into an operate that calls convertTime, which runs through
 * calculate.
 */
#include <cstdint>
#include <memory>

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

namespace {

// X, which must be a real number, combined with the Integer factor (X on the left).
bool convertTime(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                 BinaryOperation operation, const int64_t& factor)
{
    return calculate(stackOperator, state, operationCode, [&](const ElementStack& stack) -> Outcome {
        // calculate has already checked the depth, so X exists.
        const ElementPtr x = stackPeek(stack, 0);
        // The refusal leaves X on the stack unchanged.
        if (!x->isKind(ElementKind::Real)) return Outcome::refused("BAD_TYPE");
        // The factor becomes a new Integer on each call; without a pop count the result replaces
        // the argument count of entries.
        return (GeneralProcessor::instance().*operation)(x, makeElement<Integer>(factor));
    });
}

}  // namespace

#define TIME_UNIT_OPERATOR(Class, keywords, code, operation, factor)                           \
    bool Class::operate(CalculatorState& state)                                                \
    {                                                                                          \
        return convertTime(*this, state, code, &GeneralProcessor::operation, INT64_C(factor)); \
    }

#include "engine/operators/operator_catalogue.def"

}  // namespace engine
