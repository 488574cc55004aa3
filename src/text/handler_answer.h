#pragma once

#include <cstdint>

// What a handler of input words answers for a word: the literal parser and
// every handler of the console's word chain. The first three are every
// handler's; the reset handler adds the last two.
enum class HandlerAnswer : int32_t {
    Handled = 0,
    Failed = 1,   // the handler wrote its codes; the rest of the line is dropped
    NotMine = 2,  // nothing written
    ResetConfirmed = 3,
    ResetRequested = 4,
};

// The answer of a handler that ran an operation, which reports true on failure.
inline HandlerAnswer answerOf(const bool& failed) { return failed ? HandlerAnswer::Failed : HandlerAnswer::Handled; }
