#include "console/console_session.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "console/message_line.h"
#include "console/platform.h"
#include "console/session_test_support.h"
#include "engine/calculator/keyword_table.h"
#include "engine/operators/operator_catalogue.h"
#include "support/allocation_failure.h"
#include "support/drained_pool.h"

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
    tarvik_test::setScreenMode(session, ScreenMode::Configuration);
    session.history().setLimit(3);
    tarvik_test::setAngleMode(session, AngleMode::Degree);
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

    tarvik_test::setAngleMode(session, AngleMode::Degree);
    EXPECT_EQ(typeid(*session.angleOperatorFor("sin")), typeid(engine::SinDegreeOperator));
    EXPECT_EQ(typeid(*session.angleOperatorFor("cang")), typeid(engine::ComplementaryAngleDegree));
    tarvik_test::setAngleMode(session, AngleMode::Radian);
    EXPECT_EQ(typeid(*session.angleOperatorFor("mke")), typeid(engine::MakeComplexPolRadianOperator));
    tarvik_test::setAngleMode(session, AngleMode::Grad);
    EXPECT_EQ(typeid(*session.angleOperatorFor("maga")), typeid(engine::MagArgGradeOperator));
    EXPECT_EQ(typeid(*session.angleOperatorFor("sang")), typeid(engine::SupplementaryAngleGrade));
    EXPECT_EQ(session.angleOperatorFor("sind"), nullptr);

    // An angle mode outside degree to grad leaves the word to nobody.
    tarvik_test::setAngleMode(session, 3);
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
    // Free chunks that earlier work left in the pool go back first: room made
    // for the word would find them, far more than the room left below.
    session.memory().giveBackFreeMemory();
    std::string screen;
    {
        tarvik_test::RedirectedStreams streams("");
        {
            // Room for the two lines, not for a screen.
            const tarvik_test::LittleMemoryLeft memory(512);
            run("ndupn");
            session.redraw(streams.screen);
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
// a line that may add to what memory holds is refused with the stack as it
// was, once the undo history has given up its steps to no avail; lines that
// add nothing still run: one-word commands, words that only remove entries,
// configuration lines, screen switches and the exit. The first line after
// memory came back takes it back and runs.
TEST_F(SessionTest, WhileTheDrawingMemoryIsNotBackOnlyLinesThatAddNothingRun)
{
    run("1 2 3");
    prepareMessageTexts();
    std::string screen;
    {
        tarvik_test::RedirectedStreams streams("");
        {
            tarvik_test::redrawLeavingTheDrawingMemoryOut(session, streams.screen);
            const tarvik_test::LargeAllocationsFail failing(MemoryPolicy::Reserve::pieceBytes);
            run("undo");
            expectCodes("HS_UNDO", "NO_ERROR");
            run("redo");
            EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3"}));
            for (const char* line : {"3 4 +", "", "\"text\"", "drop 5"}) {
                run(line);
                expectCodes("ERROR", "TOO_LRGE");
                EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3"})) << line;
            }
            EXPECT_EQ(storedSteps(), 0u);
            session.redraw(streams.screen);
            run("Drop");
            EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2"}));
            run("config");
            run("hist 5");
            EXPECT_EQ(session.history().historySize(), 5u);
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

// --- a session whose stack took all memory

// The memory set aside for drawing is not taken back after a screen, and
// while the work runs only a little more memory can be had: the state of a
// session whose stack took all memory.
void whileExhausted(ConsoleSession& session, const std::function<void()>& work)
{
    prepareMessageTexts();
    tarvik_test::FixedCapture drawn;
    std::ostream screen(&drawn);
    tarvik_test::redrawLeavingTheDrawingMemoryOut(session, screen);
    // Less than a piece of the drawing memory, enough for a screen.
    const tarvik_test::LittleMemoryLeft memory(MemoryPolicy::Reserve::pieceBytes * 3 / 4);
    work();
}

// Lines that fill memory with entries of one kind, so that removing them
// frees more than the memory set aside for drawing also where a pointer takes
// 4 bytes: elements freed wait in the pool, their entries' memory does not.
struct Filling {
    const char* kind;
    std::string line;
    int times;
};

std::vector<Filling> fillings()
{
    std::string numbers;
    std::string complexNumbers;
    for (int i = 0; i < 2000; ++i) numbers += std::to_string(i) + ".5 ";
    for (int i = 0; i < 10; ++i) complexNumbers += std::to_string(i) + " 2 mkc ";
    return {
        {"numbers", numbers, 30},
        {"strings", "\"" + std::string(1000, 's') + "\"", 500},
        {"complex numbers", complexNumbers, 6000},
        {"tuples", "1 2 3 4 5 6 7 8 9 10 10 mrtup", 5000},
        {"matrices", "10 mkumat 10 mkumat 10 mkumat", 200},
    };
}

// Memory freed by removing entries is memory new work can use: after "clear"
// on a session whose stack took all memory, "1 2 +" gives 3, whatever the
// entries were. The undo history that still held them gives them up first.
TEST(ConsoleSessionOutOfMemory, AfterClearOnePlusTwoGivesThreeWithEveryKindOfEntry)
{
    for (const Filling& filling : fillings()) {
        SCOPED_TRACE(filling.kind);
        ConsoleSession session;
        for (int i = 0; i < filling.times; ++i) session.processLine(filling.line);
        tarvik_test::RedirectedStreams streams("");
        whileExhausted(session, [&] {
            session.processLine("clear");
            EXPECT_EQ(session.state().operationCode(), "OP_SC");
            session.redraw(streams.screen);
            session.processLine("1 2 +");
            session.redraw(streams.screen);
        });
        EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
        EXPECT_EQ(tarvik_test::describedStack(session.state()), std::vector<std::string>{"Integer 3"});
        EXPECT_EQ(session.status(), 0);
    }
}

// A line taken after memory ran out and the entries were given up.
struct LineAfterFreeing {
    const char* what;
    std::vector<std::string> freeing;
    std::string line;
};

// Memory freed by "reset" and "clear" serves any later allocation, as in a
// fresh session: the element pool gives back the chunks its freed elements
// leave empty, and the undo history that still held them after "clear" gives
// them up for the copy of the line. The line leaves what it leaves in a fresh
// session.
TEST(ConsoleSessionOutOfMemory, AfterResetOrClearALineNeedingTheFreedMemoryIsTaken)
{
    const std::vector<LineAfterFreeing> cases = {
        {"a long string after reset", {"reset", "y"}, "\"" + std::string(40 * 1024, 't') + "\""},
        {"many entries after reset", {"reset", "y"}, "1 5000 ndupn"},
        {"a string after clear", {"clear"}, "\"" + std::string(10 * 1024, 'k') + "\""},
    };
    for (const Filling& filling : fillings()) {
        for (const LineAfterFreeing& c : cases) {
            SCOPED_TRACE(testing::Message() << filling.kind << ", " << c.what);
            ConsoleSession fresh;
            fresh.processLine(c.line);
            ConsoleSession session;
            for (int i = 0; i < filling.times; ++i) session.processLine(filling.line);
            tarvik_test::RedirectedStreams streams("");
            whileExhausted(session, [&] {
                for (const std::string& line : c.freeing) {
                    session.processLine(line);
                    session.redraw(streams.screen);
                }
                session.processLine(c.line);
                session.redraw(streams.screen);
            });
            EXPECT_EQ(session.state().operationCode(), fresh.state().operationCode());
            EXPECT_EQ(session.state().errorCode(), fresh.state().errorCode());
            EXPECT_TRUE(tarvik_test::describedStack(session.state()) == tarvik_test::describedStack(fresh.state()));
            EXPECT_EQ(session.status(), 0);
        }
    }
}

// Reset gives back what a small stack took from the element pool: its
// elements free too few blocks to make the pool give back chunks on its own.
TEST_F(SessionTest, ResetAfterASmallMatrixGivesBackThePoolsChunks)
{
    run("1");
    const std::size_t heldBefore = tarvik_test::chunkBytesHeld();
    run("127 mkumat");
    ASSERT_GT(tarvik_test::chunkBytesHeld(), heldBefore);
    run("reset");
    run("y");
    EXPECT_LE(tarvik_test::chunkBytesHeld(), heldBefore);
}

// The rows of the stack on the last calculator screen drawn (a drawing that
// failed half-way stays above it), from the rule under the status line.
std::string stackRows(const std::string& screen)
{
    const std::size_t from = screen.find("=====", screen.rfind(" tarvik\n"));
    if (from == std::string::npos) return "(no stack rows)";
    return screen.substr(from, screen.find("\n-----", from) - from);
}

// One failed allocation anywhere in a line after it was read, or in the
// screen after it, is made good: room is made and the step tried once more,
// so the line runs whole and the screen is drawn as it would be.
TEST(ConsoleSessionOutOfMemory, OneFailedAllocationIsMadeGoodByTryingOnceMore)
{
    const std::string line = "\"text\" 4 5 + 2.5 3 mkc 2 dupn 3 mkumat stra";
    ConsoleSession expected;
    expected.processLine("1 2 +");
    expected.processLine(line);
    prepareMessageTexts();
    std::string expectedScreen;
    {
        tarvik_test::RedirectedStreams streams("");
        expected.redraw(streams.screen);
        expectedScreen = streams.out.taken();
    }
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        ConsoleSession session;
        session.processLine("1 2 +");
        bool struck = false;
        std::string screen;
        {
            tarvik_test::RedirectedStreams streams("");
            {
                const tarvik_test::NthAllocationFails failing(n);
                session.processLine(line);
                session.redraw(streams.screen);
                struck = failing.struck();
            }
            screen = streams.out.taken();
        }
        if (!struck) break;
        EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
        EXPECT_EQ(tarvik_test::describedStack(session.state()), tarvik_test::describedStack(expected.state()));
        EXPECT_EQ(tarvik_test::describe(session.state().registers()[0]),
                  tarvik_test::describe(expected.state().registers()[0]));
        // The stack rows; the status line counts the undo steps, which a failure may have taken.
        EXPECT_EQ(stackRows(screen), stackRows(expectedScreen)) << screen;
    }
}

// What a line that always runs leaves: its codes, and the depth of the stack.
struct AlwaysRuns {
    const char* line;
    const char* operationCode;
    const char* errorCode;
    std::size_t depth;
    int32_t screen = ScreenMode::Calculator;
};

// Whatever memory the stack has taken, these run and never end the session:
// the JSON output, every word that only removes entries, the reset question
// with its answer, every screen switch and screen, and the exit.
TEST_F(SessionTest, WhatAlwaysRunsRunsOnASessionWhoseStackTookAllMemory)
{
    const std::vector<std::string> filling = {"10 mkumat 11 mkumat 12 mkumat", "5 stra 6 7 8 9 10 11 12 2"};
    run(filling);
    const AlwaysRuns lines[] = {
        {"dropn", "OP_DRPN", "NO_ERROR", 8},
        {"drop", "OP_DROP", "NO_ERROR", 7},
        {"drop2", "OP_DRP2", "NO_ERROR", 5},
        {"drop3", "OP_DRP3", "NO_ERROR", 2},
        {"nip", "OP_NIP", "NO_ERROR", 1},
        {"regclear", "OP_RC", "NO_ERROR", 1},
        {"ver", "OP_RC", "NO_ERROR", 1, ScreenMode::VersionFromCalculator},
        {"", "H_NOP", "NO_ERROR", 1},
        {"view", "H_NOP", "NO_ERROR", 1, ScreenMode::RegisterView},
        {"calc", "H_NOP", "NO_ERROR", 1},
        {"config", "CF_NOP", "NO_ERROR", 1, ScreenMode::Configuration},
        {"ver", "CF_NOP", "NO_ERROR", 1, ScreenMode::VersionFromConfiguration},
        {"", "CF_NOP", "NO_ERROR", 1, ScreenMode::Configuration},
        {"calc", "H_NOP", "NO_ERROR", 1},
        {"next", "SP_NXT", "S_FNL", 1},
        {"prev", "SP_PRV", "S_FST", 1},
        {"reset", "H_REST", "CNFM", 1},
        {"n", "H_REST", "CNCL", 1},
        {"reset", "H_REST", "CNFM", 1},
        {"y", "H_REST", "DONE", 0},
        {"clear", "OP_SC", "S_EMPTY", 0},
        {"ac", "OP_AC", "SR_EMPTY", 0},
    };
    const tarvik_test::ScratchDirectory scratch;
    // What each line left, gathered in room taken before: the checks run after.
    std::vector<AlwaysRuns> seen(std::size(lines));
    std::vector<std::string> codes(2 * std::size(lines), std::string(16, ' '));
    std::vector<int32_t> statuses(std::size(lines));
    std::string screens;
    std::string jsonStatus(16, ' ');
    {
        tarvik_test::RedirectedStreams streams("");
        whileExhausted(session, [&] {
            run("json");
            jsonStatus = session.state().errorCode();
            session.redraw(streams.screen);
            for (std::size_t i = 0; i < std::size(lines); ++i) {
                run(lines[i].line);
                codes[2 * i] = session.state().operationCode();
                codes[2 * i + 1] = session.state().errorCode();
                seen[i].depth = session.state().stack().size();
                seen[i].screen = session.screenMode();
                session.redraw(streams.screen);
                statuses[i] = session.status();
            }
            run("q");
        });
        screens = streams.out.taken();
    }
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i << ": " << lines[i].line);
        EXPECT_EQ(codes[2 * i], lines[i].operationCode);
        EXPECT_EQ(codes[2 * i + 1], lines[i].errorCode);
        EXPECT_EQ(seen[i].depth, lines[i].depth);
        EXPECT_EQ(seen[i].screen, lines[i].screen);
        EXPECT_EQ(statuses[i], 0);
    }
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested);
    // The document of the stack as it stood, written whole, or no file at all.
    const std::vector<std::string> files = tarvik_test::filesHere();
    if (jsonStatus == "OUT_ERR") {
        EXPECT_EQ(files, std::vector<std::string>{});
    } else {
        EXPECT_EQ(jsonStatus, "NO_ERROR");
        const std::string document = tarvik_test::readFile(session.jsonFileName());
        run(filling);
        EXPECT_EQ(document, tarvik_test::documentOf(session.state()));
    }
    for (const char* part :
         {"\n VERSION DISPLAY\n", "\n STACK VIEW \n", "\n CONFIGURATION MODE\n", " Confirm: OK?  Y/N\n"})
        EXPECT_NE(screens.find(part), std::string::npos) << part;
    EXPECT_EQ(screens.find("Too large"), std::string::npos) << screens;
}

// Rendering complex numbers in Euler form makes elements. Neither a screen nor
// the JSON document keeps pool memory for them: a chunk the pool took while
// the memory set aside for drawing was lent would keep part of it for good.
TEST_F(SessionTest, ScreensAndTheDocumentLeaveNothingInThePool)
{
    run("1 2 mkc stra 3 4 mkc -5 6 mkc 7 -8 mkc");
    run("euler");
    run("reg");
    std::ostringstream screen;
    const std::vector<std::pair<const char*, std::function<void()>>> renderings = {
        {"calculator screen", [&] { session.redraw(screen); }},
        {"register view",
         [&] {
             run("view");
             session.redraw(screen);
             run("");
         }},
        {"JSON document", [&] { static_cast<void>(tarvik_test::documentOf(session.state(), session.stringEngine())); }},
    };
    for (const auto& [what, render] : renderings) {
        SCOPED_TRACE(what);
        tarvik_test::StreamCapture streams;
        tarvik_test::DrainedPool drained;
        render();
        EXPECT_TRUE(drained.stillDrained());
    }
}

// Every screen, with matrices and a tuple of complex numbers in Euler form on
// the stack and in a register, leaves the pool as it found it: no chunk taken
// (however many elements the drawing holds at once), and no freed block left
// for the next element.
TEST_F(SessionTest, EveryScreenLeavesThePoolAsItFoundIt)
{
    run("8 mkumat 1 2 mkc * stra 1 2 mkc 3 4 mkc -5 6 mkc 3 mrtup 12 mkumat -3 4 mkc *");
    run("euler");
    run("reg");
    const std::vector<std::pair<const char*, std::vector<std::string>>> openings = {
        {"calculator screen", {}},
        {"register view", {"view"}},
        {"version screen", {"ver"}},
        {"configuration screen", {"config"}},
        {"version screen of the configuration", {"config", "ver"}},
    };
    for (const auto& [screen, lines] : openings) {
        SCOPED_TRACE(screen);
        run(lines);
        tarvik_test::StreamCapture streams;
        tarvik_test::DrainedPool drained;
        const std::size_t chunkBytes = tarvik_test::chunkBytesHeld();
        session.redraw(streams.screen);
        EXPECT_EQ(tarvik_test::chunkBytesHeld(), chunkBytes);
        EXPECT_TRUE(drained.stillDrained());
        run("calc");
    }
}

// A calculator screen that memory cannot hold is drawn once the undo history
// gave up its steps: memory for the screen comes before memory for undo.
TEST_F(SessionTest, ACalculatorScreenMemoryCannotHoldIsDrawnOnceTheHistoryGaveUpItsSteps)
{
    run("250 mkumat");
    run("clear");
    prepareMessageTexts();
    std::string screens;
    {
        tarvik_test::RedirectedStreams streams("");
        tarvik_test::redrawLeavingTheDrawingMemoryOut(session, streams.screen);
        {
            const tarvik_test::LittleMemoryLeft memory(64);
            session.redraw(streams.screen);
        }
        screens = streams.out.taken();
    }
    EXPECT_TRUE(screens.ends_with("\n STACK CLEAR\n Ready to operate\n" + std::string(79, '-') + "\n")) << screens;
    EXPECT_EQ(storedSteps(), 0u);
    EXPECT_EQ(session.status(), 0);
}

// The file's name goes into room the session took at start: a name with
// memory of its own, taken while memory is full, would stay high in the heap.
TEST_F(SessionTest, TheJsonFileNameIsKeptInTheRoomTakenAtStart)
{
    const char* const room = session.jsonFileName().data();
    const tarvik_test::ScratchDirectory scratch;
    run("1");
    run("json");
    expectCodes("H_JSON", "NO_ERROR");
    EXPECT_TRUE(session.jsonFileName().ends_with(".json")) << session.jsonFileName();
    EXPECT_EQ(session.jsonFileName().data(), room);
}

// Once the stack took all memory, the JSON output still has the memory set
// aside for drawing: the stack is saved whole.
TEST_F(SessionTest, AfterMemoryRanOutTheStackIsSavedWhole)
{
    run("10 mkumat 11 mkumat \"text\" 1 2 mkc 2.5");
    const tarvik_test::ScratchDirectory scratch;
    {
        const tarvik_test::LittleMemoryLeft memory(64);
        run("json");
    }
    expectCodes("H_JSON", "NO_ERROR");
    EXPECT_EQ(tarvik_test::readFile(session.jsonFileName()), tarvik_test::documentOf(session.state()));
}

// A word refused for want of memory is tried once more after the undo
// history gave up its steps: memory for the stack comes before memory for undo.
TEST_F(SessionTest, ARefusedWordIsTriedAgainOnceTheHistoryGaveUpItsSteps)
{
    // Rows that only the history holds after "clear".
    run("300 mkumat");
    run("clear");
    run("1");
    ASSERT_EQ(storedSteps(), 3u);
    {
        // Room for a few rows of the next matrix, not for all of them.
        const tarvik_test::LittleMemoryLeft memory(64 * 1024);
        run("2 100 mkumat");
    }
    expectCodes("OP_UMAT", "NO_ERROR");
    ASSERT_EQ(session.state().stack().size(), 3u);
    EXPECT_EQ(session.state().stack().back()->type(), engine::ElementType::Matrix);
    // The steps given up, then this line's.
    EXPECT_EQ(storedSteps(), 1u);
    run("undo");
    EXPECT_EQ(stack(), std::vector<std::string>{"Integer 1"});

    // A word that memory cannot hold even then is refused, and the earlier
    // words of its line stay done.
    run("clear");
    {
        const tarvik_test::LittleMemoryLeft memory(64 * 1024);
        run("3 150 mkumat");
    }
    expectCodes("OP_UMAT", "TOO_LRGE");
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 3", "Integer 150"}));
}

// Memory running out at each step of a line in turn: the words are read in
// place, so no line is refused whole for want of a copy; a word that cannot be
// built is refused under its own title with the words before it done, and the
// next line runs.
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
            // No undo step to give up: a word memory cannot hold stays refused.
            fresh.history().setLimit(0);
            bool struck = false;
            {
                // Two in a row: the try made once room was made fails too.
                const tarvik_test::NthAllocationFails failing(n, 2);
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
        EXPECT_FALSE(refusedWhole) << line;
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

namespace {

// One failed allocation anywhere on the roads that the memory policy retries
// is made good: the line runs as it would have.
TEST(ConsoleSessionOutOfMemory, EveryRoadMakesOneFailedAllocationGood)
{
    struct Case {
        const char* line;
        std::vector<std::string> stack;
    };
    const std::vector<Case> cases = {
        {"", {"Integer 1", "Integer 2", "Integer 2"}},
        {"dup", {"Integer 1", "Integer 2", "Integer 2"}},
        {"undo", {"Integer 1"}},
        {"\"3 +\" run", {"Integer 1", "Integer 5"}},
        {"hex", {"Integer 1", "Integer 2"}},
    };
    for (const Case& c : cases) {
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "\"" << c.line << "\", allocation " << n);
            ConsoleSession session;
            session.processLine("1");
            session.processLine("2");
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failing(n);
                session.processLine(c.line);
                struck = failing.struck();
            }
            if (!struck) break;
            EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
            EXPECT_EQ(tarvik_test::describedStack(session.state()), c.stack);
        }
    }
}

// The unit conversion retries too: its answer, once memory ran out on the
// way, is still taken as the answer.
TEST(ConsoleSessionOutOfMemory, TheConversionMakesOneFailedAllocationGood)
{
    ConsoleSession expected;
    expected.processLine("12 conv in ft");
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        ConsoleSession session;
        bool struck = false;
        {
            const tarvik_test::NthAllocationFails failing(n);
            session.processLine("12 conv in ft");
            struck = failing.struck();
        }
        if (!struck) break;
        EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
        EXPECT_EQ(tarvik_test::describedStack(session.state()), tarvik_test::describedStack(expected.state()));
    }
}

// A word that memory cannot hold even once room was made costs no undo step
// that held nothing of its own: the steps share every entry with the stack.
// So also on a deep stack, where a list of the stack's entries would take
// more than memory has left: what the steps hold alone is known from them.
TEST_F(SessionTest, AWordRefusedForWantOfMemoryKeepsStepsThatWereNotNeeded)
{
    const struct {
        std::vector<std::string> lines;
        std::size_t depthTwoStepsBack;
        std::vector<std::string> topTwoStepsBack;
    } cases[] = {
        {{"1", "2", "3", "4", "1 0 /"}, 4, {"Integer 1", "Integer 2", "Integer 3", "Integer 4"}},
        {{"1 200000 ndupn", "2", "3", "swap", "4"}, 200003, {"Integer 1", "Integer 200000", "Integer 3", "Integer 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        run("clear");
        session.resetState();
        run(c.lines);
        const uint64_t steps = storedSteps();
        ASSERT_EQ(steps, 5u);
        {
            const tarvik_test::LargeAllocationsFail failing(std::size_t{1} << 20);
            run("1 16000000 ndupn");
        }
        expectCodes("OP_NDPN", "TOO_LRGE");
        // The steps kept, and the step of this line, whose first words ran.
        EXPECT_EQ(storedSteps(), steps + 1);
        run("undo");
        run("undo");
        const std::vector<std::string> entries = stack();
        ASSERT_EQ(entries.size(), c.depthTwoStepsBack);
        EXPECT_EQ(std::vector<std::string>(entries.end() - 4, entries.end()), c.topTwoStepsBack);
    }
}

// The snapshot of a line makes room as any work does: one allocation failing
// anywhere in "5 strA" costs no step, two in a row at most one, and undo then
// takes the line back. A word that two failures refuse stops the line unrecorded.
TEST(ConsoleSessionOutOfMemory, ALineRecordedWhileMemoryRanOutCanBeUndone)
{
    const struct {
        std::vector<std::string> before;
        uint64_t inARow;
        uint64_t fewestSteps;
    } cases[] = {{{}, 1, 1}, {{"1", "2"}, 1, 3}, {{"1", "2"}, 2, 2}};
    for (const auto& c : cases) {
        uint64_t recorded = 0;
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message()
                         << c.before.size() << " lines before, " << c.inARow << " failing from " << n);
            ConsoleSession session;
            for (const std::string& line : c.before) session.processLine(line);
            const std::vector<std::string> stackBefore = tarvik_test::describedStack(session.state());
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failing(n, c.inARow);
                session.processLine("5 strA");
                struck = failing.struck();
            }
            if (!struck) break;
            if (session.state().errorCode() == "TOO_LRGE") continue;
            ++recorded;
            EXPECT_GE(session.history().storedSteps(), c.fewestSteps);
            EXPECT_LE(session.history().storedSteps(), c.before.size() + 1);
            session.processLine("undo");
            EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
            EXPECT_EQ(tarvik_test::describedStack(session.state()), stackBefore);
            EXPECT_EQ(std::as_const(session.state()).registers()[0], nullptr);
        }
        EXPECT_GT(recorded, 0u);
    }
}

// Words that only remove entries take no memory on a stack frozen by the
// snapshot of the line before.
TEST_F(SessionTest, WordsThatOnlyRemoveEntriesRunOnARecordedStackWithNoMemory)
{
    run("1 2 3 4 5 6 7 8");
    {
        const tarvik_test::NthAllocationFails failing(1, 1'000'000);
        run("drop drop nip");
    }
    expectCodes("OP_NIP", "NO_ERROR");
    EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2", "Integer 3", "Integer 4", "Integer 6"}));
}

// The screen redrawn with its n-th allocation and the one after failing;
// none when no allocation of it was struck.
std::optional<std::string> screenRedrawnFailing(ConsoleSession& session, const uint64_t n)
{
    tarvik_test::RedirectedStreams streams("");
    bool struck = false;
    {
        const tarvik_test::NthAllocationFails failing(n, 2);
        session.redraw(streams.screen);
        struck = failing.struck();
    }
    std::string screen = streams.out.taken();
    if (!struck) return std::nullopt;
    return screen;
}

// A screen is formed whole before it is written: with any allocation of it
// failing, twice in a row, the output holds one screen, whole, or the refusal
// alone; never a screen cut short. No undo step is there to be given up for
// it, so that the screen formed again shows the same history.
TEST_F(SessionTest, AScreenIsWrittenOnceOrNotAtAll)
{
    run("\"text\" 4 5 + 2.5 3 mkc 2 dupn 3 mkumat stra");
    session.resetState();
    prepareMessageTexts();
    std::string expected;
    {
        tarvik_test::RedirectedStreams streams("");
        session.redraw(streams.screen);
        expected = streams.out.taken();
    }
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        const std::optional<std::string> screen = screenRedrawnFailing(session, n);
        if (!screen) break;
        const bool whole = *screen == expected;
        const bool refusalAlone = screen->find("Too large to operate") != std::string::npos &&
                                  screen->find(expected.substr(0, 40)) == std::string::npos;
        EXPECT_TRUE(whole || refusalAlone) << *screen;
    }
}

// The screen comes before undo: one that memory cannot hold once free memory
// was given back takes the oldest step, though the steps share every entry
// with the stack, and is drawn whole with the history it leaves.
TEST_F(SessionTest, AScreenMemoryCannotHoldGivesUpAStepThatHoldsNothingAlone)
{
    prepareMessageTexts();
    uint64_t givenUp = 0;
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        run("clear");
        session.resetState();
        run(std::vector<std::string>{"1", "2", "3"});
        ASSERT_EQ(storedSteps(), 3u);
        const std::optional<std::string> screen = screenRedrawnFailing(session, n);
        if (!screen) break;
        if (storedSteps() == 3u) continue;
        ++givenUp;
        EXPECT_EQ(storedSteps(), 2u);
        EXPECT_NE(screen->find("History: 0/2"), std::string::npos) << *screen;
        EXPECT_NE(screen->find(" Ready to operate\n" + std::string(79, '-') + "\n"), std::string::npos) << *screen;
    }
    EXPECT_GT(givenUp, 0u);
}

}  // namespace
