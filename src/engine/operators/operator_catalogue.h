#pragma once

// The concrete operator classes of the keyword table and the angle-word map.
// None holds data; each has an operate body of its own in its family's file.

#include <cstdint>

#include "engine/operators/stack_operator.h"
#include "engine/state/calculator_state.h"

namespace engine {

#define GENERAL_OPERATOR(Class, keywords, count)                  \
    class Class final : public GeneralOperator {                  \
    public:                                                       \
        bool operate(CalculatorState& state) override;            \
        uint64_t argumentCount() const override { return count; } \
    };
#define PREFIX_OPERATOR(Class, keywords)               \
    class Class final : public PrefixOperator {        \
    public:                                            \
        bool operate(CalculatorState& state) override; \
    };
#define RANDOM_OPERATOR(Class, keywords)               \
    class Class final : public RandomOperator {        \
    public:                                            \
        bool operate(CalculatorState& state) override; \
    };
#include "engine/operators/operator_classes.def"

}  // namespace engine
