#pragma once

#include <string_view>

#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"
#include "text/word_size.h"

// Offers a word to the literal parser and pushes what it reads on the road of
// an operator's outcome: Handled with the element on top and the literal's
// codes written, Failed for a malformed literal ("ERROR" and "ERR_IN", the
// stack unchanged), or NotMine, the state untouched. Memory running out throws
// std::bad_alloc with the stack unchanged and the literal's title written, as
// far as the word was read.
HandlerAnswer pushLiteral(const WordSize& wordSize, const std::string_view& word, CalculatorState& state);
