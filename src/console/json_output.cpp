// The JSON document of registers and stack, its file name, and the session's
// two batch writers.

#include "console/json_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "console/console_session.h"
#include "console/platform.h"
#include "console/whole_file.h"
#include "engine/elements/element_pool.h"

namespace {

// The escape of a byte inside a JSON string, formed in `buffer`; empty for a
// byte that stands as it is.
std::string_view escapeOf(const char& c, std::array<char, 6>& buffer)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20) return {};
    buffer = {'\\', 'u', '0', '0', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
    return {buffer.data(), buffer.size()};
}

// The document gathered into few writes: a short document leaves in one, a
// long one in pieces of whole lines of a bounded size, and a line too long
// to gather in pieces of that size. Text goes in as it comes, so that no line
// needs a copy of its own: a string of megabytes is written with the memory
// the gathering took at the start. The bytes are those of a write per line,
// also when the document stops at a failure.
class LineWriter {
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

    void write(std::string_view text)
    {
        while (!text.empty()) {
            makeRoom();
            const std::size_t taken = std::min(room(), text.size());
            pending.append(text.substr(0, taken));
            text.remove_prefix(taken);
        }
    }

    // The text as the contents of a JSON string.
    void writeEscaped(std::string_view text)
    {
        std::array<char, 6> buffer{};
        // The bytes that stand as they are go in runs, between the escapes.
        std::size_t runStart = 0;
        for (std::size_t place = 0; place < text.size(); ++place) {
            const std::string_view escaped = escapeOf(text[place], buffer);
            if (escaped.empty()) continue;
            write(text.substr(runStart, place - runStart));
            write(escaped);
            runStart = place + 1;
        }
        write(text.substr(runStart));
    }

    void endLine()
    {
        write("\n");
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
    void makeRoom()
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

// One entry's line. A string's or an error's text is written from the
// element itself, however long it is; other texts are short or built whole.
void writeEntryLine(LineWriter& writer, engine::StringEngine& formatter, const int32_t& angleMode,
                    const engine::ElementPtr& element, const bool& followed)
{
    if (!element) {
        writer.write(R"(    {"type": null, "value": null})");
    } else {
        writer.write(R"(    {"type": ")");
        writer.writeEscaped(longTypeName(element));
        writer.write(R"(", "value": ")");
        if (const std::optional<std::string_view> text = engine::StringEngine::storedText(element))
            writer.writeEscaped(*text);
        else
            writer.writeEscaped(formatter.elementToString(angleMode, element));
        writer.write(R"("})");
    }
    if (followed) writer.write(",");
    writer.endLine();
}

void writeLine(LineWriter& writer, const std::string_view& line)
{
    writer.write(line);
    writer.endLine();
}

}  // namespace

std::string jsonStringContent(const std::string& text)
{
    std::string content;
    content.reserve(text.size());
    std::array<char, 6> buffer{};
    for (const char c : text) {
        const std::string_view escaped = escapeOf(c, buffer);
        if (escaped.empty())
            content += c;
        else
            content += escaped;
    }
    return content;
}

std::string jsonFileNameFor(const std::tm& localTime)
{
    // Formed in place, then copied whole: a name that memory cannot hold
    // throws instead of coming out short.
    char name[96];
    const int length = std::snprintf(name, sizeof name, "tarvik_%04lld_%02d%02d_%02d%02d%02d.json",
                                     static_cast<long long>(localTime.tm_year) + 1900, localTime.tm_mon + 1,
                                     localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    return std::string(name, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof name) - 1)));
}

std::string makeJsonFileName()
{
    const std::optional<std::tm> now = localCalendarTime();
    return now ? jsonFileNameFor(*now) : "tarvik.json";
}

bool writeStateJson(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                    std::ostream& out)
{
    // The renderers switch settings for a moment while they draw; they work on a copy.
    engine::StringEngine formatter = settings;
    // What they make to render an entry needs no new chunk of the pool, which
    // memory that has run out could not give.
    const engine::element_pool::TemporaryBlocks temporaries;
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
    return !out;
}

int32_t writeStateJsonFile(const CalculatorState& state, const engine::StringEngine& settings, const int32_t& angleMode,
                           const std::string& fileName)
{
    const bool failed =
        writeFileWhole(fileName, [&](std::ostream& file) { return writeStateJson(state, settings, angleMode, file); });
    return failed ? 1 : 0;
}

int32_t ConsoleSession::writeJsonToNewFile()
{
    // Stored before writing, so that a failure report can name the file; a
    // name that could not be formed whole leaves the last one.
    lastJsonFileName = makeJsonFileName();
    return writeStateJsonFile(state(), formatter, currentAngleMode, lastJsonFileName);
}

int32_t ConsoleSession::writeJsonOrRefuse()
{
    try {
        return writeJsonToNewFile();
    } catch (const std::bad_alloc&) {
        // No file was written: the name or the document did not fit in memory.
        return 1;
    }
}

int32_t ConsoleSession::writeJsonFile()
{
    try {
        return writeJsonToNewFile();
    } catch (...) {
        markFatal();
        return 1;
    }
}

void ConsoleSession::printJson()
{
    try {
        if (!writeStateJson(state(), formatter, currentAngleMode, std::cerr)) return;
    } catch (...) {
        // Nothing is said about it: the error stream is where it would be said.
    }
    markFatal();
}
