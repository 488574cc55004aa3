#pragma once

#include <cstdint>

// What a console handler answers for a word. The first three are every
// handler's; the reset handler adds the last two.
struct HandlerAnswer {
    enum Code : int32_t {
        Handled = 0,
        Failed = 1,  // the handler wrote its codes; the rest of the line is dropped
        NotMine = 2,
        ResetConfirmed = 3,
        ResetRequested = 4,
    };
};
