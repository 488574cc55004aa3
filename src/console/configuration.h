#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/display_settings.h"
#include "console/memory_policy.h"
#include "console/pending_input.h"
#include "console/undo_history.h"
#include "engine/state/calculator_state.h"

// The three settings that outlive a run: the history size, the display width
// and the display lines. They are kept in a file in the working directory and
// changed in configuration mode.
struct StoredSettings {
    UndoHistory& history;
    DisplaySettings& display;
};

inline constexpr const char* configFileName = "config";
// A saved "config" takes under 100 bytes, so no legal one comes near this
// bound: a longer regular file is a bad one, and a long one is not read into
// memory whole. A file without end (a link to a device) never gets this far:
// it is refused as no regular file.
inline constexpr std::size_t configFileBound = 4096;

// History size 10, display lines 11, display width 79.
void applyDefaultSettings(const StoredSettings& settings);

// Reads the file "config": 0 also when there is none, 1 on a bad line or a
// number that does not fit; the lines before a bad one stay in force. A
// "config" that cannot be read, is no regular file (a FIFO, a directory, a
// device) or is far longer than any config is a bad file: 1, nothing changed.
int32_t loadConfigFile(const StoredSettings& settings);
// Writes "config" whole or not at all: 0, or 1 when it cannot be written.
int32_t saveConfigFile(const StoredSettings& settings);
// The three settings, on the error stream.
void printConfigSettings(const StoredSettings& settings);

// A line of configuration mode, cut into words. "load", "save" and "reset"
// work as a line of their own; "hist", "width" and "lines" anywhere in a line,
// each asking for a number, which may follow on the same line or a later one.
// Writes the codes of the last word into the state.
void handleConfigLine(CalculatorState& state, PendingInput& pending, const StoredSettings& settings,
                      const std::vector<std::string>& words, MemoryPolicy& memory);
