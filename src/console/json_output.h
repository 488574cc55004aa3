#pragma once

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>

#include "engine/state/calculator_state.h"
#include "text/string_engine.h"

// The registers and the stack as a JSON document: the array "register" with
// all 26 registers (an empty one as null), then the array "stack" from the
// bottom to X. Each element gives its long type name and the text the screen
// shows for it under the current display settings, uncut.

// Text as the contents of a JSON string: quote, backslash and the bytes below
// 0x20 escaped; every other byte, those from 0x80 included, as it is.
std::string jsonStringContent(const std::string& text);

// "tarvik_YYYY_MMDD_HHMMSS.json" for the given local time.
std::string jsonFileNameFor(const std::tm& localTime);
// The name for the local time now; "tarvik.json" when there is no local time.
std::string makeJsonFileName();

// Writes the document and flushes the stream once, at its end. True when the
// stream failed. An element the string engine cannot show throws its engine
// exception.
bool writeStateJson(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                    std::ostream& out);

// Writes the document to the file, replacing one of that name whole or not
// at all: 0, or 1 when the file cannot be created or written, which leaves
// an earlier file of that name as it was.
int32_t writeStateJsonFile(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                           const std::string& fileName);
