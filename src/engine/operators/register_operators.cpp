#include "engine/operators/register_operators.h"

#include <stdexcept>

namespace engine {

namespace {

// An empty register: nothing changes.
bool refuseEmptyRegister(CalculatorState& state)
{
    state.setErrorCode("REG_ND");
    return true;
}

}  // namespace

ElementPtr& RegisterOperator::selectedRegister(CalculatorState& state) const
{
    ElementVector& registers = state.registers();
    // Compared before narrowing: on the 32-bit build the index would wrap.
    if (registerIndex >= static_cast<uint64_t>(registers.size())) throw std::out_of_range("register index");
    return registers.at(static_cast<size_t>(registerIndex));
}

bool RegisterOperator::updateRegister(CalculatorState& state, const std::string& operationCode,
                                      UnaryOperation operation) const
{
    if (beginCalculation(state, operationCode)) return true;
    ElementPtr& target = selectedRegister(state);
    if (!target) return refuseEmptyRegister(state);
    // The register takes the result only once the call has returned.
    return finishCalculation(state, 0, [&] {
        target = (GeneralProcessor::instance().*operation)(target);
        return ElementVector{};
    });
}

bool RegisterOperator::combineRegisterWithX(CalculatorState& state, const std::string& operationCode,
                                            BinaryOperation operation) const
{
    if (beginCalculation(state, operationCode)) return true;
    const ElementPtr x = stackPeek(state.stack(), 0);
    ElementPtr& target = selectedRegister(state);
    if (!target) return refuseEmptyRegister(state);
    return finishCalculation(state, 1, [&] {
        target = (GeneralProcessor::instance().*operation)(target, x);
        return ElementVector{};
    });
}

bool RegStoreOperator::operate(CalculatorState& state)
{
    if (beginCalculation(state, "R_STO")) return true;
    selectedRegister(state) = stackPeek(state.stack(), 0);
    stackDrop(state.stack(), 1);
    return false;
}

bool RegLoadOperator::operate(CalculatorState& state)
{
    if (beginCalculation(state, "R_LD")) return true;
    const ElementPtr value = selectedRegister(state);
    if (!value) return refuseEmptyRegister(state);
    state.stack().push_back(value);
    return false;
}

bool RegDelOperator::operate(CalculatorState& state)
{
    if (beginCalculation(state, "R_DEL")) return true;
    ElementPtr& target = selectedRegister(state);
    if (!target) return refuseEmptyRegister(state);
    target.reset();
    return false;
}

bool RegIncOperator::operate(CalculatorState& state) { return updateRegister(state, "R_INC", &GeneralProcessor::inc); }

bool RegDecOperator::operate(CalculatorState& state) { return updateRegister(state, "R_DEC", &GeneralProcessor::dec); }

bool RegAddOperator::operate(CalculatorState& state)
{
    return combineRegisterWithX(state, "R_ADD", &GeneralProcessor::add);
}

bool RegSubOperator::operate(CalculatorState& state)
{
    return combineRegisterWithX(state, "R_SUB", &GeneralProcessor::sub);
}

bool RegMulOperator::operate(CalculatorState& state)
{
    return combineRegisterWithX(state, "R_MUL", &GeneralProcessor::mul);
}

bool RegDivOperator::operate(CalculatorState& state)
{
    return combineRegisterWithX(state, "R_DIV", &GeneralProcessor::div);
}

}  // namespace engine
