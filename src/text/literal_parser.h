#pragma once

#include <cstdint>
#include <string>

#include "engine/elements/element.h"
#include "engine/state/calculator_state.h"
#include "text/literal_classifier.h"
#include "text/word_size.h"

// Turns one input word into an element: numbers (with prefix suffixes, real or
// imaginary) and infinity, Booleans and binary words, constants and paper sizes
// by name, quoted strings. Each pushed kind writes its codes into the state.

// Answers of the parsers, the console's handler convention.
inline constexpr int32_t literalParsed = 0;
inline constexpr int32_t literalMalformed = 1;  // "ERROR" and "ERR_IN", nothing pushed
inline constexpr int32_t notALiteral = 2;       // nothing written

// Parses the word and pushes the element; on notALiteral the state is untouched.
int32_t pushLiteral(const WordSize& wordSize, const std::string& word, CalculatorState& state);

// The parsers fill result and write the codes when they answer literalParsed;
// a malformed word writes nothing. Numbers win over every other kind.
int32_t parseLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                     CalculatorState& state);
int32_t parseNumberLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                           CalculatorState& state);
int32_t parseBinaryLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                           CalculatorState& state);
// Never malformed; pushes the table's own element.
int32_t parseConstant(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                      CalculatorState& state);
int32_t parseStringLiteral(const WordSize& wordSize, engine::ElementPtr& result, const std::string& word,
                           CalculatorState& state);

// The real value times the prefix factor, on a processor of its own so that an
// overflow never reaches the reported flags.
engine::ElementPtr applyPrefix(const engine::ElementPtr& value, const PrefixId& prefix);

// Writes the prefix name ("KILO", "ONE" for no suffix) as the detail.
void prefixName(CalculatorState& state, const PrefixId& prefix);
