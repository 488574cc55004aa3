/*
 * Handles the reset and digit-count commands and the one-word answers they wait for. A command
 * word sets a pending prompt and writes its codes. The next word comes back through
 * handleResetAndDigits, which clears that prompt first and then reads the word as a yes or no, or
 * as a digit count. The digitCounts table ties each floating mode to its prompt, codes, bounds and
 * setter, so asking looks up the row by mode and answering looks it up by prompt.
 */
#include "console/reset_and_digits.h"

#include <algorithm>

#include "console/command_words.h"
#include "console/setting_bounds.h"
#include "console/table_rows.h"
#include "text/literal_classifier.h"
#include "text/string_converter.h"

namespace {

// The digit count of one floating mode and the prompt that asks for it.
struct DigitCount {
    int32_t floatingMode;
    int32_t prompt;
    const char* operationCode;
    int32_t smallest;
    int32_t largest;
    // A FloatingDisplay setter, called through .* once the typed count has been clamped.
    void (FloatingDisplay::*store)(const int32_t&);
};

constexpr DigitCount digitCounts[] = {
    {FloatingMode::Std, PendingState::StandardDigits, "D_STD", FloatingDisplay::minStandardDigits(),
     FloatingDisplay::maxStandardDigits(), &FloatingDisplay::setStandardDigits},
    {FloatingMode::Fix, PendingState::FixedDigits, "D_FIX", FloatingDisplay::minFixedDigits(),
     FloatingDisplay::maxFixedDigits(), &FloatingDisplay::setFixedDigits},
    {FloatingMode::Sci, PendingState::ScientificDigits, "D_SCI", FloatingDisplay::minScientificDigits(),
     FloatingDisplay::maxScientificDigits(), &FloatingDisplay::setScientificDigits},
    {FloatingMode::Eng, PendingState::EngineeringDigits, "D_ENG", FloatingDisplay::minEngineeringDigits(),
     FloatingDisplay::maxEngineeringDigits(), &FloatingDisplay::setEngineeringDigits},
};

HandlerAnswer askDigitCount(CalculatorState& state, const FloatingDisplay& floating, PendingInput& pending)
{
    const DigitCount* count =
        findRow(digitCounts, [&](const DigitCount& row) { return row.floatingMode == floating.mode(); });
    // A floating mode with no row sets no prompt, so no later word is taken as its answer.
    if (count == nullptr) return HandlerAnswer::NotMine;
    pending.setState(count->prompt);
    state.writeCodes(count->operationCode, "WAIT_INT");
    return HandlerAnswer::Handled;
}

HandlerAnswer answerDigitCount(CalculatorState& state, FloatingDisplay& floating, const DigitCount& count,
                               const std::string_view& word)
{
    state.setOperationCode(count.operationCode);
    // Only digits pass, so a sign or other text gets INV_IN before any conversion is tried.
    if (!isDigitsOnly(word)) {
        state.setErrorCode("INV_IN");
        return HandlerAnswer::Failed;
    }
    int32_t digits = 0;
    try {
        digits = StringConverter::toInt(word);
    } catch (const StringConverter::Failure&) {
        state.writeCodes("ERROR", "ERR_IN");
        return HandlerAnswer::Failed;
    }
    // The code reports where the number fell, but the stored count is always within bounds: a
    // count above largest writes S_MAX and stores largest.
    state.setErrorCode(boundCode(digits, count.smallest, count.largest));
    (floating.*count.store)(std::clamp(digits, count.smallest, count.largest));
    return HandlerAnswer::Handled;
}

}  // namespace

HandlerAnswer handleResetAndDigits(CalculatorState& state, FloatingDisplay& floating, PendingInput& pending,
                                   const std::string_view& word)
{
    if (isResetWord(word)) {
        pending.setState(PendingState::ResetConfirmation);
        state.writeCodes("H_REST", "CNFM");
        return HandlerAnswer::ResetRequested;
    }
    // A reset word, or a digit word whose mode has a row, replaces any pending prompt instead of
    // answering it.
    if (isDigitWord(word)) return askDigitCount(state, floating, pending);

    // Whatever the word, the question it may answer is gone.
    const int32_t prompt = pending.state();
    pending.clearState();
    if (prompt == PendingState::ResetConfirmation) return answerResetQuestion(state, "H_REST", word);
    const DigitCount* count = findRow(digitCounts, [&](const DigitCount& row) { return row.prompt == prompt; });
    // A prompt belonging to neither question answers NotMine, and that prompt has already been
    // cleared above.
    if (count != nullptr) return answerDigitCount(state, floating, *count, word);
    return HandlerAnswer::NotMine;
}

// A yes only reports ResetConfirmed; this code changes nothing beyond the two codes.
HandlerAnswer answerResetQuestion(CalculatorState& state, const std::string& operationCode,
                                  const std::string_view& word)
{
    state.setOperationCode(operationCode);
    if (isYesWord(word)) {
        state.setErrorCode("DONE");
        return HandlerAnswer::ResetConfirmed;
    }
    if (isNoWord(word)) {
        state.setErrorCode("CNCL");
        return HandlerAnswer::Handled;
    }
    state.setErrorCode("INV_IN");
    return HandlerAnswer::Failed;
}
