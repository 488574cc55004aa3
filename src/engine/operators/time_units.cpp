#include <cstdint>
#include <memory>

#include "engine/operators/operator_rows.h"

namespace engine {

namespace {

// X, which must be a real number, combined with the Integer factor (X on the left).
bool convertTime(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                 BinaryOperation operation, const int64_t& factor)
{
    return calculate(stackOperator, state, operationCode, [&](const ElementVector& stack) -> Outcome {
        const ElementPtr x = stackPeek(stack, 0);
        if (!x->isKind(ElementKind::Real)) return Outcome::refused("BAD_TYPE");
        return (GeneralProcessor::instance().*operation)(x, std::make_shared<Integer>(factor));
    });
}

}  // namespace

#define TIME_UNIT_OPERATOR(Class, code, operation, factor)                                     \
    bool Class::operate(CalculatorState& state)                                                \
    {                                                                                          \
        return convertTime(*this, state, code, &GeneralProcessor::operation, INT64_C(factor)); \
    }

#include "engine/operators/time_units.def"

}  // namespace engine
