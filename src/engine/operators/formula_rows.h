#pragma once

// Turns a formula row of the catalogue into the class's operate body. Besides
// the class and its keywords, a row names its argument count, its operation
// code, the test every operand must pass and the formula, a function of the
// operands built from processor operations.

#include <cstdint>
#include <string>

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"

namespace engine {

// The operands of a formula: X, and Y and Z where the operator takes them.
struct FormulaOperands {
    ElementPtr x;
    ElementPtr y;
    ElementPtr z;
};

using Formula = Outcome (*)(GeneralProcessor& processor, const FormulaOperands& operands);
using OperandTest = bool (*)(const ElementPtr& operand);

// The operand tests of the rows; a failed one is "BAD_TYPE".
inline bool anyOperand(const ElementPtr&) { return true; }
inline bool realOperand(const ElementPtr& operand) { return operand->isKind(ElementKind::Real); }
inline bool numberOperand(const ElementPtr& operand) { return operand->isKind(ElementKind::Number); }
inline bool rationalOperand(const ElementPtr& operand) { return operand->isType(ElementType::Rational); }

// The full operate protocol around a formula: every operand tested first, then
// the formula, whose rejections and raised flags become the status.
bool applyFormula(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                  OperandTest operandTest, Formula formula);

}  // namespace engine

#define FORMULA_OPERATOR(Class, keywords, count, code, operandTest, formula) \
    bool Class::operate(CalculatorState& state) { return applyFormula(*this, state, code, operandTest, formula); }
