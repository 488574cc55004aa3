#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "console/display_settings.h"
#include "console/undo_history.h"
#include "engine/state/calculator_state.h"
#include "text/string_engine.h"

// The screens beside the calculator screen, drawn into the stream given.

// The headings of the screens, which also name a screen that memory could not hold.
inline constexpr std::string_view registersViewTitle = "REGISTERS VIEW";
inline constexpr std::string_view stackViewTitle = "STACK VIEW";
inline constexpr std::string_view versionTitle = "VERSION DISPLAY";
inline constexpr std::string_view configurationTitle = "CONFIGURATION MODE";

// The registers and stack entries of the current pages with their whole texts.
// A fault is shown with a key wait and thrown on.
void showRegistersView(std::ostream& out, const CalculatorState& state, engine::StringEngine& formatter,
                       const int32_t& angleMode, const DisplaySettings& display);

// What the version screen counts besides the tables of constants and units.
struct VersionCounts {
    uint64_t stackFunctions;
    uint64_t registerFunctions;
};

void showVersionScreen(std::ostream& out, const VersionCounts& counts, const int32_t& width);

// The three stored settings and the commands of configuration mode, then the
// configuration message lines. A fault is shown with a key wait and thrown on.
void showConfigScreen(std::ostream& out, const CalculatorState& state, const UndoHistory& history,
                      const DisplaySettings& display);
