#pragma once

#include <cstdint>
#include <string>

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

// What the screens draw from. Drawing changes only the codes, which the
// register view and the configuration screen overwrite once shown, and the
// stopwatch, which the calculator screen restarts once drawn.
struct ScreenSource {
    CalculatorState& state;
    DisplayModes modes;
    const UndoHistory& history;
    PendingInput& pending;
    const std::string& jsonFileName;
    VersionCounts versionCounts;
};

// The screen of a screen mode (a ScreenMode code) on standard output, under
// the banner. A fault while the calculator screen, the register view or the
// configuration screen is drawn is shown with a key wait and thrown on;
// memory running out is thrown on unseen.
void drawScreen(const int32_t& screenMode, const ScreenSource& source);

// The character repeated count times, then a newline.
void printRule(const int32_t& count, const char& character);
