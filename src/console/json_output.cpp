// The JSON document of registers and stack, its file name, and the session's
// two batch writers.

#include "console/json_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "console/console_session.h"
#include "console/platform.h"
#include "console/whole_file.h"

namespace {

bool standsAsItIs(const unsigned char& byte) { return byte >= 0x20 && byte != '"' && byte != '\\'; }

// The escape of a byte, formed in `buffer`: JSON's short escape where it has
// one, else \u00 and the byte in two hexadecimal digits.
std::string_view escapeOf(const unsigned char& byte, std::array<char, 6>& buffer)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    switch (byte) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    buffer = {'\\', 'u', '0', '0', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
    return {buffer.data(), buffer.size()};
}

// What a byte that begins a UTF-8 character asks of the bytes after it: how
// many follow, and the range the first of them must lie in, so that no
// character is written longer than it needs, none is a surrogate and none
// lies past U+10FFFF. No bytes follow a byte that begins no character.
struct CharacterStart {
    int following = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
};

CharacterStart characterStartOf(const unsigned char& byte)
{
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
    if (byte == 0xE0) return {2, 0xA0, 0xBF};
    if (byte == 0xED) return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
    if (byte == 0xF0) return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
    if (byte == 0xF4) return {3, 0x80, 0x8F};
    return {};
}

// The document gathered into few writes: a short document leaves in one, a
// long one in pieces of whole lines of a bounded size, and a line too long
// to gather in pieces of that size. Text goes in as it comes, so that no line
// needs a copy of its own: a string of megabytes or a matrix of thousands of
// elements is written with the memory the gathering took at the start. The
// bytes are those of a write per line, also when the document stops at a
// failure.
class LineWriter final : public engine::TextPieces {
public:
    explicit LineWriter(std::ostream& out) : out(out)
    {
        try {
            pending.reserve(pieceBytes);
        } catch (const std::bad_alloc&) {
            // Without room to gather, the text goes out in small pieces.
        }
    }
    // What was gathered before a failure still goes out, the line it stopped
    // in up to where it stopped.
    ~LineWriter() { flush(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void append(std::string_view text) override
    {
        while (!text.empty()) {
            sendWhenFull();
            const std::size_t taken = std::min(room(), text.size());
            pending.append(text.substr(0, taken));
            text.remove_prefix(taken);
        }
    }

    void endLine()
    {
        append("\n");
        lineStart = pending.size();
    }

    void flush()
    {
        send(pending.size());
        lineStart = 0;
    }

private:
    std::size_t room() const { return pending.capacity() - pending.size(); }

    // Room for one more byte at least: the whole lines gathered go out, or,
    // when the line being written fills all the room, what there is of it.
    void sendWhenFull()
    {
        if (room() > 0) return;
        send(lineStart != 0 ? lineStart : pending.size());
        lineStart = 0;
    }

    void send(const std::size_t& bytes)
    {
        if (bytes == 0) return;
        out.write(pending.data(), static_cast<std::streamsize>(bytes));
        // Within the room already taken: nothing is allocated.
        pending.erase(0, bytes);
    }

    static constexpr std::size_t pieceBytes = std::size_t{64} * 1024;
    std::ostream& out;
    // Never grows past the room reserved at the start.
    std::string pending;
    // Where the line being written starts in `pending`.
    std::size_t lineStart = 0;
};

// One entry's line, its texts given in pieces straight from the element.
void writeEntryLine(LineWriter& writer, engine::StringEngine& formatter, const int32_t& angleMode,
                    const engine::ElementPtr& element, const bool& followed)
{
    if (!element) {
        writer.append(R"(    {"type": null, "value": null})");
    } else {
        writer.append(R"(    {"type": ")");
        JsonStringContent type(writer);
        type.append(longTypeName(element));
        type.finish();
        writer.append(R"(", "value": ")");
        JsonStringContent value(writer);
        formatter.writeText(value, angleMode, element);
        value.finish();
        writer.append(R"("})");
    }
    if (followed) writer.append(",");
    writer.endLine();
}

void writeLine(LineWriter& writer, const std::string_view& line)
{
    writer.append(line);
    writer.endLine();
}

}  // namespace

void JsonStringContent::append(const std::string_view piece)
{
    std::array<char, 6> buffer{};
    // The bytes from here on go out as they are, in one run up to the next
    // byte that needs an escape.
    std::size_t plainFrom = 0;
    // Where the character being read began in this piece; 0 also when it
    // began in an earlier one.
    std::size_t characterFrom = 0;
    for (std::size_t at = 0; at < piece.size(); ++at) {
        const auto byte = static_cast<unsigned char>(piece[at]);
        if (missing > 0) {
            if (byte >= lowest && byte <= highest) {
                lowest = 0x80;
                highest = 0xBF;
                if (--missing == 0) {
                    out.append({begun.data(), begunBytes});
                    begunBytes = 0;
                }
                continue;
            }
            // The character breaks off: each of its bytes is one of its own,
            // and this byte is read afresh.
            out.append(piece.substr(plainFrom, characterFrom - plainFrom));
            escapeEach({begun.data(), begunBytes});
            escapeEach(piece.substr(characterFrom, at - characterFrom));
            begunBytes = 0;
            missing = 0;
            plainFrom = at;
        }
        if (byte < 0x80) {
            if (standsAsItIs(byte)) continue;
        } else if (const CharacterStart start = characterStartOf(byte); start.following > 0) {
            missing = start.following;
            lowest = start.lowest;
            highest = start.highest;
            characterFrom = at;
            continue;
        }
        out.append(piece.substr(plainFrom, at - plainFrom));
        out.append(escapeOf(byte, buffer));
        plainFrom = at + 1;
    }
    if (missing == 0) return out.append(piece.substr(plainFrom));
    // The character goes on in the next piece.
    out.append(piece.substr(plainFrom, characterFrom - plainFrom));
    for (const char c : piece.substr(characterFrom)) begun[begunBytes++] = c;
}

void JsonStringContent::finish()
{
    escapeEach({begun.data(), begunBytes});
    begunBytes = 0;
    missing = 0;
}

void JsonStringContent::escapeEach(const std::string_view bytes)
{
    std::array<char, 6> buffer{};
    for (const char c : bytes) out.append(escapeOf(static_cast<unsigned char>(c), buffer));
}

namespace {

// A name of the form "tarvik_YYYY_MMDD_HHMMSS.json", formed in place.
using FormedName = std::array<char, 96>;

std::string_view formJsonFileName(const std::tm& localTime, FormedName& name)
{
    const int length = std::snprintf(name.data(), name.size(), "tarvik_%04lld_%02d%02d_%02d%02d%02d.json",
                                     static_cast<long long>(localTime.tm_year) + 1900, localTime.tm_mon + 1,
                                     localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    return {name.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(name.size()) - 1))};
}

}  // namespace

std::string jsonFileNameFor(const std::tm& localTime)
{
    FormedName name;
    return std::string(formJsonFileName(localTime, name));
}

void nameJsonFileNow(std::string& name)
{
    const std::optional<std::tm> now = localCalendarTime();
    FormedName formed;
    // Copied whole: a name longer than the room throws instead of coming out short.
    name.assign(now ? formJsonFileName(*now, formed) : "tarvik.json");
}

std::string makeJsonFileName()
{
    std::string name;
    nameJsonFileNow(name);
    return name;
}

bool writeStateJson(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                    std::ostream& out)
{
    // The renderers switch settings for a moment while they draw; they work on a copy.
    engine::StringEngine formatter = settings;
    LineWriter writer(out);
    writeLine(writer, "{");
    writeLine(writer, R"(  "register": [)");
    const engine::ElementVector& registers = state.registers();
    for (std::size_t index = 0; index < registers.size(); ++index)
        writeEntryLine(writer, formatter, angleMode, registers[index], index + 1 < registers.size());
    writeLine(writer, "  ],");
    writeLine(writer, R"(  "stack": [)");
    // The list ends at the first entry that holds no element.
    const ElementStack& stack = state.stack();
    for (std::size_t index = 0; index < stack.size() && stack[index]; ++index)
        writeEntryLine(writer, formatter, angleMode, stack[index], index + 1 < stack.size() && stack[index + 1]);
    writeLine(writer, "  ]");
    writeLine(writer, "}");
    writer.flush();
    out.flush();
    return static_cast<bool>(out);
}

bool writeStateJsonFile(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                        const std::string& fileName)
{
    // As the file writer takes it: true when the stream failed.
    const auto writeDocumentFailed = [&](std::ostream& file) {
        return !writeStateJson(state, settings, angleMode, file);
    };
    // Handed on by reference, which the writer holds without memory of its own.
    return !writeFileWhole(fileName, std::cref(writeDocumentFailed));
}

bool ConsoleSession::writeJsonToNewFile()
{
    // Stored before writing, so that a failure report can name the file;
    // formed in the room the session took for it at start, so that naming
    // the file needs no memory.
    nameJsonFileNow(lastJsonFileName);
    return writeStateJsonFile(state(), formatter, currentAngleMode, lastJsonFileName);
}

bool ConsoleSession::writeJsonFile()
{
    try {
        return memoryPolicy.withRoom([&] { return writeJsonToNewFile(); });
    } catch (const std::bad_alloc&) {
        // Not the file: memory could not hold the document even once room was made.
        markFatal();
        return true;
    } catch (...) {
        markFatal();
        return false;
    }
}

void ConsoleSession::printJson()
{
    try {
        if (writeStateJson(state(), formatter, currentAngleMode, std::cerr)) return;
    } catch (...) {
        // Nothing is said about it: the error stream is where it would be said.
    }
    markFatal();
}
