/*
 * Carries out every formula row. applyFormula reads X, and also Y and Z when the operator's
 * argument count asks for them, from the stack without popping. It tests each operand that is
 * present, and only when all pass does it run the formula on the processor instance. A failed test
 * refuses with "BAD_TYPE" before any processor call.
 */
#include "engine/operators/formula_rows.h"

namespace engine {

namespace {

// Y and Z stay null unless the count reaches 2 or 3, so X is always the top entry and Y the one
// just below it.
FormulaOperands readOperands(const ElementStack& stack, const uint64_t& count)
{
    FormulaOperands operands{stackPeek(stack, 0), nullptr, nullptr};
    if (count >= 2) operands.y = stackPeek(stack, 1);
    if (count >= 3) operands.z = stackPeek(stack, 2);
    return operands;
}

bool allPass(const FormulaOperands& operands, OperandTest operandTest)
{
    // Null operands are skipped, so a one-operand row tests only X.
    for (const ElementPtr* operand : {&operands.x, &operands.y, &operands.z}) {
        if (*operand && !operandTest(*operand)) return false;
    }
    return true;
}

}  // namespace

bool applyFormula(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                  OperandTest operandTest, Formula formula)
{
    const uint64_t count = stackOperator.argumentCount();
    return calculate(stackOperator, state, operationCode, [&](const ElementStack& stack) -> Outcome {
        const FormulaOperands operands = readOperands(stack, count);
        if (!allPass(operands, operandTest)) return Outcome::refused("BAD_TYPE");
        return formula(GeneralProcessor::instance(), operands);
    });
}

}  // namespace engine
