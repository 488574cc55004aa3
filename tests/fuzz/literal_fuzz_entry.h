#pragma once

#include <cstdint>

#include "text/handler_answer.h"

// Takes any bytes as one input word: classifies them and pushes them as a
// literal onto a fresh state. Aborts when the outcome breaks the parser's
// promises (a pushed element that is missing or invalid, a malformed word that
// changed the stack, a word that is no literal yet wrote something), so that a
// fuzzer reports it as a crash. Answers what pushLiteral answered.
HandlerAnswer fuzzLiteralWord(const uint8_t* data, const uint64_t& size);
