#include "console/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/message_line.h"
#include "console/platform.h"
#include "console/session_test_support.h"

namespace {

uint64_t occurrences(const std::string& text, const std::string& part)
{
    uint64_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

using tarvik_test::readFile;
using tarvik_test::RedirectedStreams;
using tarvik_test::ScratchDirectory;
using tarvik_test::SessionTest;
using tarvik_test::StreamCapture;
using Stack = std::vector<std::string>;

const std::string fatalMessage = "TARVIK terminated by fatal error\n";

// The program's runs on a session with the test keywords, in a directory of
// their own, with the screen left uncleared.
class Program : public SessionTest {
protected:
    void SetUp() override { addTestKeywords(); }

    int interactive(const std::string& input)
    {
        const StreamCapture capture(input);
        const int status = runInteractive(session, false);
        out = capture.out();
        err = capture.err();
        return status;
    }

    int batch(std::vector<std::string> arguments, const bool& clearsScreen = false)
    {
        const tarvik_test::Arguments vector(std::move(arguments));
        const StreamCapture capture;
        const int status = runBatch(session, vector.vector(), clearsScreen);
        out = capture.out();
        err = capture.err();
        return status;
    }

    bool errEndsWith(const std::string& end) const { return err.ends_with(end); }

    ScratchDirectory scratch;
    std::string out;
    std::string err;
};

TEST_F(Program, InteractiveRunEndsOnAnExitWord)
{
    EXPECT_EQ(interactive("1 2 +\nQUIT\nnever read\n"), 0);
    EXPECT_EQ(stack(), Stack{"Integer 3"});
    // A screen and a prompt before each line read, nothing after the exit word.
    EXPECT_EQ(occurrences(out, "\n> "), 2u);
    EXPECT_TRUE(out.ends_with("\n> "));
    EXPECT_EQ(err, "  HISTORY SIZE: 10\n DISPLAY WIDTH: 79\n DISPLAY LINES: 11\n");
}

TEST_F(Program, InteractiveRunReadsTheConfiguration)
{
    {
        std::ofstream config("config");
        config << "#TARVIK CONFIG\nhist,3\nwidt,100\nline,oops\n";
    }
    EXPECT_EQ(interactive("exit\n"), 0);
    EXPECT_EQ(err, "  HISTORY SIZE: 3\n DISPLAY WIDTH: 100\n DISPLAY LINES: 11\n");
}

TEST_F(Program, EndOfInputAtThePromptIsAFatalEnd)
{
    EXPECT_EQ(interactive("1\n2"), 1);
    EXPECT_EQ(stack(), (Stack{"Integer 1", "Integer 2"}));
    EXPECT_TRUE(errEndsWith(fatalMessage));
}

TEST_F(Program, InternalFailureInteractivelyIsAFatalEnd)
{
    EXPECT_EQ(interactive("t_fault\nexit\n"), 1);
    EXPECT_TRUE(errEndsWith(fatalMessage));
    EXPECT_NE(out.find("NULLPTR\nFrom: engine::GeneralProcessor::addBinary\n"), std::string::npos);
}

TEST_F(Program, BatchRunsEachArgumentAfterTheMarkerAsALine)
{
    EXPECT_EQ(batch({"tarvik", "-dj", "--", "1 2", "+", "exit", "\"a b\" 5"}), 0);
    EXPECT_EQ(out, "json\n");
    EXPECT_EQ(stack(), (Stack{"Integer 3", "EString a b", "Integer 5"}));
    // A newline, then the document.
    EXPECT_TRUE(err.starts_with("\n{\n  \"register\": [\n"));
    EXPECT_TRUE(errEndsWith("    {\"type\": \"Integer\", \"value\": \"5\"}\n  ]\n}\n"));
}

// Each argument is copied before it runs. One that memory cannot hold is
// refused and runs as no line at all: as an empty line it would repeat X.
TEST_F(Program, BatchArgumentThatMemoryCannotHoldRunsAsNoLine)
{
    // Longer than anything else the run takes at once.
    const std::string tooLong = "8" + std::string(std::size_t{1} << 16, ' ');
    const tarvik_test::Arguments arguments({"tarvik", "-dj", "--", "5 6", tooLong, "7"});
    const StreamCapture capture;
    {
        const tarvik_test::LargeAllocationsFail failing(tooLong.size() + 1);
        EXPECT_EQ(runBatch(session, arguments.vector(), false), 0);
    }
    const std::string document = capture.err();
    EXPECT_TRUE(
        document.ends_with("  \"stack\": [\n"
                           "    {\"type\": \"Integer\", \"value\": \"5\"},\n"
                           "    {\"type\": \"Integer\", \"value\": \"6\"},\n"
                           "    {\"type\": \"Integer\", \"value\": \"7\"}\n"
                           "  ]\n}\n"))
        << document;
}

// A line memory cannot read is refused on the screen; the lines after it run.
TEST_F(Program, ALineTooLargeToReadIsRefusedAndTheSessionGoesOn)
{
    // Larger than the memory set aside for drawing, which is taken back after each screen.
    const std::string tooLong(2 * MemoryPolicy::Reserve::totalBytes, '8');
    prepareMessageTexts();
    int status = -1;
    std::string screens;
    {
        const RedirectedStreams streams("1 2\n" + tooLong + "\n3\nq\n");
        {
            const tarvik_test::LargeAllocationsFail failing(MemoryPolicy::Reserve::totalBytes + 1);
            status = runInteractive(session, false);
        }
        screens = streams.out.taken();
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(screens.find("\n [!] OPERATIONAL ERROR\n Error: Too large to operate\n"), std::string::npos);
    EXPECT_EQ(stack(), (Stack{"Integer 1", "Integer 2", "Integer 3"}));
}

TEST_F(Program, BatchWithoutLinesIsAFatalEnd)
{
    const std::vector<std::vector<std::string>> runs = {
        {"tarvik", "-dj"},
        {"tarvik", "-dj", "--"},
        {"--tarvik", "-dj", "1"},  // the program name marks nothing
        {},
    };
    for (const auto& arguments : runs) {
        EXPECT_EQ(batch(arguments), 1);
        EXPECT_EQ(out, "json\n");
        EXPECT_EQ(err, fatalMessage);
    }
    // Any argument that begins with "--" marks the lines.
    EXPECT_EQ(batch({"tarvik", "-dj", "--lines", "7"}), 0);
    EXPECT_EQ(stack(), Stack{"Integer 7"});
}

TEST_F(Program, BatchStopsAtAnInternalFailure)
{
    EXPECT_EQ(batch({"tarvik", "-dj", "--", "1", "t_fault", "2"}), 1);
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(err, fatalMessage);
}

TEST_F(Program, BatchWritesTheFileAndNamesIt)
{
    EXPECT_EQ(batch({"tarvik", "-j", "--", "1"}, true), 0);
    const std::string name = session.jsonFileName();
    EXPECT_EQ(err, "\nJSON OUTPUT\nout: " + name + "\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(name));
}

TEST_F(Program, BatchFileThatCannotBeWrittenIsAFatalEnd)
{
    scratch.removeWhileInside();
    EXPECT_EQ(batch({"tarvik", "-j", "--", "1"}, true), 1);
    EXPECT_EQ(err, "\nJSON OUTPUT\n[!] OUTPUT FAILED\n" + fatalMessage);
}

// A register holding an element that has no text stops the document.
TEST_F(Program, BatchWhoseDocumentCannotBeWrittenIsAFatalEnd)
{
    session.state().registers()[0] = std::make_shared<engine::UInteger>(1);
    EXPECT_EQ(batch({"tarvik", "-dj", "--", "1"}), 1);
    EXPECT_TRUE(errEndsWith(fatalMessage));
}

TEST_F(Program, BatchWhoseFileCannotBeCompletedIsAFatalEnd)
{
    session.state().registers()[0] = std::make_shared<engine::UInteger>(1);
    EXPECT_EQ(batch({"tarvik", "-j", "--", "1"}, true), 1);
    EXPECT_TRUE(errEndsWith("[!] OUTPUT FAILED\n" + fatalMessage));
}

// --- memory running out anywhere in a run

// How one run with its n-th allocation failing ended.
struct InjectedRun {
    int status = -1;
    bool struck = false;
    std::string out;
    std::string err;
    std::vector<std::string> files;
};

InjectedRun runWithFailingAllocation(const std::vector<std::string>& arguments, const std::string& input,
                                     const uint64_t& n)
{
    const ScratchDirectory scratch(tarvik_test::memoryBackedDirectory());
    const tarvik_test::Arguments vector(arguments);
    InjectedRun run;
    {
        const RedirectedStreams streams(input);
        {
            const tarvik_test::NthAllocationFails failure(n);
            run.status = runProgram(vector.vector());
            run.struck = failure.struck();
        }
        run.out = streams.out.taken();
        run.err = streams.err.taken();
    }
    run.files = tarvik_test::filesHere();
    // A JSON file is whole: its document ends where a whole document ends.
    for (const std::string& name : run.files)
        if (tarvik_test::isJsonFileName(name) && !readFile(name).ends_with("\n  ]\n}\n")) run.files.push_back("cut");
    return run;
}

// Fails each allocation of the run in turn, until a run passes without one.
// Every run ends by its own exit (status 0) or its fatal end (its message,
// status 1), leaves no temporary file and names no file it did not write.
void expectEveryAllocationFailureHandled(const std::vector<std::string>& arguments, const std::string& input,
                                         const std::function<void(const InjectedRun&)>& checkCompleted)
{
    for (uint64_t n = 1;; ++n) {
        const InjectedRun run = runWithFailingAllocation(arguments, input, n);
        SCOPED_TRACE("allocation " + std::to_string(n));
        EXPECT_TRUE(run.status == 0 || (run.status == 1 && run.err.ends_with(fatalMessage))) << run.err;
        for (const std::string& name : run.files)
            EXPECT_TRUE(tarvik_test::isJsonFileName(name) || name == "config") << name;
        const auto named = run.err.find("out: ");
        if (named != std::string::npos) {
            const std::string name = run.err.substr(named + 5, run.err.find('\n', named) - named - 5);
            EXPECT_NE(std::find(run.files.begin(), run.files.end(), name), run.files.end()) << name;
        }
        if (!run.struck) {
            checkCompleted(run);
            return;
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ProgramWithoutMemory, EveryAllocationOfABatchRunFailingEndsInARefusalOrTheFatalEnd)
{
    expectEveryAllocationFailureHandled(
        {"tarvik", "-j", "--", "1 2 +", "\"a string longer than a short one\" 2.5", "json", "3 4 5 rot"}, "",
        [](const InjectedRun& run) {
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.err.find("out: tarvik_"), std::string::npos);
        });
}

TEST(ProgramWithoutMemory, EveryAllocationOfAnInteractiveRunFailingEndsInARefusalOrTheFatalEnd)
{
    const std::string lines =
        "1 2 +\n\"a string longer than a short one\" 3 dup\n\njson\nsin\nreg\nview\n\nver\n\n"
        "config\nsave\nhist 5\nreset\ny\ncalc\nreset\ny\n7 undo\nundo\nexit\n";
    expectEveryAllocationFailureHandled({"tarvik", "-d"}, lines, [](const InjectedRun& run) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.files.size(), 2u);  // the JSON file and "config"
    });
}

// The allocations of a start are failed in turn: a first screen that memory
// cannot hold, with no undo step to give up for it, gives way to the lines of
// the refusal, which name the calculator screen as what was refused, and the
// run goes on to its exit.
TEST(ProgramWithoutMemory, AScreenThatCannotBeDrawnIsRefusedAndTheRunGoesOn)
{
    uint64_t screensRefused = 0;
    for (uint64_t n = 1;; ++n) {
        const ScratchDirectory scratch(tarvik_test::memoryBackedDirectory());
        ConsoleSession session;
        prepareMessageTexts();
        int status = -1;
        bool struck = false;
        std::string out;
        {
            const RedirectedStreams streams("exit\n");
            {
                // Two in a row: the try made once room was made fails too.
                const tarvik_test::NthAllocationFails failure(n, 2);
                status = runInteractive(session, false);
                struck = failure.struck();
            }
            out = streams.out.taken();
        }
        if (!struck) break;
        EXPECT_EQ(status, 0) << n;
        // The refusal alone: no part of the screen that could not be formed comes before it.
        if (out.starts_with(" [!] Engineering Stack Calculator VORNIX\n Error: Too large to operate\n> "))
            ++screensRefused;
    }
    EXPECT_GT(screensRefused, 0u);
}

// A fault while a screen is drawn ends the run at once: no prompt follows, and
// no line after it is read or run.
TEST_F(Program, AFaultWhileDrawingEndsTheRunBeforeAnotherLineIsRead)
{
    session.state().stack().push_back(std::make_shared<engine::UInteger>(5));
    EXPECT_EQ(interactive("ab\njson\nexit\n"), 1);
    EXPECT_TRUE(errEndsWith(fatalMessage));
    EXPECT_EQ(out.find("> "), std::string::npos) << out;
    EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{});
}

// --- reading a line at the prompt

// What reading the input line by line gives, as text; "(end)" for the end.
std::vector<std::string> linesRead(const std::string& input)
{
    std::istringstream in(input);
    std::vector<std::string> lines;
    std::string line;
    while (readInputLine(in, line) == LineRead::Read) lines.push_back(line);
    lines.push_back("(end)");
    return lines;
}

TEST(LineReading, GivesEachLineWithoutItsLineFeedAcrossPiecesOfAnySize)
{
    const std::string piece(4095, 'x');
    const struct {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {"(end)"}},
        {"\n", {"", "(end)"}},
        {"1 2\n\n+", {"1 2", "", "+", "(end)"}},
        {"a\r\n", {"a\r", "(end)"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3), "(end)"}},
        // About the size of the pieces the line is read in.
        {piece + "\nz", {piece, "z", "(end)"}},
        {piece + "y\n\n", {piece + "y", "", "(end)"}},
        {piece + piece + "y", {piece + piece + "y", "(end)"}},
        {piece.substr(1) + "\n", {piece.substr(1), "(end)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(linesRead(c.input), c.lines) << c.input.size();
}

// Each allocation of reading a long line failing in turn: the line is refused
// and read to its end, so the next read gives the next line.
TEST(LineReading, ALineMemoryCannotHoldIsReadToItsEndAndDropped)
{
    const std::string longLine(20000, 'x');
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        std::istringstream in(longLine + "\nnext\n");
        std::string line;
        bool struck = false;
        LineRead first = LineRead::Ended;
        {
            const tarvik_test::NthAllocationFails failing(n);
            first = readInputLine(in, line);
            struck = failing.struck();
        }
        EXPECT_EQ(first, struck ? LineRead::TooLarge : LineRead::Read);
        EXPECT_EQ(line, struck ? "" : longLine);
        EXPECT_EQ(readInputLine(in, line), LineRead::Read);
        EXPECT_EQ(line, "next");
        EXPECT_EQ(readInputLine(in, line), LineRead::Ended);
        if (!struck) break;
    }
}

// Reading a line makes room as any work does: free memory first, then the
// oldest undo steps a batch at a time. One allocation failing costs no step;
// two in a row cost one; the line is read either way.
TEST(LineReading, ALineReadWhileMemoryRunsOutGivesUpOnlyTheStepsItNeeds)
{
    const std::string longLine = "\"" + std::string(10 * 1024, 's') + "\"";
    for (const uint64_t inARow : {1, 2}) {
        uint64_t failures = 0;
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << inARow << " failing from allocation " << n);
            ConsoleSession session;
            for (const char* line : {"1", "2", "3", "4", "5"}) session.processLine(line);
            std::istringstream in(longLine + "\nnext\n");
            std::string line;
            LineRead read = LineRead::Ended;
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failing(n, inARow);
                read = readInputLine(in, line, &session.memory());
                struck = failing.struck();
            }
            if (!struck) break;
            ++failures;
            EXPECT_EQ(read, LineRead::Read);
            EXPECT_EQ(line, longLine);
            EXPECT_EQ(session.history().storedSteps(), 6 - inARow);
        }
        EXPECT_GT(failures, 0u);
    }
}

}  // namespace

namespace {

// Batch -j makes room and tries again, as "json" and -dj do: one allocation
// failing anywhere on the way, the naming and the opening of the file
// included, still ends in the file written whole.
TEST(ProgramOutOfMemory, BatchJsonFileIsWrittenWhicheverSingleAllocationFails)
{
    const ScratchDirectory scratch;
    const tarvik_test::Arguments arguments({"tarvik", "-j", "--", "\"abc\" 3 mkumat", "1 2"});
    std::string expected;
    {
        ConsoleSession session;
        const StreamCapture capture;
        ASSERT_EQ(runBatch(session, arguments.vector(), true), 0);
        expected = readFile(session.jsonFileName());
    }
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        ConsoleSession session;
        const StreamCapture capture;
        int status = -1;
        bool struck = false;
        {
            const tarvik_test::NthAllocationFails failing(n);
            status = runBatch(session, arguments.vector(), true);
            struck = failing.struck();
        }
        if (!struck) break;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(capture.err().find("OUTPUT FAILED"), std::string::npos);
        EXPECT_EQ(readFile(session.jsonFileName()), expected);
    }
}

}  // namespace

namespace {

// Batch -j with no memory at all for its document: once the lines ran, every
// allocation fails, and the file is still written whole, under the name
// formed in the room the session took for it at start.
TEST(ProgramWithoutMemory, BatchJsonFileIsWrittenWithNoMemoryAtAll)
{
    const ScratchDirectory scratch;
    ConsoleSession session;
    for (const char* line : {"1 2", "\"text\" stra", "2.5 3 mkc"}) session.processLine(line);
    const std::string expected = tarvik_test::documentOf(session.state());
    session.memory().releaseForTheLastDocument();
    bool written = false;
    {
        const tarvik_test::NthAllocationFails failing(1, 1'000'000);
        written = session.writeJsonFile();
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(tarvik_test::isJsonFileName(session.jsonFileName())) << session.jsonFileName();
    EXPECT_EQ(readFile(session.jsonFileName()), expected);
}

}  // namespace
