#include <cstdint>

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

namespace {

// The largest count a shift takes, whatever the width of its word.
constexpr uint64_t largestShiftCount = 63;

// Y shifted by X bits: the one-bit operation applied X times. The count is
// checked before Y is looked at, and a count of 0 leaves Y unexamined.
bool shiftByCount(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                  UnaryOperation shiftOneBit)
{
    return calculate(stackOperator, state, operationCode, [shiftOneBit](const ElementStack& stack) -> Outcome {
        uint64_t count = 0;
        if (GeneralOperator::toCount(count, stackPeek(stack, 0))) return Outcome::refused("NOT_PINT");
        if (count > largestShiftCount) return Outcome::refused("TOO_LRGE");
        ElementPtr word = stackPeek(stack, 1);
        for (uint64_t i = 0; i < count; ++i) word = (GeneralProcessor::instance().*shiftOneBit)(word);
        return word;
    });
}

}  // namespace

#define COUNTED_SHIFT_OPERATOR(Class, keywords, code, operation)               \
    bool Class::operate(CalculatorState& state)                                \
    {                                                                          \
        return shiftByCount(*this, state, code, &GeneralProcessor::operation); \
    }

#include "engine/operators/operator_catalogue.def"

}  // namespace engine
