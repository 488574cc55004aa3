#pragma once

// Turns a row of a family's list into the class's operate body. A row names
// the class, its argument count, its operation code and the processor
// operation it calls; the count must match the operation's operands.

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

#define PROCESSOR_OPERATOR(Class, count, code, operation)                                            \
    static_assert(processorArity(&GeneralProcessor::operation) == (count), #Class " takes " #count); \
    bool Class::operate(CalculatorState& state)                                                      \
    {                                                                                                \
        return callProcessor(*this, state, code, &GeneralProcessor::operation);                      \
    }
