#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"
#include "tables/prefix_tables.h"

namespace engine {

namespace {

// X combined with the prefix's factor (X on the left). Every type goes to the
// processor, which decides what it takes.
bool scaleByPrefix(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   BinaryOperation operation, const char* symbol)
{
    return calculate(stackOperator, state, operationCode, [&](const ElementStack& stack) -> Outcome {
        // Every symbol stands in the table: a missing one is an internal fault and passes.
        return (GeneralProcessor::instance().*operation)(stackPeek(stack, 0), prefixValues.at(symbol));
    });
}

}  // namespace

#define PREFIX_SCALING_OPERATOR(Class, keywords, code, operation, symbol)               \
    bool Class::operate(CalculatorState& state)                                         \
    {                                                                                   \
        return scaleByPrefix(*this, state, code, &GeneralProcessor::operation, symbol); \
    }
#include "engine/operators/operator_catalogue.def"

}  // namespace engine
