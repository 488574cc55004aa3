#include "engine/operators/operator_rows.h"
#include "tables/prefix_tables.h"

namespace engine {

namespace {

// X combined with the prefix's factor (X on the left). Every type goes to the
// processor, which decides what it takes.
bool scaleByPrefix(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   BinaryOperation operation, const char* symbol)
{
    return calculate(stackOperator, state, operationCode, [&](const ElementVector& stack) -> Outcome {
        // Every symbol stands in the table: a missing one is an internal fault and passes.
        return (GeneralProcessor::instance().*operation)(stackPeek(stack, 0), prefixValues.at(symbol));
    });
}

}  // namespace

#define PREFIX_ROW(Name, CodeStem, symbol, factorText, factor)                                \
    bool Name##Operator::operate(CalculatorState& state)                                      \
    {                                                                                         \
        return scaleByPrefix(*this, state, "OP_" #CodeStem, &GeneralProcessor::mul, symbol);  \
    }                                                                                         \
    bool To##Name##Operator::operate(CalculatorState& state)                                  \
    {                                                                                         \
        return scaleByPrefix(*this, state, "OP_T" #CodeStem, &GeneralProcessor::div, symbol); \
    }
#include "tables/prefix_definitions.def"
#undef PREFIX_ROW

}  // namespace engine
