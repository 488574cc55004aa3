#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/state/calculator_state.h"
#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"

namespace engine {

// An operation named by a keyword or a register command. operate answers true
// when it failed; the state's codes say why. Operators hold no data, except
// the register operators, which hold their register index.
class StackOperator {
public:
    StackOperator() = default;
    virtual ~StackOperator() = default;

    // What a class without a body of its own does: "FATAL_ERROR" in all three codes.
    virtual bool operate(CalculatorState& state);
};

class GeneralOperator : public StackOperator {
public:
    bool operate(CalculatorState& state) override = 0;

    // The least stack depth operate relies on before it reads an operand.
    virtual uint64_t argumentCount() const = 0;

    // True when the stack is deep enough; otherwise writes "FEW_ARG".
    bool hasEnoughArguments(CalculatorState& state) const;

    // Reads a count operand: an Integer of 0 or more, or a binary word's pattern.
    // Answers true, leaving count unchanged, for anything else.
    static bool toCount(uint64_t& count, const ElementPtr& element);

protected:
    // The opening of a calculating operator: clears the processor's flags,
    // writes the operation code and "NO_ERROR", and checks the depth. True
    // means the operator stops here, with "FEW_ARG".
    bool beginCalculation(CalculatorState& state, const std::string& operationCode) const;
};

class PrefixOperator : public GeneralOperator {
public:
    uint64_t argumentCount() const override { return 1; }
};

class RandomOperator : public GeneralOperator {
public:
    uint64_t argumentCount() const override { return 0; }
};

// Clears the processor's flags, then writes the operation code and "NO_ERROR".
void startOperation(CalculatorState& state, const std::string& operationCode);

// The codes alone, for the operators that only rearrange or count the stack
// and leave the flags to the next calculation.
void writeOperationCodes(CalculatorState& state, const std::string& operationCode);

// The closing of a calculating operator. Runs the calculation (processor calls
// returning one ElementPtr or an ElementVector of results) inside the handler
// for rejected operands: a rejection's code becomes the status and the stack
// stays as it was. On success the raised flags become the status, the
// operandCount top entries are popped and the results pushed in their order.
// Answers true on a rejection; every other exception passes.
template <typename Calculation>
bool finishCalculation(CalculatorState& state, const uint64_t& operandCount, Calculation&& calculation);

}  // namespace engine

// Writes "ERR_CALC", "FLT_OF", "RAT_OF" or "INT_OF" for the first flag of the
// global processor raised in that order, "NO_ERROR" when none is.
void setErrorCodeFromFlags(CalculatorState& state);

// Runs an operator on the state; an empty pointer is a failure that touches nothing.
bool invokeOperator(CalculatorState& state, const std::shared_ptr<engine::StackOperator>& stackOperator);
bool invokeOperator(CalculatorState& state, engine::StackOperator* stackOperator);

template <typename Calculation>
bool engine::finishCalculation(CalculatorState& state, const uint64_t& operandCount, Calculation&& calculation)
{
    ElementVector results;
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Calculation>, ElementVector>)
            results = calculation();
        else
            results.push_back(calculation());
    } catch (const BadArgument& rejection) {
        state.setErrorCode(rejection.what());
        return true;
    }
    setErrorCodeFromFlags(state);
    stackDrop(state.stack(), operandCount);
    for (auto& result : results) state.stack().push_back(std::move(result));
    return false;
}
