#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/display_settings.h"
#include "engine/state/calculator_state.h"
#include "text/handler_answer.h"
#include "text/string_engine.h"
#include "text/word_size.h"

// The console's settings that the display-mode words switch and the status
// lines show: how elements are displayed, the angle mode, whether the register
// rows are shown, and the width of typed binary literals.
struct DisplayModes {
    engine::StringEngine& formatter;
    int32_t& angleMode;
    DisplaySettings& display;
    WordSize& wordSize;
};

// A status-line text in place of a setting that stands outside its values.
inline constexpr std::string_view settingError = "!ERROR!";

// Sets what a display-mode word names and writes its operation code, leaving
// the status code to the caller: Handled; NotMine for any other word. Takes
// the lower-cased word.
HandlerAnswer switchMode(const DisplayModes& modes, CalculatorState& state, const std::string& word);

// The settings of the first status line, one text after the other: "(Deg) ",
// "[Reg] " and the like; nothing for a flag that is off.
std::string statusFlagsText(const DisplayModes& modes);

// The floating mode as the second status line opens with it: "Std: " to "Eng: ".
std::string floatingModeStatusText(const DisplayModes& modes);
