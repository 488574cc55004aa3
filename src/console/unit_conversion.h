#pragma once

#include <string>

#include "console/display_settings.h"
#include "console/pending_input.h"
#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"

// "conv" (or "cv") asks for a source and a target unit and converts the real
// number on top of the stack; "rec" (or "z") repeats the last conversion. The
// two units are the answers to the prompts of the pending input, so they may
// follow on the same line or on later ones. Takes the word in any case and
// answers Handled, Failed or NotMine; a word for another prompt is NotMine.
HandlerAnswer handleConversion(CalculatorState& state, PendingInput& pending, DisplaySettings& display,
                               const std::string_view& word);
