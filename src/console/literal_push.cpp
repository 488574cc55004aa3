#include "console/literal_push.h"

#include <new>
#include <utility>

#include "engine/operators/stack_operator.h"
#include "text/literal_parser.h"

namespace {

// The fields the literal sets; the others keep what they held.
void writeStatus(CalculatorState& state, const LiteralStatus& status)
{
    if (status.operationCode != nullptr) state.setOperationCode(status.operationCode);
    if (status.errorCode != nullptr) state.setErrorCode(status.errorCode);
    if (status.detail) state.setDetail(*status.detail);
}

// The parser sets the status before it takes memory for the value: a literal
// that memory cannot hold is refused under its own title.
HandlerAnswer readUnderItsTitle(const WordSize& wordSize, const std::string& word, CalculatorState& state,
                                Literal& literal)
{
    try {
        return parseLiteral(wordSize, literal, word);
    } catch (const std::bad_alloc&) {
        writeStatus(state, literal.status);
        throw;
    }
}

}  // namespace

HandlerAnswer pushLiteral(const WordSize& wordSize, const std::string& word, CalculatorState& state)
{
    Literal literal;
    const HandlerAnswer answer = readUnderItsTitle(wordSize, word, state, literal);
    if (answer == HandlerAnswer::NotMine) return answer;
    engine::Outcome outcome = answer == HandlerAnswer::Handled ? engine::Outcome(std::move(literal.value))
                                                               : engine::Outcome::refused("ERR_IN");
    // A literal's status is its class, not the flags of the last calculation.
    outcome.flagsReported = false;
    if (answer == HandlerAnswer::Handled)
        writeStatus(state, literal.status);
    else
        state.setOperationCode("ERROR");
    engine::commitOutcome(state, 0, outcome);
    return answer;
}
