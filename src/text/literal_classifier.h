#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/prefix_tables.h"

// Recognises the form of an input word without converting it. Every test reads
// the word's bytes as typed, never outside them, and never throws. Only the
// bytes '0' to '9' are digits.

inline constexpr PrefixId noPrefix = 10;

// The table row of a prefix, or nullptr for noPrefix and unknown numbers.
const PrefixDefinition* prefixDefinitionOf(const PrefixId& prefix);

enum class NumberClass : int32_t { None, INT, DEC, EXP, IINT, IDEC, IEXP, INF };

enum class BinaryLiteralClass : int32_t { None, TRUE, FALSE, UDEC, HEX, BIN, OCT };

// "INT", "IDEC", ...; the empty text for None. Views of texts that live as
// long as the program, measured once.
std::string_view numberClassName(const NumberClass& form);
std::string_view binaryLiteralClassName(const BinaryLiteralClass& form);

bool isImaginaryClass(const NumberClass& form);

// The first number form that accepts the word; prefix receives the suffix the
// form found (meaningless for None and INF).
NumberClass classifyNumberWithPrefix(const std::string_view& text, PrefixId& prefix);
BinaryLiteralClass classifyBinaryLiteral(const std::string_view& text);

// Length (0, 1 or 2) of the prefix suffix ending a real-number text.
int32_t prefixSuffixLength(const std::string_view& text, PrefixId& prefix);
// The same for an imaginary-number text, whose unit may stand after the suffix.
int32_t imaginaryPrefixSuffixLength(const std::string_view& text, PrefixId& prefix);

// Number forms.
bool isInfinityText(const std::string_view& text);
bool isIntegerTextWithPrefix(const std::string_view& text, PrefixId& prefix);
bool isDecimalTextWithPrefix(const std::string_view& text, PrefixId& prefix);
bool isExponentTextWithPrefix(const std::string_view& text, PrefixId& prefix);
bool isImaginaryIntegerTextWithPrefix(const std::string_view& text, PrefixId& prefix);
bool isImaginaryDecimalTextWithPrefix(const std::string_view& text, PrefixId& prefix);
bool isImaginaryExponentTextWithPrefix(const std::string_view& text, PrefixId& prefix);

// Typed binary forms.
bool isTrueText(const std::string_view& text);
bool isFalseText(const std::string_view& text);
bool isUnsignedText(const std::string_view& text);
bool isHexText(const std::string_view& text);
bool isBinaryText(const std::string_view& text);
bool isOctalText(const std::string_view& text);

// Drops the suffix that classification found for the text (nothing for
// noPrefix or a class that is no number form).
void removePrefixSuffix(std::string& text, const NumberClass& form, const PrefixId& prefix);
// Drops the imaginary unit at the front (after a sign) or at the end; a bare
// or signed bare unit is left alone.
void removeImaginaryUnit(std::string& text);

// At least two bytes, the first and the last a double quote.
bool isQuotedText(const std::string_view& text);
// One or more digits and nothing else.
bool isDigitsOnly(const std::string_view& text);
// Only A to Z change, whatever the other bytes hold.
std::string toLowerCopy(const std::string_view& text);
