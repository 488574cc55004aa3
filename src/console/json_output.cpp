// The JSON document of registers and stack, its file name, and the session's
// two batch writers.

#include "console/json_output.h"

#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>

#include "console/console_session.h"
#include "console/platform.h"
#include "console/whole_file.h"

namespace {

// One line of the document with its newline in one piece: an unbuffered
// error stream gets one write per line, not one per fragment.
void writeLine(std::ostream& out, std::string line)
{
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

std::string entryLine(std::ostream& out, engine::StringEngine& formatter, const int32_t& angleMode,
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
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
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
    std::ostringstream name;
    name << std::setfill('0') << "tarvik_" << std::setw(4) << int64_t{localTime.tm_year} + 1900 << '_' << std::setw(2)
         << localTime.tm_mon + 1 << std::setw(2) << localTime.tm_mday << '_' << std::setw(2) << localTime.tm_hour
         << std::setw(2) << localTime.tm_min << std::setw(2) << localTime.tm_sec << ".json";
    return name.str();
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
    writeLine(out, "{");
    writeLine(out, R"(  "register": [)");
    const engine::ElementVector& registers = state.registers();
    for (std::size_t index = 0; index < registers.size(); ++index) {
        std::string line = entryLine(out, formatter, angleMode, registers[index]);
        if (index + 1 < registers.size()) line += ',';
        writeLine(out, std::move(line));
    }
    writeLine(out, "  ],");
    writeLine(out, R"(  "stack": [)");
    // The list ends at the first entry that holds no element.
    const ElementStack& stack = state.stack();
    for (std::size_t index = 0; index < stack.size() && stack[index]; ++index) {
        std::string line = entryLine(out, formatter, angleMode, stack[index]);
        if (index + 1 < stack.size() && stack[index + 1]) line += ',';
        writeLine(out, std::move(line));
    }
    writeLine(out, "  ]");
    writeLine(out, "}");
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
    // Stored before writing, so that a failure report can name the file.
    lastJsonFileName = makeJsonFileName();
    return writeStateJsonFile(state(), formatter, currentAngleMode, lastJsonFileName);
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
