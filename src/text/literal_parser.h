#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/elements/element.h"
#include "text/handler_answer.h"
#include "text/literal_classifier.h"
#include "text/word_size.h"

// Turns one input word into an element: numbers (with prefix suffixes, real or
// imaginary) and infinity, Booleans and binary words, constants and paper sizes
// by name, quoted strings. It only converts: the caller pushes the element and
// writes the codes.

// The codes a literal writes on the message line, each a view of a text that
// lives as long as the program. A field left empty is not written: it keeps
// what the state held.
struct LiteralStatus {
    std::string_view operationCode;
    std::string_view errorCode;
    std::string_view detail;
};

// What a word reads as. The parsers fill the status before they take memory
// for the value, so that a literal that memory cannot hold still has its
// title when the value is missing.
struct Literal {
    LiteralStatus status;
    engine::ElementPtr value;
};

// Each parser answers Handled with the literal filled, Failed for a malformed
// literal (the caller writes "ERROR" and "ERR_IN"; the status is then to be
// dropped) or NotMine, the literal left empty. Numbers win over every other kind.
HandlerAnswer parseLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word);
HandlerAnswer parseNumberLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word);
HandlerAnswer parseBinaryLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word);
// Never malformed; the value is the table's own element.
HandlerAnswer parseConstant(const WordSize& wordSize, Literal& literal, const std::string_view& word);
HandlerAnswer parseStringLiteral(const WordSize& wordSize, Literal& literal, const std::string_view& word);

// The real value times the prefix factor, on a processor of its own so that an
// overflow never reaches the reported flags.
engine::ElementPtr applyPrefix(const engine::ElementPtr& value, const PrefixId& prefix);

// The prefix name a number writes as its detail ("KILO", "ONE" for no suffix).
std::string_view prefixName(const PrefixId& prefix);
