#pragma once

#include <cstdint>
#include <string>

#include "console/pending_input.h"
#include "engine/state/calculator_state.h"
#include "text/string_engine.h"

// "reset" (or "rst") asks for a confirmation, "digit" (or "disp") for the digit
// count of the current floating mode; the next word answers. Takes the word as
// typed and changes nothing but the codes, the pending prompt and one digit
// count. Answers a HandlerAnswer: ResetRequested after "reset",
// ResetConfirmed after a yes (the caller resets), Handled, Failed or NotMine.
int32_t handleResetAndDigits(CalculatorState& state, FloatingDisplay& floating, PendingInput& pending,
                             const std::string& word);

// The answer to a reset question, written under operationCode: ResetConfirmed
// ("DONE") after a yes, Handled ("CNCL") after a no, Failed ("INV_IN") after
// any other word. The caller does the reset.
int32_t answerResetQuestion(CalculatorState& state, const std::string& operationCode, const std::string& word);
