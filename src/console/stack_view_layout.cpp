/*
 * Computes the rows and column widths of one screen drawing from the display settings and the
 * state's sizes, and names stack levels and registers. compute copies the settings, then sizes the
 * label column to the stack depth. The value column gets what the label, the optional type column
 * and one spare character leave.
 */
#include "console/stack_view_layout.h"

#include <algorithm>

namespace {

// The label column holds the deepest level number, and at least three characters.
constexpr int32_t minIndexWidth = 3;

int32_t decimalDigits(uint64_t value)
{
    // Counts by repeated division: 1234 becomes 123, then 12, then 1, giving 4; 0 gives 1.
    int32_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

void StackViewLayout::compute(const CalculatorState& state, const engine::StringEngine& formatter,
                              const DisplaySettings& display)
{
    registersShown = display.registersShown();
    lines = display.lines();
    width = display.width();
    stackPage = display.stackPage();
    registerPage = display.registerPage();
    stackDepth = static_cast<uint64_t>(state.stack().size());
    registerCount = static_cast<uint64_t>(state.registers().size());
    stackLines = display.stackLines(registerCount);
    registerLines = display.registerLines(registerCount);

    indexWidth = std::max(decimalDigits(stackDepth), minIndexWidth);
    // Two characters of ": " after the label, and one column spare.
    valueWidth = width - indexWidth - 3;
    // The type column takes its width and " : ".
    switch (formatter.typeDisplay()) {
        case TypeDisplay::Long:
            typeWidth = 10;
            valueWidth -= 13;
            break;
        case TypeDisplay::Short:
            typeWidth = 5;
            valueWidth -= 8;
            break;
        default: typeWidth = 0; break;
    }
}

std::string stackLevelName(const uint64_t& level)
{
    switch (level) {
        case 1: return "X";
        case 2: return "Y";
        case 3: return "Z";
        default: return std::to_string(level);
    }
}

std::string registerName(const uint64_t& index) { return std::string(1, static_cast<char>('A' + index)); }
