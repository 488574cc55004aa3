#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/state/calculator_state.h"
#include "text/string_engine.h"

// The registers and the stack as a JSON document: the array "register" with
// all 26 registers (an empty one as null), then the array "stack" from the
// bottom to X. Each element gives its long type name and the text the screen
// shows for it under the current display settings, uncut. The document is
// written in pieces into room taken once: no entry's whole text is ever made,
// so that a stack that fills the memory can still be saved.

// Text as the contents of a JSON string, escaped as it comes in pieces and
// handed on to `out`: quote, backslash and the bytes below 0x20 by their JSON
// escapes; the bytes of each well-formed UTF-8 character as they are; any
// other byte by the escape of the code point it stands for in ISO 8859-1
// (\u0080 to \u00ff). The document is thus UTF-8 and gives back every byte.
// A character cut between two pieces is judged whole.
class JsonStringContent final : public engine::TextPieces {
public:
    explicit JsonStringContent(engine::TextPieces& out) : out(out) {}
    void append(std::string_view piece) override;
    // The end of the text: a character begun and not finished was none.
    void finish();

private:
    void escapeEach(std::string_view bytes);

    engine::TextPieces& out;
    // The bytes of a character begun in an earlier piece and not yet finished.
    std::array<char, 3> begun{};
    std::size_t begunBytes = 0;
    // The bytes the character being read still needs, and the range its next
    // one must lie in.
    int missing = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
};

// "tarvik_YYYY_MMDD_HHMMSS.json" for the given local time.
std::string jsonFileNameFor(const std::tm& localTime);
// The name for the local time now; "tarvik.json" when there is no local time.
std::string makeJsonFileName();
// The same name written over `name`, in the room it has: with room for
// jsonFileNameRoom bytes, it takes no memory.
void nameJsonFileNow(std::string& name);
// Room for every name the three above make, whatever the year.
inline constexpr std::size_t jsonFileNameRoom = 48;

// Writes the document and flushes the stream once, at its end; answers
// whether the stream took it all. An element the string engine cannot show
// throws its engine exception.
bool writeStateJson(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                    std::ostream& out);

// Writes the document to the file, replacing one of that name whole or not
// at all: whether it was written. A file that cannot be created or written
// leaves an earlier file of that name as it was.
bool writeStateJsonFile(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                        const std::string& fileName);
