#pragma once

#include <cstdint>
#include <string>

#include "console/display_settings.h"
#include "engine/state/calculator_state.h"
#include "text/string_engine.h"

// The rows and column widths of one drawing of the calculator screen or the
// register view, computed afresh from the display settings each time.
//
// A row is indexWidth + 2 characters of label, then, with a type column,
// typeWidth + 3, then valueWidth: one character less than the screen width.
struct StackViewLayout {
    StackViewLayout() = default;
    StackViewLayout(const CalculatorState& state, const engine::StringEngine& formatter, const DisplaySettings& display)
    {
        compute(state, formatter, display);
    }

    void clear() { *this = StackViewLayout(); }
    void compute(const CalculatorState& state, const engine::StringEngine& formatter, const DisplaySettings& display);

    bool registersShown = false;
    uint64_t lines = 0;
    uint64_t stackLines = 0;
    uint64_t registerLines = 0;
    uint64_t stackPage = 0;
    uint64_t registerPage = 0;
    uint64_t stackDepth = 0;
    uint64_t registerCount = 0;
    int32_t width = 0;
    int32_t indexWidth = 0;
    int32_t typeWidth = 0;
    int32_t valueWidth = 0;
};

// Stack levels count from the top: 1 is X. The levels 1 to 3 are named
// "X", "Y" and "Z", the others by their number.
std::string stackLevelName(const uint64_t& level);

// "A" to "Z" for the register indices 0 to 25.
std::string registerName(const uint64_t& index);
