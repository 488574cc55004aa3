#pragma once

#include <cstdint>
#include <string>

#include "engine/elements/element.h"
#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"
#include "text/literal_classifier.h"
#include "text/word_size.h"

// Turns one input word into an element: numbers (with prefix suffixes, real or
// imaginary) and infinity, Booleans and binary words, constants and paper sizes
// by name, quoted strings. Each pushed kind writes its codes into the state.

// Parses the word and pushes the element: Handled, Failed for a malformed
// literal ("ERROR" and "ERR_IN", nothing pushed) or NotMine, which leaves the
// state untouched.
HandlerAnswer pushLiteral(const WordSize& wordSize, const std::string& word, CalculatorState& state);

// The parsers fill result and write the codes when they answer Handled; a
// malformed word (Failed) writes nothing. Numbers win over every other kind.
HandlerAnswer parseLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                           CalculatorState& state);
HandlerAnswer parseNumberLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                                 CalculatorState& state);
HandlerAnswer parseBinaryLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                                 CalculatorState& state);
// Never malformed; pushes the table's own element.
HandlerAnswer parseConstant(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                            CalculatorState& state);
HandlerAnswer parseStringLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                                 CalculatorState& state);

// The real value times the prefix factor, on a processor of its own so that an
// overflow never reaches the reported flags.
engine::ElementPtr applyPrefix(const engine::ElementPtr& value, const PrefixId& prefix);

// Writes the prefix name ("KILO", "ONE" for no suffix) as the detail.
void prefixName(CalculatorState& state, const PrefixId& prefix);
