#include "console/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

uint64_t occurrences(const std::string& text, const std::string& part)
{
    uint64_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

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

}  // namespace
