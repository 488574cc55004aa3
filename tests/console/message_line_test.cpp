/*
 * Tests the two message lines drawn above the stack: the title line with a marker for the kind of
 * status, and the message line below it. `classifyMessage` sorts a status code into a kind, and
 * `elapsedTimeSuffix` formats a duration. The `ScreenTest` fixture either runs lines through the
 * session or sets operation, error and detail codes directly, then reads the lines that
 * `messageLines` or `configMessageLines` draw. The title marker and the second line's prefix both
 * come from the error code's kind. Codes that no table holds fall back to the raw code.
 */
#include "console/message_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/screen_test_support.h"

namespace {

using tarvik_test::ScreenTest;
using Lines = std::vector<std::string>;

// Matching is exact and case-sensitive. Lowercase "no_error", the empty string and "INT", which no
// status table holds, all come back Unknown.
TEST(MessageLine, StatusCodesAreSortedByTheTableThatHoldsThem)
{
    const struct {
        const char* code;
        int32_t kind;
    } cases[] = {
        {"NO_ERROR", MessageKind::Ready},        {"FEW_ARG", MessageKind::Error},
        {"KW_ERR", MessageKind::Error},          {"CNV_ERR", MessageKind::Error},
        {"ERR_CALC", MessageKind::Notice},       {"INT_OF", MessageKind::Notice},
        {"CNFM", MessageKind::Confirmation},     {"UNIT", MessageKind::Confirmation},
        {"WAIT_INT", MessageKind::Confirmation}, {"INT", MessageKind::Unknown},
        {"no_error", MessageKind::Unknown},      {"", MessageKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyMessage(c.code), c.kind) << c.code;
}

TEST(MessageLine, ElapsedTimeInSecondsFromOneSecondAndInMillisecondsFromATenth)
{
    const struct {
        double seconds;
        const char* suffix;
    } cases[] = {
        {2.5, " (2.5 sec)"},
        {1.0, " (1 sec)"},
        {123.456789, " (123.457 sec)"},
        {0.25, " (250 msec)"},
        {0.1, " (100 msec)"},
        {0.9999, " (999.9 msec)"},
        {0.05, ""},
        {0.0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(elapsedTimeSuffix(c.seconds), c.suffix) << c.seconds;
}

TEST_F(ScreenTest, AFreshConsoleWelcomes)
{
    EXPECT_EQ(messageLines(), (Lines{" Welcome to TARVIK!", " Ready to operate"}));
}

// The marker follows the kind of the error code: "[!]" error, "[i]" notice, "[C]" confirmation,
// "[?]" unknown, and none when ready. An unknown word gets a generic operational-error title
// instead of an operation name.
TEST_F(ScreenTest, OperationsShowTheirTitleWithTheMarkerOfTheirStatus)
{
    run("1 add");
    EXPECT_EQ(messageLines(), (Lines{" [!] ADD Y+X", " Error: Too few arguments"}));
    run("nosuchword");
    EXPECT_EQ(messageLines(), (Lines{" [!] OPERATIONAL ERROR", " Error: Unsupported operation or notation"}));
    run("2 +");
    EXPECT_EQ(messageLines(), (Lines{" ADD Y+X", " Ready to operate"}));

    // These codes are set directly rather than run, so combinations no line produces are drawn
    // too. An operation without a title, such as OP_NONE, falls back to "Operation code:" and the
    // code. An unknown error code shows as "Error code:" with the code.
    const struct {
        const char* operation;
        const char* error;
        Lines lines;
    } cases[] = {
        {"OP_ADD", "FLT_OF", {" [i] ADD Y+X", " Notice: Floating overflow"}},
        {"CF_SAVE", "SAVED", {" [C] Save config", " Confirm: Saving completed"}},
        {"OP_ADD", "ODD", {" [?] ADD Y+X", " Error code: ODD"}},
        {"OP_NONE", "NO_ERROR", {" Operation code: OP_NONE", " Ready to operate"}},
        {"OP_NONE", "FEW_ARG", {" [!] Operation code: OP_NONE", " Error: Too few arguments"}},
    };
    for (const auto& c : cases) {
        session.state().setOperationCode(c.operation);
        session.state().setErrorCode(c.error);
        EXPECT_EQ(messageLines(), c.lines) << c.operation << " " << c.error;
    }
}

TEST_F(ScreenTest, TheResetAsksForConfirmation)
{
    // The reset leaves a question pending. Answering "n" keeps the title and turns the question
    // into the cancellation text.
    run("reset");
    EXPECT_EQ(messageLines(), (Lines{" [C] RESET ALL", " Confirm: OK?  Y/N"}));
    run("n");
    EXPECT_EQ(messageLines(), (Lines{" [C] RESET ALL", " Confirm: Cancelled"}));
}

// Each literal class has its own PUSH title. A prefix adds its name and factor. A constant puts
// its description on the second line in place of the ready text.
TEST_F(ScreenTest, PushedLiteralsAreNamedByTheirClass)
{
    const struct {
        const char* line;
        Lines lines;
    } cases[] = {
        {"5", {" PUSH Integer", " Ready to operate"}},
        {"5k", {" PUSH Integer with Kilo: 1.0E+03", " Ready to operate"}},
        {"2.5Mi", {" PUSH Decimal with Mebi: 1024^2", " Ready to operate"}},
        {"1e3", {" PUSH Scientific", " Ready to operate"}},
        {"0xff", {" PUSH Hexadecimal", " Ready to operate"}},
        {"true", {" PUSH Boolean", " Ready to operate"}},
        {"\"abc\"", {" PUSH String", " Ready to operate"}},
        {"pi", {" PUSH Math/Scientific Constant", " PI"}},
        {"a4.s", {" PUSH Engineering Constant", " Short side of A4 in mm"}},
    };
    for (const auto& c : cases) {
        run(c.line);
        EXPECT_EQ(messageLines(), c.lines) << c.line;
    }
}

// The push title is built from the error code, which holds the class, and the detail, which holds
// the prefix or constant. An unknown class reads "Unknown" and an unknown prefix is dropped. An
// unknown constant shows as "code:" and its name, without the leading space.
TEST_F(ScreenTest, PushCodesWithoutATableEntryFallBack)
{
    const struct {
        const char* operation;
        const char* error;
        const char* detail;
        Lines lines;
    } cases[] = {
        {"PUSH_N", "ODD", "KILO", {" PUSH Unknown", " Ready to operate"}},
        {"PUSH_N", "DEC", "ODD", {" PUSH Decimal", " Ready to operate"}},
        {"PUSH_C", "NO_ERROR", "nosuch", {" PUSH Math/Scientific Constant", "code: nosuch"}},
        {"PUSH_E", "NO_ERROR", "nosuch", {" PUSH Engineering Constant", "code: nosuch"}},
    };
    for (const auto& c : cases) {
        session.state().setOperationCode(c.operation);
        session.state().setErrorCode(c.error);
        session.state().setDetail(c.detail);
        EXPECT_EQ(messageLines(), c.lines) << c.operation << " " << c.error << " " << c.detail;
    }
}

// The conversion asks for the units one at a time and fills the blanks as they arrive. Once both
// are given it is no longer a confirmation, so the marker goes. "rec" repeats the conversion and
// marks the title "(REDO)". An incompatible pair lists both units with INVALID.
TEST_F(ScreenTest, AUnitConversionShowsItsUnits)
{
    run("1 conv");
    EXPECT_EQ(messageLines(), (Lines{" [C] UNIT CONVERSION", " Confirm: From ______"}));
    run("m");
    EXPECT_EQ(messageLines(), (Lines{" [C] UNIT CONVERSION", " Confirm: From [m] to ______"}));
    run("km");
    EXPECT_EQ(messageLines(), (Lines{" UNIT CONVERSION", " From [m] to [km]"}));
    run("rec");
    EXPECT_EQ(messageLines(), (Lines{" UNIT CONVERSION (REDO)", " From [m] to [km]"}));

    run("conv ft kg");
    EXPECT_EQ(messageLines(), (Lines{" [!] UNIT CONVERSION", " Error: From [ft] to [kg] : INVALID"}));
    run("conv nounit");
    EXPECT_EQ(messageLines(), (Lines{" [!] UNIT CONVERSION", " Error: Invalid input"}));
    run("\"text\" rec");
    EXPECT_EQ(messageLines(), (Lines{" [!] UNIT CONVERSION (REDO)", " Error: Bad argument type"}));

    // Under the conversion title a notice code keeps its "[i]" marker, but its text gives way to
    // the raw code.
    session.state().setOperationCode("H_CONV");
    session.state().setErrorCode("FLT_OF");
    EXPECT_EQ(messageLines(), (Lines{" [i] UNIT CONVERSION", " Error code: FLT_OF"}));
}

// For every push operation TOO_LRGE reads as an error. The title drops the class name and is left
// as a bare "PUSH".
TEST_F(ScreenTest, ALiteralRefusedForWantOfMemoryIsShownAsAFailure)
{
    for (const char* push : {"PUSH_N", "PUSH_B", "PUSH_S", "PUSH_C", "PUSH_E"}) {
        session.state().writeCodes(push, "TOO_LRGE");
        EXPECT_EQ(messageLines()[1], " Error: Too large to operate") << push;
    }
    session.state().writeCodes("PUSH_N", "TOO_LRGE");
    EXPECT_EQ(messageLines()[0], " [!] PUSH");
}

// Memory running out for a word while the conversion asks for a unit: the
// refusal is shown, not the question.
TEST_F(ScreenTest, AWordRefusedWhileAConversionAsksShowsTheRefusal)
{
    // `n` picks which allocation of the word's line fails, together with the one after it. Each
    // round sets the question up again and runs the word. Rounds where the failure struck while
    // the status was not H_CONV are skipped. At least one round must land while the conversion
    // asks.
    const std::string longWord(64, 'm');
    for (const char* question : {"1 conv", "1 conv m"}) {
        bool refusedAtTheQuestion = false;
        for (uint64_t n = 1;; ++n) {
            // Clears a question left from the round before, so that running the question starts it
            // afresh.
            session.pendingInput().clearState();
            run(question);
            bool struck = false;
            {
                // Two in a row: the try made once room was made fails too.
                const tarvik_test::NthAllocationFails failing(n, 2);
                run(longWord);
                struck = failing.struck();
            }
            // Nothing struck means `n` is past the last allocation the line makes, so every
            // position has been tried.
            if (!struck) break;
            if (session.state().operationCode() != "H_CONV") continue;
            refusedAtTheQuestion = true;
            EXPECT_EQ(messageLines(), (Lines{" [!] UNIT CONVERSION", " Error: Too large to operate"})) << question;
        }
        EXPECT_TRUE(refusedAtTheQuestion) << question;
    }
}

// On success the second line names the file the session remembers. Any error, not only OUT_ERR,
// shows its text instead of a name.
TEST_F(ScreenTest, JsonOutputNamesItsFileOrItsFailure)
{
    tarvik_test::setJsonFileName(session, "tarvik_2024_01_02_030405.json");
    session.state().setOperationCode("H_JSON");
    session.state().setErrorCode("NO_ERROR");
    EXPECT_EQ(messageLines(), (Lines{" JSON output", " out: tarvik_2024_01_02_030405.json"}));
    session.state().setErrorCode("OUT_ERR");
    EXPECT_EQ(messageLines(), (Lines{" [!] JSON output", " Error: Failed to output file"}));
    // Any error names no file: none was written.
    session.state().setErrorCode("TOO_LRGE");
    EXPECT_EQ(messageLines(), (Lines{" [!] JSON output", " Error: Too large to operate"}));
}

// Drawn with `printMessageLine` directly so that the clock started and stopped here is the one
// used. 150 ms should print in milliseconds, but seconds are accepted too in case the sleep runs
// long. The second draw appends to the same stream, so its title is line index 2, and it must
// carry no time.
TEST_F(ScreenTest, TheElapsedTimeFollowsTheTitleButNeverAPush)
{
    session.state().setOperationCode("OP_ADD");
    session.pendingInput().startClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    session.pendingInput().stopClock();
    std::ostringstream drawn;
    printMessageLine(drawn, session.state(), session.pendingInput(), session.jsonFileName());
    const Lines lines = tarvik_test::linesOf(drawn.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with(" ADD Y+X (")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" msec)") || lines[0].ends_with(" sec)")) << lines[0];

    session.state().setOperationCode("PUSH_N");
    session.state().setErrorCode("INT");
    session.state().setDetail("ONE");
    printMessageLine(drawn, session.state(), session.pendingInput(), session.jsonFileName());
    EXPECT_EQ(tarvik_test::linesOf(drawn.str()).at(2), " PUSH Integer");
}

// The configuration screen has its own lines. It shows no elapsed time, and its reset asks
// "yes/no" instead of Y/N. Unknown codes still get markers and the raw-code fallback.
TEST_F(ScreenTest, TheConfigurationMessageLineHasNoTimeAndNoResetQuestion)
{
    run("config");
    EXPECT_EQ(configMessageLines(), (Lines{" TARVIK Config", " Type \"calc\" or \"vornix\" to quit config"}));

    const struct {
        const char* line;
        Lines lines;
    } cases[] = {
        {"hist", {" [C] Set history size", " Confirm: Input a positive integer"}},
        {"x", {" [!] Set history size", " Error: Not a positive number!"}},
        {"nosuchword", {" [!] OPERATIONAL ERROR", " Error: Unsupported operation or notation"}},
        {"reset", {" [C] Reset config", " Confirm: yes/no"}},
        {"maybe", {" [!] Reset config", " Error: Invalid input"}},
    };
    for (const auto& c : cases) {
        run(c.line);
        EXPECT_EQ(configMessageLines(), c.lines) << c.line;
    }
    session.state().setOperationCode("CF_ODD");
    session.state().setErrorCode("INT_OF");
    EXPECT_EQ(configMessageLines(), (Lines{" [i] Operation code: CF_ODD", " Notice: Integer overflow"}));
    session.state().setErrorCode("ODD");
    EXPECT_EQ(configMessageLines(), (Lines{" [?] Operation code: CF_ODD", " Error code: ODD"}));
}

}  // namespace
