/*
 * Implements the shared protocol of the calculator's operators, in which operate answers true on
 * failure. The calculate template in the header calls startOperation, then hasEnoughArguments,
 * then runs the calculation on the unchanged stack, then commitOutcome. commitOutcome uses
 * replaceTop to swap operands for results and setErrorCodeFromFlags for the status. The flags live
 * in the GeneralProcessor singleton and are shared by every operation: startOperation clears them
 * first, and the status reads them last. invokeOperator runs operate through runOperator under
 * refuseWhenOutOfMemory.
 */
#include "engine/operators/stack_operator.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/elements/binary_word.h"
#include "engine/processor/general_processor.h"

namespace engine {

bool StackOperator::operate(CalculatorState& state)
{
    // Even the operation code becomes "FATAL_ERROR", and the true answer marks the call as failed.
    state.setOperationCode("FATAL_ERROR");
    state.setErrorCode("FATAL_ERROR");
    state.setDetail("FATAL_ERROR");
    return true;
}

bool GeneralOperator::hasEnoughArguments(CalculatorState& state) const
{
    // Both sides are unsigned 64-bit, so a depth of 1 against an argument count of 2 fails here
    // and keeps the operation code already written.
    if (static_cast<uint64_t>(state.stack().size()) >= argumentCount()) return true;
    state.setErrorCode("FEW_ARG");
    return false;
}

bool GeneralOperator::toCount(uint64_t& count, const ElementPtr& element)
{
    // A null element is no count.
    if (!element) return true;
    if (element->isType(ElementType::Integer)) {
        const int64_t value = as<Integer>(element).getValue();
        // A negative Integer such as -3 is refused with count left alone; 0 passes here, and
        // readCount refuses it as "BAD_VAL".
        if (value < 0) return true;
        count = static_cast<uint64_t>(value);
        return false;
    }
    // Every other element is tried as a binary word, whose bits field becomes the count.
    const auto word = readBinaryWord(element);
    if (!word) return true;
    count = word->bits;
    return false;
}

void startOperation(CalculatorState& state, const std::string& operationCode)
{
    // Clearing before the codes are written keeps flags raised by an earlier operation out of this
    // one's status.
    GeneralProcessor::instance().clearFlags();
    writeOperationCodes(state, operationCode);
}

void writeOperationCodes(CalculatorState& state, const std::string& operationCode)
{
    state.writeCodes(operationCode, "NO_ERROR");
}

bool refuse(CalculatorState& state, const char* code)
{
    state.setErrorCode(code);
    return true;
}

Outcome Outcome::refused(const char* code)
{
    Outcome outcome;
    outcome.refusal = code;
    return outcome;
}

bool commitOutcome(CalculatorState& state, const uint64_t& operandCount, Outcome& outcome)
{
    // A refusal returns before replaceTop, so the stack is untouched.
    if (outcome.refusal != nullptr) return refuse(state, outcome.refusal);
    // A set popCount wins: a counted fold that pops its block and X sets it to the block size plus
    // 1.
    replaceTop(state.stack(), outcome.popCount.value_or(operandCount), outcome.pushed());
    // With flagsReported cleared, the "NO_ERROR" written by startOperation stays.
    if (outcome.flagsReported) setErrorCodeFromFlags(state);
    return false;
}

const char* overflowOrErrorRefusal()
{
    const GeneralProcessor& processor = GeneralProcessor::instance();
    // Overflow is tested first, so it wins when both flags are raised.
    if (processor.hasFlag(FLT_OF)) return "TOO_LRGE";
    return processor.hasFlag(ERR_CALC) ? "ERR_CALC" : nullptr;
}

void replaceTop(ElementStack& stack, const uint64_t& popCount, std::span<ElementPtr> results)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    // Throwing before the call leaves the stack as it was.
    if (popCount > depth) throw std::logic_error("a calculation pops more than the stack holds");
    // The first argument is the number of entries kept: with depth 5 and popCount 2, entries 0 to
    // 2 stay and the results follow them.
    stack.replaceTop(static_cast<std::size_t>(depth - popCount), results);
}

const char* readCount(const ElementStack& stack, uint64_t& count)
{
    // X is the entry at depth 0; anything toCount cannot read is "NOT_PINT".
    if (GeneralOperator::toCount(count, stackPeek(stack, 0))) return "NOT_PINT";
    if (count == 0) return "BAD_VAL";
    return nullptr;
}

// Called after X was read, so the size is at least 1: a stack of 4 gives 3.
uint64_t entriesBelowCount(const ElementStack& stack) { return static_cast<uint64_t>(stack.size()) - 1; }

bool callProcessor(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   UnaryOperation operation)
{
    // The processor's single ElementPtr converts through Outcome's one-result constructor, so no
    // vector is built.
    return calculate(stackOperator, state, operationCode, [operation](const ElementStack& stack) -> Outcome {
        return (GeneralProcessor::instance().*operation)(stack.back());
    });
}

bool callProcessor(const GeneralOperator& stackOperator, CalculatorState& state, const std::string& operationCode,
                   BinaryOperation operation)
{
    // Y sits just below X; the index assumes a depth of at least 2.
    return calculate(stackOperator, state, operationCode, [operation](const ElementStack& stack) -> Outcome {
        // Read in place: the stack does not change while the operation runs.
        return (GeneralProcessor::instance().*operation)(stack[stack.size() - 2], stack.back());
    });
}

}  // namespace engine

// Defined outside namespace engine, so the flags and the processor are named in full.
void setErrorCodeFromFlags(CalculatorState& state)
{
    // Reported in this order, not in the order of the bit values.
    static constexpr std::array<std::pair<engine::CalculationFlag, const char*>, 4> notices{{
        {engine::ERR_CALC, "ERR_CALC"},
        {engine::FLT_OF, "FLT_OF"},
        {engine::RAT_OF, "RAT_OF"},
        {engine::INT_OF, "INT_OF"},
    }};
    const engine::GeneralProcessor& globalProcessor = engine::GeneralProcessor::instance();
    // The first raised flag in the array decides: with RAT_OF and INT_OF both raised, the code is
    // "RAT_OF".
    for (const auto& [flag, code] : notices) {
        if (globalProcessor.hasFlag(flag)) {
            state.setErrorCode(code);
            return;
        }
    }
    state.setErrorCode("NO_ERROR");
}

bool invokeOperator(CalculatorState& state, const std::shared_ptr<engine::StackOperator>& stackOperator)
{
    // The caller's shared_ptr keeps ownership; only the raw pointer is passed on.
    return invokeOperator(state, stackOperator.get());
}

bool invokeOperator(CalculatorState& state, engine::StackOperator* stackOperator)
{
    // The lambda defers runOperator so that refuseWhenOutOfMemory runs it inside its own handling.
    return refuseWhenOutOfMemory(state, true, [&] { return runOperator(state, stackOperator); });
}

bool runOperator(CalculatorState& state, engine::StackOperator* stackOperator)
{
    // Short-circuit: a null pointer answers true without calling operate.
    return stackOperator == nullptr || stackOperator->operate(state);
}
