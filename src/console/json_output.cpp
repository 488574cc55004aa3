// The JSON document of registers and stack, its file name, and the session's
// two batch writers.

#include "console/json_output.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <utility>

#include "console/console_session.h"
#include "console/platform.h"
#include "console/whole_file.h"
#include "engine/elements/element_pool.h"

namespace {

// The lines of the document gathered into few writes: a short document leaves
// in one, a long one in pieces of a bounded size. The bytes are those of a
// write per line, also when the document stops at a failure.
class LineWriter {
public:
    explicit LineWriter(std::ostream& out) : out(out)
    {
        try {
            pending.reserve(pieceBytes);
        } catch (const std::bad_alloc&) {
            // Without room to gather, each line goes out as it comes.
        }
    }
    // The lines gathered before a failure still go out, as each would have.
    ~LineWriter() { flush(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void writeLine(std::string line)
    {
        if (pending.capacity() - pending.size() <= line.size()) flush();
        if (pending.capacity() - pending.size() <= line.size()) {
            // One write with its newline, as a line too long to gather.
            line += '\n';
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            return;
        }
        pending += line;
        pending += '\n';
    }

    // What was gathered, then the start of a line that could not be finished.
    void writeUnfinished(const std::string& start)
    {
        flush();
        out.write(start.data(), static_cast<std::streamsize>(start.size()));
    }

    void flush()
    {
        if (pending.empty()) return;
        out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
    }

private:
    static constexpr std::size_t pieceBytes = std::size_t{64} * 1024;
    std::ostream& out;
    // Never grows past the room reserved at the start.
    std::string pending;
};

std::string entryLine(LineWriter& writer, engine::StringEngine& formatter, const int32_t& angleMode,
                      const engine::ElementPtr& element)
{
    if (!element) return R"(    {"type": null, "value": null})";
    std::string line = R"(    {"type": ")";
    try {
        line += jsonStringContent(longTypeName(element));
        line += R"(", "value": ")";
        line += jsonStringContent(formatter.elementToString(angleMode, element));
    } catch (...) {
        // The document keeps the line up to the text that failed, as when
        // written piece by piece.
        writer.writeUnfinished(line);
        throw;
    }
    line += R"("})";
    return line;
}

}  // namespace

std::string jsonStringContent(const std::string& text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string content;
    content.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': content += "\\\""; break;
            case '\\': content += "\\\\"; break;
            case '\b': content += "\\b"; break;
            case '\f': content += "\\f"; break;
            case '\n': content += "\\n"; break;
            case '\r': content += "\\r"; break;
            case '\t': content += "\\t"; break;
            default:
                if (byte < 0x20) {
                    content += "\\u00";
                    content += hexDigits[byte >> 4];
                    content += hexDigits[byte & 0x0F];
                } else {
                    content += c;
                }
        }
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
    writer.writeLine("{");
    writer.writeLine(R"(  "register": [)");
    const engine::ElementVector& registers = state.registers();
    for (std::size_t index = 0; index < registers.size(); ++index) {
        std::string line = entryLine(writer, formatter, angleMode, registers[index]);
        if (index + 1 < registers.size()) line += ',';
        writer.writeLine(std::move(line));
    }
    writer.writeLine("  ],");
    writer.writeLine(R"(  "stack": [)");
    // The list ends at the first entry that holds no element.
    const ElementStack& stack = state.stack();
    for (std::size_t index = 0; index < stack.size() && stack[index]; ++index) {
        std::string line = entryLine(writer, formatter, angleMode, stack[index]);
        if (index + 1 < stack.size() && stack[index + 1]) line += ',';
        writer.writeLine(std::move(line));
    }
    writer.writeLine("  ]");
    writer.writeLine("}");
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
