#include "console/literal_push.h"

#include <new>
#include <utility>

#include "engine/operators/stack_operator.h"
#include "text/literal_parser.h"

namespace {

// The fields the literal sets; the others keep what they held.
void writeStatus(CalculatorState& state, const LiteralStatus& status)
{
    if (!status.operationCode.empty()) state.setOperationCode(status.operationCode);
    if (!status.errorCode.empty()) state.setErrorCode(status.errorCode);
    if (!status.detail.empty()) state.setDetail(status.detail);
}

// The parser sets the status before it takes memory for the value: a literal
// that memory cannot hold is refused under its own title.
HandlerAnswer readUnderItsTitle(const WordSize& wordSize, const std::string_view& word, CalculatorState& state,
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

HandlerAnswer pushLiteral(const WordSize& wordSize, const std::string_view& word, CalculatorState& state)
{
    Literal literal;
    const HandlerAnswer answer = readUnderItsTitle(wordSize, word, state, literal);
    if (answer == HandlerAnswer::Failed) {
        // A malformed literal is refused as a failed check is, the stack untouched.
        state.setOperationCode("ERROR");
        engine::Outcome refusal = engine::Outcome::refused("ERR_IN");
        engine::commitOutcome(state, 0, refusal);
    } else if (answer == HandlerAnswer::Handled) {
        // A literal's status is its class, not the flags of the last calculation.
        // The stack's push_back makes room before it changes anything: a value
        // that memory cannot hold leaves the stack as it was.
        writeStatus(state, literal.status);
        state.stack().push_back(std::move(literal.value));
    }
    return answer;
}
