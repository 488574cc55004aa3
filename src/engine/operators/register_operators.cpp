/*
 * Carries out the register commands. Each operate body runs inside calculate with a lambda that
 * reaches the register through selectedRegister and writes it through the returned reference,
 * which is what changes the state's register vector. An empty register is a null pointer; every
 * command except store refuses it as "REG_ND" before calling the processor.
 */
#include "engine/operators/register_operators.h"

#include <stdexcept>

namespace engine {

ElementPtr& RegisterOperator::selectedRegister(CalculatorState& state) const
{
    // The index is checked before any access, so an index equal to the register count throws
    // instead of reading past the end.
    ElementVector& registers = state.registers();
    // Compared before narrowing: on the 32-bit build the index would wrap.
    if (registerIndex >= static_cast<uint64_t>(registers.size())) throw std::out_of_range("register index");
    return registers.at(static_cast<size_t>(registerIndex));
}

bool RegisterOperator::updateRegister(CalculatorState& state, const std::string& operationCode,
                                      UnaryOperation operation) const
{
    return calculate(*this, state, operationCode, [&](const ElementStack&) -> Outcome {
        ElementPtr& target = selectedRegister(state);
        // A null register was never stored or has been deleted; increment and decrement refuse it
        // rather than treating it as zero.
        if (!target) return Outcome::refused("REG_ND");
        // The register takes the result only once the call has returned.
        target = (GeneralProcessor::instance().*operation)(target);
        return Outcome();
    });
}

bool RegisterOperator::combineRegisterWithX(CalculatorState& state, const std::string& operationCode,
                                            BinaryOperation operation) const
{
    return calculate(*this, state, operationCode, [&](const ElementStack& stack) -> Outcome {
        ElementPtr& target = selectedRegister(state);
        if (!target) return Outcome::refused("REG_ND");
        // X is only peeked here. The register is the left operand, so subtraction gives register -
        // X and division gives register / X.
        target = (GeneralProcessor::instance().*operation)(target, stackPeek(stack, 0));
        return Outcome();
    });
}

bool RegStoreOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "R_STO", [&](const ElementStack& stack) -> Outcome {
        // Store overwrites whatever the register held, null or not, and so it is the one command
        // that needs no earlier value.
        selectedRegister(state) = stackPeek(stack, 0);
        return Outcome();
    });
}

bool RegLoadOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "R_LD", [&](const ElementStack&) -> Outcome {
        // Load copies the pointer out and leaves the register holding its value.
        ElementPtr value = selectedRegister(state);
        if (!value) return Outcome::refused("REG_ND");
        return value;
    });
}

bool RegDelOperator::operate(CalculatorState& state)
{
    return calculate(*this, state, "R_DEL", [&](const ElementStack&) -> Outcome {
        ElementPtr& target = selectedRegister(state);
        if (!target) return Outcome::refused("REG_ND");
        // After the reset the slot is null, so a later load, increment or arithmetic on it refuses
        // with "REG_ND".
        target.reset();
        return Outcome();
    });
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
