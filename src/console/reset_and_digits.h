#pragma once

#include <cstdint>
#include <string>

#include "console/pending_input.h"
#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"
#include "text/string_engine.h"

// "reset" (or "rst") asks for a confirmation, "digit" (or "disp") for the digit
// count of the current floating mode; the next word answers. Takes the word as
// typed and changes nothing but the codes, the pending prompt and one digit
// count. Answers ResetRequested after "reset", ResetConfirmed after a yes (the
// caller resets), Handled, Failed or NotMine.
HandlerAnswer handleResetAndDigits(CalculatorState& state, FloatingDisplay& floating, PendingInput& pending,
                                   const std::string_view& word);

// The answer to a reset question, written under operationCode: ResetConfirmed
// ("DONE") after a yes, Handled ("CNCL") after a no, Failed ("INV_IN") after
// any other word. The caller does the reset.
HandlerAnswer answerResetQuestion(CalculatorState& state, const std::string& operationCode,
                                  const std::string_view& word);
