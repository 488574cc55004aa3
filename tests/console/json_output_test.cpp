#include "console/json_output.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/session_test_support.h"
#include "support/fixed_room.h"

namespace {

using namespace tarvik_test;

const std::string nullLine = R"(    {"type": null, "value": null})";

// The lines of a document whose registers are all empty, around the stack lines.
std::string documentWithStack(const std::string& stackLines)
{
    std::string text = "{\n  \"register\": [\n";
    for (int index = 0; index < 25; ++index) text += nullLine + ",\n";
    text += nullLine + "\n  ],\n  \"stack\": [\n" + stackLines + "  ]\n}\n";
    return text;
}

// The line of a stack entry with the given type and value texts, as they
// stand in the file.
std::string entryLine(const std::string& type, const std::string& value)
{
    return "    {\"type\": \"" + type + "\", \"value\": \"" + value + "\"}\n";
}

// The document of a calculator whose stack holds the one element.
std::string documentOfEntry(const engine::ElementPtr& element, const engine::StringEngine& settings = {},
                            const int32_t& angleMode = AngleMode::Radian)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {element};
    return documentOf(state, settings, angleMode);
}

// Bytes that form UTF-8 characters stand as they are; a byte that is part of
// none is written as the escape of its ISO 8859-1 code point.
TEST(JsonOutput, EscapesQuoteBackslashControlBytesAndBytesOfNoCharacter)
{
    const struct {
        std::string text;
        std::string content;
    } cases[] = {
        {"plain 1.5e+3", "plain 1.5e+3"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x01\x1b\x1f", "\\u0001\\u001b\\u001f"},
        {" \x7f", " \x7f"},
        {"\xc3\xa9\xff\x80", "\xc3\xa9\\u00ff\\u0080"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentOfEntry(string(c.text)), documentWithStack(entryLine("String", c.content))) << c.text;
}

TEST(JsonOutput, FileNameFromTheLocalTime)
{
    const struct {
        int year, month, day, hour, minute, second;
        std::string name;
    } cases[] = {
        {2024, 3, 7, 9, 15, 2, "tarvik_2024_0307_091502.json"},
        {1999, 12, 31, 23, 59, 59, "tarvik_1999_1231_235959.json"},
        {2000, 1, 1, 0, 0, 0, "tarvik_2000_0101_000000.json"},
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(jsonFileNameFor(local), c.name);
    }
    EXPECT_TRUE(isJsonFileName(makeJsonFileName()));

    // A name that memory cannot hold is no name, never a shorter one.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mday = 1;
    const tarvik_test::NthAllocationFails failure(1);
    EXPECT_THROW(static_cast<void>(jsonFileNameFor(local)), std::bad_alloc);
    EXPECT_TRUE(failure.struck());
}

TEST(JsonOutput, FreshCalculatorHasNullRegistersAndAnEmptyStack)
{
    const std::string document = documentOf(stateWithRegisters());
    EXPECT_EQ(document, documentWithStack(""));
    EXPECT_NE(document.find("  \"stack\": [\n  ]\n}\n"), std::string::npos);
}

TEST(JsonOutput, StackFromBottomToTopWithCommasBetween)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), floating(2.5)};
    EXPECT_EQ(documentOf(state), documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"},\n"
                                                   "    {\"type\": \"Floating\", \"value\": \"2.5\"}\n"));

    // The list ends at the first entry without an element.
    state.stack() = {integer(1), nullptr, integer(3)};
    EXPECT_EQ(documentOf(state), documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"}\n"));
}

TEST(JsonOutput, RegistersInOrderWithLongTypeNamesAndScreenTexts)
{
    CalculatorState state = stateWithRegisters();
    const engine::ElementPtr tuple = row({integer(1), integer(2)});
    state.registers()[0] = integer(5);
    state.registers()[1] = tuple;
    state.registers()[25] = string("tab\there \\ \"q\"");
    engine::StringEngine settings;
    settings.setTypeDisplay(TypeDisplay::Short);  // the type column setting does not matter

    std::istringstream lines(documentOf(state, settings));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "Integer", "value": "5"},)");
    std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "Tuple[Row]", "value": "[1, 2]"},)");
    for (int index = 2; index < 26; ++index) std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "String", "value": "tab\there \\ \"q\""})");
}

TEST(JsonOutput, ValuesFollowTheDisplaySettings)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {floating(2.5), binary8(255)};
    engine::StringEngine settings;
    settings.floatingDisplay().setMode(FloatingMode::Fix);
    settings.floatingDisplay().setFixedDigits(2);
    settings.setRadix(DisplayRadix::Udec);
    const std::string document = documentOf(state, settings);
    EXPECT_NE(document.find(R"({"type": "Floating", "value": "2.50"},)"), std::string::npos) << document;
    EXPECT_NE(document.find(R"({"type": "Byte", "value": "255)"), std::string::npos) << document;
}

TEST(JsonOutput, FailuresOfTheStreamAndOfTheElementTexts)
{
    CalculatorState state = stateWithRegisters();
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_TRUE(writeStateJson(state, {}, AngleMode::Radian, broken));

    state.stack() = {std::make_shared<engine::UInteger>(5)};  // no text for it
    std::ostringstream out;
    EXPECT_THROW(writeStateJson(state, {}, AngleMode::Radian, out), engine::TechnicalError);
}

TEST(JsonOutput, AFailingElementTextEndsTheDocumentInsideItsLine)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), std::make_shared<engine::UInteger>(5)};
    std::ostringstream out;
    EXPECT_THROW(writeStateJson(state, {}, AngleMode::Radian, out), engine::TechnicalError);
    const std::string expected = documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"},\n");
    const std::string lineStart = R"(    {"type": "!ERROR!", "value": ")";
    EXPECT_EQ(out.str(), expected.substr(0, expected.size() - 6) + lineStart);
}

// Records the text that stood written at each flush.
class FlushRecorder : public std::stringbuf {
public:
    std::vector<std::string> flushed;

protected:
    int sync() override
    {
        flushed.push_back(str());
        return 0;
    }
};

// A deep stack is a long document: flushed line by line, each of its lines
// would cost the file a write of its own.
TEST(JsonOutput, TheWholeDocumentIsFlushedOnceAtItsEnd)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), floating(2.5)};
    FlushRecorder recorder;
    std::ostream out(&recorder);
    EXPECT_FALSE(writeStateJson(state, {}, AngleMode::Radian, out));
    EXPECT_EQ(recorder.str(), documentOf(state));
    EXPECT_EQ(recorder.flushed, std::vector<std::string>{documentOf(state)});
}

// Records each piece of text handed to the stream in one write.
class WriteRecorder : public std::stringbuf {
public:
    std::vector<std::string> writes;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        writes.emplace_back(text, static_cast<std::size_t>(count));
        return std::stringbuf::xsputn(text, count);
    }
};

// The unbuffered error stream makes a system call of every write: a short
// document goes out in one, a long one in a few pieces of whole lines.
TEST(JsonOutput, DocumentLeavesInFewWritesOfWholeLines)
{
    struct Case {
        std::size_t entries;
        std::size_t mostWrites;
    };
    for (const Case c : {Case{2, 1}, Case{5000, 8}}) {
        SCOPED_TRACE(c.entries);
        CalculatorState state = stateWithRegisters();
        for (std::size_t i = 0; i < c.entries; ++i) state.stack().push_back(integer(static_cast<int64_t>(i)));
        WriteRecorder recorder;
        std::ostream out(&recorder);
        EXPECT_FALSE(writeStateJson(state, {}, AngleMode::Radian, out));
        EXPECT_EQ(recorder.str(), documentOf(state));
        EXPECT_LE(recorder.writes.size(), c.mostWrites);
        for (const std::string& piece : recorder.writes) EXPECT_EQ(piece.back(), '\n');
    }
}

// A string of megabytes, in a register and on the stack, is written from the
// element: no allocation as large as a fraction of it is made on the way.
TEST(JsonOutput, ALongStringIsWrittenWithoutACopyOfItsOwn)
{
    std::string text;
    std::string content;
    for (int i = 0; i < 300'000; ++i) {
        text += "0123\"\n\x01 89";
        content += R"(0123\"\n\u0001 89)";
    }
    CalculatorState state = stateWithRegisters();
    state.registers()[0] = string(text);
    state.stack() = {integer(1), string(text), error(text)};
    const std::string line = R"({"type": "String", "value": ")" + content + R"("})";
    const std::string expected = documentOf(state);
    std::string room(2 * expected.size(), '\0');
    FixedRoom sink(room);
    std::ostream out(&sink);
    {
        const tarvik_test::LargeAllocationsFail failing(256 * 1024);
        EXPECT_FALSE(writeStateJson(state, {}, AngleMode::Radian, out));
    }
    EXPECT_EQ(std::string_view(room.data(), sink.written()), expected);
    EXPECT_NE(expected.find("    " + line + ",\n"), std::string::npos);
}

TEST(JsonOutput, FileReplacesOneOfTheSameName)
{
    const ScratchDirectory scratch;
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(7)};
    {
        std::ofstream old("out.json");
        old << std::string(10000, 'x');
    }
    EXPECT_EQ(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"), 0);
    EXPECT_EQ(readFile("out.json"), documentOf(state));

    EXPECT_EQ(writeStateJsonFile(state, {}, AngleMode::Radian, "no-such-folder/out.json"), 1);
    std::filesystem::create_directory("folder.json");
    EXPECT_EQ(writeStateJsonFile(state, {}, AngleMode::Radian, "folder.json"), 1);
}

TEST(JsonOutput, ADocumentCutShortLeavesTheEarlierFileAsItWas)
{
    const ScratchDirectory scratch;
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(7)};
    ASSERT_EQ(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"), 0);
    const std::string earlier = readFile("out.json");

    state.stack() = {integer(8), std::make_shared<engine::UInteger>(5)};  // no text for the second
    EXPECT_THROW(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"), engine::TechnicalError);
    EXPECT_EQ(readFile("out.json"), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// The session's batch writers.
class SessionJson : public SessionTest {
protected:
    ScratchDirectory scratch;
};

TEST_F(SessionJson, WriteJsonFileNamesTheFileByTheTime)
{
    run("1 2");
    EXPECT_EQ(session.writeJsonFile(), 0);
    const std::string name = session.jsonFileName();
    EXPECT_TRUE(isJsonFileName(name)) << name;
    EXPECT_EQ(readFile(name), documentOf(session.state()));
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, WriteJsonFileFailures)
{
    ConsoleSession other;
    other.state().registers()[0] = std::make_shared<engine::UInteger>(5);  // no text for it
    EXPECT_EQ(other.writeJsonFile(), 1);
    EXPECT_EQ(other.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);

    scratch.removeWhileInside();
    EXPECT_EQ(session.writeJsonFile(), 1);
    EXPECT_FALSE(session.jsonFileName().empty());  // the name is kept for the report
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, PrintJsonWritesToTheErrorStream)
{
    run("1 2");
    {
        const StreamCapture capture;
        session.printJson();
        EXPECT_EQ(capture.err(), documentOf(session.state()));
        EXPECT_EQ(capture.out(), "");
    }
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, PrintJsonFailuresEndTheRun)
{
    {
        const StreamCapture capture;
        std::cerr.setstate(std::ios::badbit);
        session.printJson();
        std::cerr.clear();
    }
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);

    ConsoleSession other;
    other.state().stack() = {std::make_shared<engine::UInteger>(5)};
    {
        const StreamCapture capture;
        other.printJson();
    }
    EXPECT_EQ(other.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
}

}  // namespace

namespace {

// The "json" word with each of its allocations failing in turn: it writes its
// file whole and names it, or answers "OUT_ERR", writes nothing and names
// nothing; the stack stays as it was.
TEST_F(SessionJson, AJsonOutputThatMemoryCannotHoldIsRefused)
{
    run("1 2");
    for (uint64_t n = 1;; ++n) {
        for (const std::string& name : tarvik_test::filesHere()) std::filesystem::remove(name);
        session.setJsonFileName("");
        bool struck = false;
        {
            const tarvik_test::NthAllocationFails failure(n);
            run("json");
            struck = failure.struck();
        }
        SCOPED_TRACE("allocation " + std::to_string(n));
        EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2"}));
        const std::vector<std::string> files = tarvik_test::filesHere();
        if (session.state().errorCode() == "OUT_ERR") {
            EXPECT_TRUE(files.empty());
        } else {
            expectCodes("H_JSON", "NO_ERROR");
            ASSERT_EQ(files, std::vector<std::string>{session.jsonFileName()});
            EXPECT_TRUE(readFile(files.front()).ends_with("  ]\n}\n"));
        }
        if (!struck) break;
    }
}

}  // namespace
