#pragma once

#include <cstdint>
#include <string>

#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"

// The register commands: a command prefix directly followed by the letter of
// a register ("stra", "+rb"). Runs the command the lower-cased word names on
// the state, with an operator built for this one word: Handled, Failed, or
// NotMine for a word that is no register command. The status code is the
// caller's to clear first. Memory running out throws std::bad_alloc, the
// state as it was.
HandlerAnswer executeRegisterCommand(CalculatorState& state, const std::string_view& word);

// How many register commands there are, for the version screen.
uint64_t registerCommandCount();
