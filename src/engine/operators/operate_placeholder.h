#pragma once

#include "engine/operators/stack_operator.h"

// Until a class's own body is written it answers like a class without one:
// "FATAL_ERROR" in all three codes, failure, the stack untouched.
#define OPERATE_PLACEHOLDER(Class) \
    bool Class::operate(CalculatorState& state) { return StackOperator::operate(state); }
