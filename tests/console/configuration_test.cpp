#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/session_test_support.h"
#include "support/allocation_failure.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::readFile;
using tarvik_test::SessionTest;
using tarvik_test::StreamCapture;

// Each test runs in a fresh directory of its own, so "config" is its own file.
class Configuration : public SessionTest {
protected:
    static void writeFile(const std::string& content)
    {
        std::ofstream file("config", std::ios::binary);
        file << content;
    }

    void expectSettings(const uint64_t& history, const int32_t& width, const uint64_t& lines) const
    {
        EXPECT_EQ(session.history().historySize(), history);
        EXPECT_EQ(session.displaySettings().width(), width);
        EXPECT_EQ(session.displaySettings().lines(), lines);
    }

    void enterConfigMode() { run("config"); }

    tarvik_test::ScratchDirectory scratch;
};

TEST_F(Configuration, LoadsTheThreeSettings)
{
    const struct {
        const char* content;
        uint64_t history;
        int32_t width;
        uint64_t lines;
    } cases[] = {
        // In any order; a setting given twice keeps its last value.
        {"#TARVIK CONFIG\n#DO NOT CHANGE\nline,20\nhist,5\nwidt,100\nhist,6\n", 6, 100, 20},
        // Line ends of CR LF read the same.
        {"#TARVIK CONFIG\r\n#DO NOT CHANGE\r\nhist,5\r\nwidt,100\r\nline,20\r\n", 5, 100, 20},
        // Values outside the bounds are clamped.
        {"widt,30\nline,0\nhist,0\n", 0, 60, 4},
        {"widt,2147483647\nline,18446744073709551615\nhist,18446744073709551615\n", UINT64_MAX, 1000, 1000},
    };
    for (const auto& c : cases) {
        ConsoleSession fresh;
        writeFile(c.content);
        EXPECT_EQ(fresh.loadConfig(), 0) << c.content;
        EXPECT_EQ(fresh.history().historySize(), c.history) << c.content;
        EXPECT_EQ(fresh.displaySettings().width(), c.width) << c.content;
        EXPECT_EQ(fresh.displaySettings().lines(), c.lines) << c.content;
    }
}

TEST_F(Configuration, ABadLineStopsTheReadingAndKeepsWhatCameBefore)
{
    const std::vector<std::string> badLines = {
        "",       "hist,-5", "hist,",    "HIST,5", "widt,99999999999", "line,18446744073709551616",
        "hist 5", "hist,5 ", "width,70", "x",
    };
    for (const std::string& bad : badLines) {
        ConsoleSession fresh;
        writeFile("hist,5\n" + bad + "\nwidt,100\n");
        EXPECT_EQ(fresh.loadConfig(), 1) << bad;
        EXPECT_EQ(fresh.history().historySize(), 5u) << bad;
        EXPECT_EQ(fresh.displaySettings().width(), 79) << bad;
    }
}

TEST_F(Configuration, AMissingFileIsNoFailure)
{
    EXPECT_EQ(session.loadConfig(), 0);
    expectSettings(10, 79, 11);
    enterConfigMode();
    run("load");
    expectCodes("CF_LOAD", "LOADED");
}

// The user "nobody" of most systems: no file of the test is its own.
constexpr uid_t unprivilegedId = 65534;

// Loads "config" into a fresh session in a child process that an alarm ends,
// so that a load that blocks fails the test instead of hanging it. Answers the
// load's answer, 2 when the fresh session's settings are not the defaults, 3
// when the child cannot leave root, or -1 when the child did not end by itself.
// With asAnyUser, a child of a test run as root (as CI runs) first becomes an
// unprivileged user, who meets the file's permissions as any user does and
// root does not.
int loadAnswerInAChild(const bool& asAnyUser)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        if (asAnyUser && geteuid() == 0 && (setgid(unprivilegedId) != 0 || setuid(unprivilegedId) != 0)) _exit(3);
        ConsoleSession fresh;
        const int32_t answer = fresh.loadConfig();
        const bool defaults = fresh.history().historySize() == 10 && fresh.displaySettings().width() == 79 &&
                              fresh.displaySettings().lines() == 11;
        _exit(defaults ? answer : 2);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A "config" that exists but cannot be read, or is no regular file, is a bad
// file, not a missing one: the load is refused with the settings as they
// were, and a save replaces it where its name can be replaced.
TEST_F(Configuration, AConfigThatCannotBeReadIsABadFile)
{
    const std::string longButLegal = "hist,5\n" + std::string(configFileBound, '#') + "\n";
    const struct {
        const char* what;
        std::function<void()> make;
        bool saveReplacesIt;
        // Root reads it all the same: it is loaded as another user.
        bool rootReadsIt;
    } cases[] = {
        {"without read permission",
         [] {
             writeFile("hist,5\n");
             ASSERT_EQ(chmod("config", 0200), 0);
         },
         true, true},
        {"a directory", [] { fs::create_directory("config"); }, false, false},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("config", 0600), 0); }, true, false},
        {"a link to a device", [] { fs::create_symlink("/dev/zero", "config"); }, true, false},
        {"longer than any config", [&] { writeFile(longButLegal); }, true, false},
    };
    enterConfigMode();
    run("hist 20 width 100 lines 30");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("config");
        c.make();
        const int answer = loadAnswerInAChild(c.rootReadsIt);
        EXPECT_EQ(answer, 1);
        if (answer < 0) continue;  // the load blocks or crashes: not again in this process

        // This process runs as the test does, which may be as root.
        if (!(c.rootReadsIt && geteuid() == 0)) {
            run("load");
            expectCodes("CF_LOAD", "LD_ERR");
            expectSettings(20, 100, 30);
        }

        run("save");
        expectCodes("CF_SAVE", c.saveReplacesIt ? "SAVED" : "SV_ERR");
        if (c.saveReplacesIt) {
            // The saved file keeps the permissions of the regular file it replaced.
            fs::permissions("config", fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(readFile("config"), "#TARVIK CONFIG\n#DO NOT CHANGE\nhist,20\nwidt,100\nline,30\n");
        }
        EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{"config"});
    }
}

// The bound a config may fill is no failure in itself.
TEST_F(Configuration, AConfigAsLongAsTheBoundLoads)
{
    const std::string lines = "hist,5\nwidt,100\n";
    writeFile(lines + std::string(configFileBound - lines.size() - 1, '#') + "\n");
    ASSERT_EQ(fs::file_size("config"), configFileBound);
    EXPECT_EQ(session.loadConfig(), 0);
    expectSettings(5, 100, 11);
}

TEST_F(Configuration, SaveThenLoadGivesTheSameSettings)
{
    enterConfigMode();
    run("hist 20 width 100 lines 30");
    run("save");
    expectCodes("CF_SAVE", "SAVED");
    EXPECT_EQ(readFile("config"), "#TARVIK CONFIG\n#DO NOT CHANGE\nhist,20\nwidt,100\nline,30\n");
    EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{"config"});

    run("reset");
    run("y");
    expectSettings(10, 79, 11);
    run("load");
    expectCodes("CF_LOAD", "LOADED");
    expectSettings(20, 100, 30);
}

TEST_F(Configuration, AFileThatCannotBeWrittenKeepsTheOldOne)
{
    writeFile("hist,5\n");
    enterConfigMode();
    {
        const tarvik_test::FileWritesFail writesFail;
        run("save");
    }
    expectCodes("CF_SAVE", "SV_ERR");
    EXPECT_EQ(readFile("config"), "hist,5\n");
    EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{"config"});

    fs::remove("config");
    fs::create_directory("config");
    run("save");
    expectCodes("CF_SAVE", "SV_ERR");
    EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{"config"});
}

// Memory running out at any step of a save: "Saving completed" only with the
// whole file in place, else a refusal with the earlier file as it was.
TEST_F(Configuration, ASaveThatRunsOutOfMemoryIsCompletedOnlyWithTheWholeFile)
{
    const std::string earlier = "hist,5\n";
    const std::string settings = "#TARVIK CONFIG\n#DO NOT CHANGE\nhist,20\nwidt,100\nline,30\n";
    enterConfigMode();
    run("hist 20 width 100 lines 30");
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        writeFile(earlier);
        bool struck = false;
        {
            const tarvik_test::NthAllocationFails failing(n);
            run("save");
            struck = failing.struck();
        }
        const std::string answer = session.state().errorCode();
        if (answer == "SAVED") {
            EXPECT_EQ(readFile("config"), settings);
        } else {
            EXPECT_TRUE(answer == "SV_ERR" || answer == "TOO_LRGE") << answer;
            EXPECT_EQ(readFile("config"), earlier);
        }
        EXPECT_EQ(tarvik_test::filesHere(), std::vector<std::string>{"config"});
        if (!struck) {
            EXPECT_EQ(answer, "SAVED");
            break;
        }
    }
}

TEST_F(Configuration, ABadFileOnLoadIsReported)
{
    writeFile("hist,5\n\nwidt,100\n");
    enterConfigMode();
    run("load");
    expectCodes("CF_LOAD", "LD_ERR");
    expectSettings(5, 79, 11);
}

TEST_F(Configuration, PrintsTheSettingsOnTheErrorStream)
{
    StreamCapture streams;
    session.printConfig();
    EXPECT_EQ(streams.err(), "  HISTORY SIZE: 10\n DISPLAY WIDTH: 79\n DISPLAY LINES: 11\n");
    EXPECT_EQ(streams.out(), "");
}

TEST_F(Configuration, SettingCommandsAskForANumberAndClampIt)
{
    struct Case {
        std::string line;
        std::string operationCode;
        std::string errorCode;
    };
    const std::vector<Case> cases = {
        {"width 59", "CF_WIDT", "S_MIN"},   {"WIDTH 1001", "CF_WIDT", "S_MAX"}, {"lines 3", "CF_LINE", "S_MIN"},
        {"lines 5000", "CF_LINE", "S_MAX"}, {"hist 0", "CF_HIST", "S_MIN"},     {"lines abc", "CF_LINE", "NOT_NUM"},
        {"hist 7", "CF_HIST", "S_NRM"},
    };
    enterConfigMode();
    for (const Case& c : cases) {
        run(c.line);
        expectCodes(c.operationCode, c.errorCode);
        EXPECT_EQ(prompt(), PendingState::None) << c.line;
    }
    expectSettings(7, 1000, 1000);
}

// A smaller history size gives up the oldest steps at once, not at the next
// line: their memory is free for the stack before anything else runs.
TEST_F(Configuration, ASmallerHistorySizeGivesUpTheOldestStepsAtOnce)
{
    for (const char* line : {"1", "2", "3", "4", "5"}) run(line);
    ASSERT_EQ(storedSteps(), 5u);
    enterConfigMode();
    run("hist 2");
    EXPECT_EQ(storedSteps(), 2u);
    run("calc");
    run("undo");
    run("undo");
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3"}));
    run("undo");
    expectCodes("HS_UNDO", "H_OLD");
    run("config");
    run("hist");
    run("0");
    EXPECT_EQ(storedSteps(), 0u);
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3"}));
}

TEST_F(Configuration, ASettingCommandAndItsNumberMayComeOnTwoLines)
{
    enterConfigMode();
    run("lines");
    expectCodes("CF_LINE", "WAIT_INT");
    EXPECT_EQ(prompt(), PendingState::DisplayLines);
    run("40");
    expectCodes("CF_LINE", "S_NRM");
    EXPECT_EQ(session.displaySettings().lines(), 40u);
}

TEST_F(Configuration, ANumberTooLargeKeepsTheQuestion)
{
    enterConfigMode();
    run("width 99999999999 70");
    expectCodes("ERROR", "ERR_IN");
    EXPECT_EQ(prompt(), PendingState::DisplayWidth);
    run("70");
    expectCodes("CF_WIDT", "S_NRM");
    EXPECT_EQ(session.displaySettings().width(), 70);
}

TEST_F(Configuration, ResetRestoresTheDefaultsOnlyWhenConfirmed)
{
    run("1");
    enterConfigMode();
    run("hist 3 width 90");
    run("rst");
    expectCodes("CF_REST", "CNFM");
    EXPECT_EQ(prompt(), PendingState::ResetConfirmation);
    run("n");
    expectCodes("CF_REST", "CNCL");
    expectSettings(3, 90, 11);
    run("reset");
    run("sure");
    expectCodes("CF_REST", "INV_IN");
    expectSettings(3, 90, 11);
    run("reset");
    run("YES hist 4");  // the answer ends the line
    expectCodes("CF_REST", "DONE");
    expectSettings(10, 79, 11);
    EXPECT_EQ(session.state().stack().size(), 1u);
}

TEST_F(Configuration, OneWordCommandsOnlyWorkAlone)
{
    enterConfigMode();
    run("save now");
    expectCodes("ERROR", "KW_ERR");
    EXPECT_FALSE(fs::exists("config"));
    run("  ");
    expectCodes("CF_NOP", "NO_ERROR");
}

}  // namespace
