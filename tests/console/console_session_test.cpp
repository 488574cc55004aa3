#include "console/console_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>

#include "console/message_line.h"
#include "console/platform.h"
#include "console/session_test_support.h"
#include "engine/calculator/keyword_table.h"
#include "engine/operators/operator_catalogue.h"
#include "support/allocation_failure.h"

namespace {

using tarvik_test::integer;
using tarvik_test::SessionTest;

TEST_F(SessionTest, StartsReadyWithOneSnapshotAndTheDefaults)
{
    expectCodes("INIT", "NO_ERROR");
    EXPECT_EQ(session.state().detail(), "_");
    EXPECT_TRUE(session.state().stack().empty());
    EXPECT_EQ(session.state().registers().size(), 26u);
    EXPECT_EQ(storedSteps(), 0u);
    EXPECT_EQ(session.history().historySize(), 10u);
    EXPECT_EQ(session.displaySettings().lines(), 11u);
    EXPECT_EQ(session.displaySettings().width(), 79);
    EXPECT_FALSE(session.displaySettings().registersShown());
    EXPECT_EQ(session.angleMode(), AngleMode::Radian);
    EXPECT_EQ(session.wordSize().get(), WordSize::Dword);
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(prompt(), PendingState::None);
    EXPECT_EQ(session.jsonFileName(), "");
    EXPECT_EQ(session.calculator().operatorMap().size(), engine::keywordTable.size());
}

TEST_F(SessionTest, ResetStateKeepsTheCalculatorButStartsTheHistoryAfresh)
{
    run("5 stra 6");
    session.displaySettings().setRegistersShown(true);
    session.setScreenMode(ScreenMode::Configuration);
    session.history().setLimit(3);
    session.setAngleMode(AngleMode::Degree);
    session.resetState();

    expectCodes("INIT", "NO_ERROR");
    EXPECT_EQ(stack(), std::vector<std::string>{"Integer 6"});
    EXPECT_EQ(describeRegister(0), "Integer 5");
    EXPECT_EQ(storedSteps(), 0u);
    EXPECT_EQ(session.history().historySize(), 10u);
    EXPECT_FALSE(session.displaySettings().registersShown());
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    EXPECT_EQ(session.angleMode(), AngleMode::Degree);
}

TEST_F(SessionTest, AngleWordsRunTheOperatorOfTheCurrentAngleMode)
{
    const auto& map = session.angleOperators();
    EXPECT_EQ(map.size(), 11u);
    for (const char* word : {"sin", "cos", "tan", "asin", "acos", "atan", "arg", "mke", "maga", "cang", "sang"}) {
        EXPECT_EQ(map.count(word), 1u) << word;
        EXPECT_FALSE(session.calculator().hasOperator(word)) << word;
    }

    session.setAngleMode(AngleMode::Degree);
    EXPECT_EQ(typeid(*session.angleOperatorFor("sin")), typeid(engine::SinDegreeOperator));
    EXPECT_EQ(typeid(*session.angleOperatorFor("cang")), typeid(engine::ComplementaryAngleDegree));
    session.setAngleMode(AngleMode::Radian);
    EXPECT_EQ(typeid(*session.angleOperatorFor("mke")), typeid(engine::MakeComplexPolRadianOperator));
    session.setAngleMode(AngleMode::Grad);
    EXPECT_EQ(typeid(*session.angleOperatorFor("maga")), typeid(engine::MagArgGradeOperator));
    EXPECT_EQ(typeid(*session.angleOperatorFor("sang")), typeid(engine::SupplementaryAngleGrade));
    EXPECT_EQ(session.angleOperatorFor("sind"), nullptr);

    // An angle mode outside degree to grad leaves the word to nobody.
    session.setAngleMode(3);
    EXPECT_EQ(session.angleOperatorFor("sin"), nullptr);
    run("sin");
    expectCodes("ERROR", "KW_ERR");
}

// The angle words' operators are made on the first angle word. Memory running
// out at any step of that refuses the word and loses none of them.
TEST(ConsoleSession, RunningOutOfMemoryOnTheFirstAngleWordLosesNoAngleWord)
{
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        ConsoleSession session;
        session.processLine("0");
        bool struck = false;
        {
            const tarvik_test::NthAllocationFails failing(n);
            session.processLine("cos");
            struck = failing.struck();
        }
        if (!struck) break;
        for (const char* word : {"sin", "cos", "tan", "asin", "acos", "atan", "arg", "mke", "maga", "cang", "sang"})
            EXPECT_NE(session.angleOperatorFor(word), nullptr) << word;
        EXPECT_EQ(session.angleOperators().size(), 11u);
    }
}

// A screen is drawn with the memory held back while lines run: a word refused
// for want of memory, with far less left than a screen needs, is still shown,
// and the session goes on to its exit.
TEST_F(SessionTest, ARefusalWithTooLittleMemoryLeftForAScreenIsDrawnAndTheSessionGoesOn)
{
    run("1 2 3 5 1000");
    // The widest screen takes some kilobytes to draw.
    session.displaySettings().setWidth(1000);
    prepareMessageTexts();
    std::string screen;
    {
        const tarvik_test::RedirectedStreams streams("");
        {
            // Room for the two lines, not for a screen.
            const tarvik_test::LittleMemoryLeft memory(512);
            run("ndupn");
            session.redraw();
            run("q");
        }
        screen = streams.out.taken();
    }
    EXPECT_NE(screen.find("\n [!] DUPLICATE LAST N-1 TIMES and PUSH N\n Error: Too large to operate\n"),
              std::string::npos)
        << screen;
    // Asked to exit and not fatal: the program ends with status 0.
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested);
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3", "Integer 5", "Integer 1000"}));
}

// While the memory set aside for drawing cannot be taken back after a screen,
// no word runs: each line is refused with the stack as it was, while an exit
// or a screen switch still works; the first line after memory came back takes
// it back and runs.
TEST_F(SessionTest, WhileTheDrawingMemoryIsNotBackOnlyExitAndScreenSwitchesRun)
{
    run("1 2");
    prepareMessageTexts();
    std::string screen;
    {
        const tarvik_test::RedirectedStreams streams("");
        {
            const tarvik_test::LargeAllocationsFail failing(MemoryReserve::defaultBytes);
            session.redraw();
            for (const char* line : {"3 4 +", "", "undo", "\"text\""}) {
                run(line);
                expectCodes("ERROR", "TOO_LRGE");
                EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2"})) << line;
            }
            session.redraw();
            run("config");
            run("hist 5");
            EXPECT_EQ(session.history().historySize(), 10u);
            run("calc");
            EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
            run("q");
        }
        screen = streams.out.taken();
    }
    EXPECT_NE(screen.find("\n [!] OPERATIONAL ERROR\n Error: Too large to operate\n"), std::string::npos) << screen;
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested);
    run("3 4 +");
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 7"}));
}

// Memory running out at each step of a line in turn: a line that cannot be
// copied or split is refused whole, a word that cannot be built is refused
// under its own title with the words before it done, and the next line runs.
TEST_F(SessionTest, EachAllocationOfALineFailingIsARefusalAndTheSessionGoesOn)
{
    const std::string text = "\"" + std::string(40, 'a') + "\"";
    for (const std::string& line : {text, "4 5 " + text}) {
        bool refusedWhole = false;
        bool textRefused = false;
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << line << ", allocation " << n);
            ConsoleSession fresh;
            fresh.processLine("1 2 +");
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failing(n);
                fresh.processLine(line);
                struck = failing.struck();
            }
            if (!struck) break;
            const std::vector<std::string> entries = tarvik_test::describedStack(fresh.state());
            const std::string operation = fresh.state().operationCode();
            if (fresh.state().errorCode() != "TOO_LRGE") {
                // No word needed what failed (the snapshot of the line): the line ran whole.
                EXPECT_EQ(entries.size(), line == text ? 2u : 4u);
            } else if (operation == "ERROR") {
                refusedWhole = true;
                EXPECT_EQ(entries, std::vector<std::string>{"Integer 3"});
            } else if (operation == "PUSH_S") {
                textRefused = true;
                EXPECT_EQ(entries.back(), line == text ? "Integer 3" : "Integer 5");
            }
            fresh.processLine("7");
            EXPECT_EQ(fresh.state().stack().size(), entries.size() + 1);
            EXPECT_EQ(fresh.status(), 0);
        }
        EXPECT_TRUE(refusedWhole) << line;
        EXPECT_TRUE(textRefused) << line;
    }
}

TEST_F(SessionTest, ExitWordAloneOnALineAsksForExitInAnyCase)
{
    for (const char* word : {"exit", "QUIT", "Q"}) {
        ConsoleSession fresh;
        fresh.processLine(word);
        EXPECT_EQ(fresh.status(), SessionStatus::ExitRequested) << word;
        EXPECT_TRUE(fresh.isExitRequested());
        EXPECT_FALSE(fresh.isFatal());
    }
    run("1 exit");
    EXPECT_EQ(session.status(), 0);
    expectCodes("ERROR", "KW_ERR");
    EXPECT_EQ(stack(), std::vector<std::string>{"Integer 1"});
}

TEST_F(SessionTest, ModeWordsSwitchScreensAndCancelTheQuestion)
{
    run("reset");
    run("CFG");
    EXPECT_EQ(session.screenMode(), ScreenMode::Configuration);
    EXPECT_EQ(prompt(), PendingState::None);
    expectCodes("CF_NOP", "NO_ERROR");

    run("view");  // no screen switch in configuration mode
    EXPECT_EQ(session.screenMode(), ScreenMode::Configuration);
    expectCodes("ERROR", "KW_ERR");

    run("ver");
    EXPECT_EQ(session.screenMode(), ScreenMode::VersionFromConfiguration);
    run("exit");  // any line closes the version screen
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(session.screenMode(), ScreenMode::Configuration);
    expectCodes("CF_NOP", "NO_ERROR");

    run("calc");
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    expectCodes("H_NOP", "NO_ERROR");
    run("Version");
    EXPECT_EQ(session.screenMode(), ScreenMode::VersionFromCalculator);
    run("");
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    run("V");
    EXPECT_EQ(session.screenMode(), ScreenMode::RegisterView);
    run("1 2 3");
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    expectCodes("H_NOP", "NO_ERROR");
    EXPECT_TRUE(session.state().stack().empty());
}

}  // namespace
