#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "console/display_modes.h"
#include "console/other_screens.h"
#include "console/pending_input.h"
#include "console/undo_history.h"
#include "engine/state/calculator_state.h"

// The screen the console shows; a version screen returns to the mode it was
// opened from.
struct ScreenMode {
    enum Code : int32_t {
        Calculator = 0,
        RegisterView = 1,
        Configuration = 2,
        VersionFromCalculator = 3,
        VersionFromConfiguration = 4,
    };
};

// What the screens draw from. Drawing changes nothing, so that a screen
// formed again is the same screen; what a screen resets once shown is reset
// by screenShown.
struct ScreenSource {
    CalculatorState& state;
    DisplayModes modes;
    const UndoHistory& history;
    PendingInput& pending;
    const std::string& jsonFileName;
    VersionCounts versionCounts;
    // The name of a screen that memory could not hold, when the calculator
    // screen is drawn in its place: its message lines then tell the refusal.
    std::string_view refusedScreen = {};
};

// The screen of a screen mode (a ScreenMode code), drawn into `out` under
// the banner. A fault while the calculator screen, the register view or the
// configuration screen is drawn is shown with a key wait and thrown on;
// memory running out is thrown on unseen.
void drawScreen(std::ostream& out, const int32_t& screenMode, const ScreenSource& source);

// Once the screen was written whole: the register view and the configuration
// screen reset the codes ("H_NOP" or "CF_NOP", and "NO_ERROR"), so that the
// codes of the last command are shown once; the calculator screen restarts
// the stopwatch.
void screenShown(const int32_t& screenMode, const ScreenSource& source);

// What a refusal calls the screen of a screen mode: the calculator screen by
// the title of "H_NOP", the others by their headings.
std::string_view screenName(const int32_t& screenMode, const DisplaySettings& display);

// The character repeated count times, then a newline.
void printRule(std::ostream& out, const int32_t& count, const char& character);
