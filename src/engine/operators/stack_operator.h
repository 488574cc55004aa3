#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"
#include "engine/processor/general_processor.h"
#include "engine/state/calculator_state.h"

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

// Writes a failure code; answers true, the failure, for the operator to return.
bool refuse(CalculatorState& state, const char* code);

// What a calculation hands back: the results that replace the operands, in the
// order they are pushed, or the code of a check that failed.
struct Outcome {
    Outcome() = default;
    // Most calculations give one result: it is held without a vector to allocate.
    Outcome(ElementPtr result) : onlyResult(std::move(result)), hasOnlyResult(true) {}
    Outcome(ElementVector results) : results(std::move(results)) {}
    // For the operators that pop other than their argument count.
    Outcome(ElementVector results, const uint64_t& popCount) : results(std::move(results)), popCount(popCount) {}

    static Outcome refused(const char* code);

    // The results, the last on top.
    std::span<ElementPtr> pushed()
    {
        return hasOnlyResult ? std::span<ElementPtr>(&onlyResult, 1) : std::span<ElementPtr>(results);
    }

    ElementVector results;
    ElementPtr onlyResult;
    bool hasOnlyResult = false;
    std::optional<uint64_t> popCount;  // unset: the operator's argument count
    const char* refusal = nullptr;     // set: the check failed with this code
    // Cleared by the operators that test the flags themselves: their success
    // keeps "NO_ERROR" whatever flags remain raised.
    bool flagsReported = true;
};

// The operate protocol of every calculating operator. It clears the
// processor's flags, writes the operation code and "NO_ERROR", and answers
// "FEW_ARG" when the stack is shallower than the operator's argument count.
// Then it runs the calculation on the untouched stack: a failed check, or an
// operand the processor rejects (BadArgument, whose code becomes the status),
// leaves the stack exactly as it was; every other exception passes. On
// success the raised flags become the status (unless the outcome says
// otherwise), the operands are popped and the results pushed. Answers true on
// failure.
template <typename Calculation>
bool calculate(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
               Calculation&& calculation);

// Closes a calculation: a refusal becomes the status; otherwise the operands
// are replaced by the results and the raised flags become the status.
bool commitOutcome(CalculatorState& state, const uint64_t& operandCount, Outcome& outcome);

// For the operators that judge a result by the raised flags themselves:
// "TOO_LRGE" when a step overflowed, else "ERR_CALC" when one gave no number,
// else nullptr.
const char* overflowOrErrorRefusal();

// Pops popCount entries and pushes the results, the last on top. Room for the
// final stack is made before the first pop, so that not even a failed
// allocation can leave the operands popped and the results missing.
void replaceTop(ElementStack& stack, const uint64_t& popCount, std::span<ElementPtr> results);

// Reads the count operand X of a counted operator. Answers the code of the
// failed check, "NOT_PINT" for an operand that is no count and "BAD_VAL" for a
// count of 0, or nullptr with the count written.
const char* readCount(const ElementStack& stack, uint64_t& count);

// The number of entries below X.
uint64_t entriesBelowCount(const ElementStack& stack);

using UnaryOperation = ElementPtr (GeneralProcessor::*)(const ElementPtr&);
using BinaryOperation = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);

// The single-call operators: X := operation(X), or X := operation(Y, X) in
// place of Y and X.
bool callProcessor(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   UnaryOperation operation);
bool callProcessor(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   BinaryOperation operation);

// The number of operands a processor operation takes.
template <typename... Operands>
constexpr uint64_t processorArity(ElementPtr (GeneralProcessor::*)(Operands...))
{
    return sizeof...(Operands);
}

}  // namespace engine

// Writes "ERR_CALC", "FLT_OF", "RAT_OF" or "INT_OF" for the first flag of the
// global processor raised in that order, "NO_ERROR" when none is.
void setErrorCodeFromFlags(CalculatorState& state);

// Runs an operator on the state; an empty pointer is a failure that touches
// nothing. Memory running out while the operator works refuses it with
// "TOO_LRGE", the stack and the registers as they were.
bool invokeOperator(CalculatorState& state, const std::shared_ptr<engine::StackOperator>& stackOperator);
bool invokeOperator(CalculatorState& state, engine::StackOperator* stackOperator);
// The same, but memory running out throws std::bad_alloc, the stack and the
// registers as they were, for a caller that makes room and tries again.
bool runOperator(CalculatorState& state, engine::StackOperator* stackOperator);

template <typename Calculation>
bool engine::calculate(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                       Calculation&& calculation)
{
    startOperation(state, operationCode);
    if (!stackOperator.hasEnoughArguments(state)) return true;
    std::optional<Outcome> outcome;
    try {
        outcome.emplace(calculation(std::as_const(state.stack())));
    } catch (const BadArgument& rejection) {
        return refuse(state, rejection.what());
    }
    return commitOutcome(state, stackOperator.argumentCount(), *outcome);
}
