#pragma once

#include <cstdint>

// Takes any bytes as one input word: classifies them and pushes them as a
// literal onto a fresh state. Aborts when the outcome breaks the parser's
// promises (a pushed element that is missing or invalid, a malformed word that
// changed the stack, a word that is no literal yet wrote something), so that a
// fuzzer reports it as a crash. Answers what pushLiteral answered.
int32_t fuzzLiteralWord(const uint8_t* data, const uint64_t& size);
