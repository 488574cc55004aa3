/*
 * Runs one word through the three literal classifiers and through pushLiteral on a fresh state,
 * then checks the answer against the state. Handled must leave exactly one valid element; Failed
 * must leave an empty stack with the codes ERROR and ERR_IN; NotMine must leave the stack and
 * every text empty. A word that any classifier recognises must not be answered NotMine. Any breach
 * aborts.
 */
#include "literal_fuzz_entry.h"

#include <cstddef>
#include <cstdlib>
#include <string>

#include "console/literal_push.h"
#include "text/literal_classifier.h"

namespace {

bool outcomeKeepsPromises(const HandlerAnswer& answer, const CalculatorState& state)
{
    const bool untouched = state.operationCode().empty() && state.errorCode().empty() && state.detail().empty();
    switch (answer) {
        case HandlerAnswer::Handled:
            return state.stack().size() == 1 && state.stack().back() != nullptr && !state.stack().back()->isInvalid();
        case HandlerAnswer::Failed:
            return state.stack().empty() && state.operationCode() == "ERROR" && state.errorCode() == "ERR_IN";
        case HandlerAnswer::NotMine: return state.stack().empty() && untouched;
        // Any other answer counts as a broken promise.
        default: return false;
    }
}

}  // namespace

HandlerAnswer fuzzLiteralWord(const uint8_t* data, const uint64_t& size)
{
    // A size of zero never reads through data, which a fuzzer may pass as null.
    const std::string word =
        size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    PrefixId prefix = noPrefix;
    const NumberClass number = classifyNumberWithPrefix(word, prefix);
    const BinaryLiteralClass binary = classifyBinaryLiteral(word);
    const bool quoted = isQuotedText(word);

    CalculatorState state;
    const HandlerAnswer answer = pushLiteral(WordSize(), word, state);
    // A word counts as recognised when any of the three classifiers accepts it.
    const bool recognised = number != NumberClass::None || binary != BinaryLiteralClass::None || quoted;
    if (!outcomeKeepsPromises(answer, state) || (recognised && answer == HandlerAnswer::NotMine)) std::abort();
    return answer;
}
