/*
 * Tests the commands that act only when they stand alone on a line. These are undo and redo, mode
 * and toggle words, stack and register paging, and JSON output. Each test runs lines through the
 * session, then checks the operation and error codes with `expectCodes` along with the settings,
 * pages, stack or stored steps that should follow. A one-word command placed after other words, or
 * before them, is refused with KW_ERR. The refused line changes no setting and records no step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

using tarvik_test::ScratchDirectory;
using tarvik_test::SessionTest;
using tarvik_test::StreamCapture;
using Stack = std::vector<std::string>;

// Reads the offsets of the first stack entry and first register shown, which the paging tests
// compare after each word.
class OneWordCommands : public SessionTest {
protected:
    uint64_t stackPage() const { return session.displaySettings().stackPage(); }
    uint64_t registerPage() const { return session.displaySettings().registerPage(); }
};

// Right after start there is no step to move to, so both report H_EMP rather than H_OLD or H_NEW.
TEST_F(OneWordCommands, UndoAndRedoRightAfterStartHaveNothingToDo)
{
    run("undo");
    expectCodes("HS_UNDO", "H_EMP");
    run("redo");
    expectCodes("HS_REDO", "H_EMP");
}

// Two lines give two steps. Two undos reach the empty start and a third reports H_OLD. Redo
// mirrors this, ending with H_NEW. The spellings "U", "u", "R" and "REDO" act the same.
TEST_F(OneWordCommands, UndoAndRedoStepThroughTheLines)
{
    run("1 2 +");
    run("4");
    run("undo");
    expectCodes("HS_UNDO", "NO_ERROR");
    EXPECT_EQ(stack(), Stack{"Integer 3"});
    run("U");
    expectCodes("HS_UNDO", "NO_ERROR");
    EXPECT_TRUE(stack().empty());
    run("u");
    expectCodes("HS_UNDO", "H_OLD");
    EXPECT_TRUE(stack().empty());

    run("redo");
    expectCodes("HS_REDO", "NO_ERROR");
    EXPECT_EQ(stack(), Stack{"Integer 3"});
    run("R");
    EXPECT_EQ(stack(), (Stack{"Integer 3", "Integer 4"}));
    run("REDO");
    expectCodes("HS_REDO", "H_NEW");
    // Stepping records nothing.
    EXPECT_EQ(storedSteps(), 2u);
}

// A limit of zero turns history off. Both directions report H_OFF and the stack is left as it is.
TEST_F(OneWordCommands, HistorySizeZeroSwitchesUndoOff)
{
    run("1");
    session.history().setLimit(0);
    run("undo");
    expectCodes("HS_UNDO", "H_OFF");
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    run("redo");
    expectCodes("HS_REDO", "H_OFF");
}

TEST_F(OneWordCommands, UndoReturnsToTheFirstStackPage)
{
    for (int line = 0; line < 20; ++line) run("1");
    run("next");
    ASSERT_NE(stackPage(), 0u);
    run("undo");
    EXPECT_EQ(stackPage(), 0u);
}

// After a number, each word fails the line with KW_ERR while the 1 before it stays pushed. The
// settings checked after the loop show that "type" never ran.
TEST_F(OneWordCommands, TheyWorkOnlyAsALineOfTheirOwn)
{
    // Each line keeps its number: an undo that ran would take it back.
    Stack pushed;
    for (const char* word : {"undo", "redo", "json", "hex", "type", "next", "rf"}) {
        run(std::string("1 ") + word);
        expectCodes("ERROR", "KW_ERR");
        pushed.push_back("Integer 1");
        EXPECT_EQ(stack(), pushed) << word;
    }
    EXPECT_EQ(session.stringEngine().radix(), DisplayRadix::Hex);
    EXPECT_EQ(session.stringEngine().typeDisplay(), TypeDisplay::Long);
}

// A line that starts with a one-word command is no command line either: the
// first word is taken by nobody, so the line ends at once and the words after
// it are not run.
TEST_F(OneWordCommands, AsTheFirstWordOfALongerLineTheyAreNoCommand)
{
    const ScratchDirectory scratch;  // where a JSON file would go
    run({"1", "2", "3", "undo"});    // something to undo and something to redo
    const Stack before{"Integer 1", "Integer 2"};
    ASSERT_EQ(stack(), before);
    // Each line fails at its first word. The stack and the three stored steps are untouched, so
    // nothing was undone or redone. The radix is still hex and no JSON file appeared.
    for (const char* line : {"undo 7", "REDO 7", "json 7", "bin 7", "next 7"}) {
        SCOPED_TRACE(line);
        run(line);
        expectCodes("ERROR", "KW_ERR");
        EXPECT_EQ(stack(), before);
        EXPECT_EQ(storedSteps(), 3u);
    }
    EXPECT_EQ(session.stringEngine().radix(), DisplayRadix::Hex);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

// Values are the settings' numeric order; for example "sdec" gives radix 2 and "qword" gives word
// size 3. Repeats and mixed case ("rad" twice, "Hex", "DEG") show that the words ignore case and
// still report their code when the mode is already set.
TEST_F(OneWordCommands, ModeWordsSetTheirSettingWithTheirCode)
{
    engine::StringEngine& strings = session.stringEngine();
    const std::function<int32_t()> rational = [&] { return strings.rationalDisplay(); };
    const std::function<int32_t()> angle = [&] { return session.angleMode(); };
    const std::function<int32_t()> floatingMode = [&] { return strings.floatingDisplay().mode(); };
    const std::function<int32_t()> radix = [&] { return strings.radix(); };
    const std::function<int32_t()> wordSize = [&] { return int32_t{session.wordSize().get()}; };
    const struct {
        const char* word;
        const char* code;
        // A reference to one of the function objects above, which outlive the array.
        const std::function<int32_t()>& setting;
        int32_t value;
    } cases[] = {
        {"ad", "M_AD", rational, 0},        {"fd", "M_FD", rational, 1},        {"ff", "M_FF", rational, 2},
        {"deg", "M_ADEG", angle, 0},        {"rad", "M_ARAD", angle, 1},        {"gra", "M_AGRA", angle, 2},
        {"rad", "M_ARAD", angle, 1},        {"grad", "M_AGRA", angle, 2},       {"std", "M_FSTD", floatingMode, 0},
        {"fix", "M_FFIX", floatingMode, 1}, {"sci", "M_FSCI", floatingMode, 2}, {"eng", "M_FENG", floatingMode, 3},
        {"bin", "M_BIN", radix, 0},         {"oct", "M_OCT", radix, 1},         {"sdec", "M_DEC", radix, 2},
        {"udec", "M_UDEC", radix, 3},       {"hex", "M_HEX", radix, 4},         {"byte", "M_BYT", wordSize, 0},
        {"word", "M_WRD", wordSize, 1},     {"dword", "M_DWD", wordSize, 2},    {"qword", "M_QWD", wordSize, 3},
        {"Hex", "M_HEX", radix, 4},         {"DEG", "M_ADEG", angle, 0},        {"deg", "M_ADEG", angle, 0},
    };
    run("1");
    for (const auto& c : cases) {
        run(c.word);
        expectCodes(c.code, "NO_ERROR");
        EXPECT_EQ(c.setting(), c.value) << c.word;
    }
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(storedSteps(), 1u);  // nothing recorded
}

// Every toggle starts off, turns on with its on code and back off with its off code. The alias
// then finds it off again. For "fraction", on means the mixed style.
TEST_F(OneWordCommands, ToggleWordsSwitchBackAndForth)
{
    engine::StringEngine& strings = session.stringEngine();
    DisplaySettings& display = session.displaySettings();
    const struct {
        std::vector<const char*> words;
        const char* onCode;
        const char* offCode;
        std::function<bool()> isOn;
    } cases[] = {
        {{"register", "reg"}, "M_RON", "M_ROFF", [&] { return display.registersShown(); }},
        {{"euler", "eul"}, "M_EON", "M_EOFF", [&] { return strings.isEuler(); }},
        {{"pirad", "prad"}, "M_PON", "M_POFF", [&] { return strings.isPiRadian(); }},
        {{"fraction", "frac"}, "M_MIX", "M_PROV", [&] { return strings.fractionStyle() == FractionStyle::Mixed; }},
    };
    for (const auto& c : cases) {
        for (const char* word : c.words) {
            ASSERT_FALSE(c.isOn()) << word;
            run(word);
            expectCodes(c.onCode, "NO_ERROR");
            EXPECT_TRUE(c.isOn()) << word;
            run(word);
            expectCodes(c.offCode, "NO_ERROR");
            EXPECT_FALSE(c.isOn()) << word;
        }
    }
}

// "type" alternates between Off and Long. From Short it goes to Off, just as it does from Long.
TEST_F(OneWordCommands, TypeSwitchesBetweenOffAndLongNames)
{
    engine::StringEngine& strings = session.stringEngine();
    ASSERT_EQ(strings.typeDisplay(), TypeDisplay::Long);
    run("type");
    expectCodes("M_TOFF", "NO_ERROR");
    EXPECT_EQ(strings.typeDisplay(), TypeDisplay::Off);
    run("TYPE");
    expectCodes("M_TLNG", "NO_ERROR");
    EXPECT_EQ(strings.typeDisplay(), TypeDisplay::Long);

    strings.setTypeDisplay(TypeDisplay::Short);
    run("type");
    expectCodes("M_TOFF", "NO_ERROR");
    EXPECT_EQ(strings.typeDisplay(), TypeDisplay::Off);
}

// The word size cuts the literal typed next. 0x1FF, which is 511, becomes 255 in a byte and stays
// 511 in a qword.
TEST_F(OneWordCommands, WordSizeActsOnTheNextTypedLiteral)
{
    run("byte");
    run("0x1FF");
    EXPECT_EQ(stack().back(), "Binary8 255");
    run("qword");
    run("0x1FF");
    EXPECT_EQ(stack().back(), "Binary64 511");
}

// One paging word, its codes, and the stack page and register page after it.
struct PagingStep {
    const char* word;
    const char* operationCode;
    const char* errorCode;
    // An entry offset, not a page count: 11 means the page starts at entry 11.
    uint64_t stackPage;
    uint64_t registerPage;
};

// With 20 entries and 11 to a page, "next" reaches 11 and then stops with S_FNL, because 11 + 11
// covers 20. With registers shown, pages of 6 reach 6, 12 and 18, then stop. The 26 registers page
// from 0 to 25.
TEST_F(OneWordCommands, PagingWordsMoveUntilTheEnd)
{
    for (int line = 0; line < 20; ++line) run("1");
    // 11 lines with the registers hidden: a stack page is 11 entries. The 26
    // registers page by 5, shown or not.
    const PagingStep steps[] = {
        {"p", "SP_PRV", "S_FST", 0, 0},
        {"n", "SP_NXT", "NO_ERROR", 11, 0},
        {"NEXT", "SP_NXT", "S_FNL", 11, 0},
        {"prev", "SP_PRV", "NO_ERROR", 0, 0},
        {"next", "SP_NXT", "NO_ERROR", 11, 0},
        {"first", "SP_FST", "NO_ERROR", 0, 0},
        {"fst", "SP_FST", "NO_ERROR", 0, 0},
        {"rp", "RP_PRV", "R_FST", 0, 0},
        {"rn", "RP_NXT", "NO_ERROR", 0, 5},
        {"rn", "RP_NXT", "NO_ERROR", 0, 10},
        {"rn", "RP_NXT", "NO_ERROR", 0, 15},
        {"rn", "RP_NXT", "NO_ERROR", 0, 20},
        {"regnext", "RP_NXT", "NO_ERROR", 0, 25},
        {"regnext", "RP_NXT", "R_FNL", 0, 25},
        {"regprev", "RP_PRV", "NO_ERROR", 0, 20},
        {"regfirst", "RP_FST", "NO_ERROR", 0, 0},
        {"rf", "RP_FST", "NO_ERROR", 0, 0},
        {"reg", "M_RON", "NO_ERROR", 0, 0},
        // With the register rows shown a stack page is 11 - 5 = 6 entries.
        {"n", "SP_NXT", "NO_ERROR", 6, 0},
        {"n", "SP_NXT", "NO_ERROR", 12, 0},
        {"n", "SP_NXT", "NO_ERROR", 18, 0},
        {"n", "SP_NXT", "S_FNL", 18, 0},
    };
    for (const PagingStep& step : steps) {
        run(step.word);
        expectCodes(step.operationCode, step.errorCode);
        EXPECT_EQ(stackPage(), step.stackPage) << step.word;
        EXPECT_EQ(registerPage(), step.registerPage) << step.word;
    }
}

// Two entries fit on the first page, so "next" stops there at once.
TEST_F(OneWordCommands, PagingAShortStack)
{
    run("1 2");
    run("next");
    expectCodes("SP_NXT", "S_FNL");
    EXPECT_EQ(stackPage(), 0u);
}

// The file is written in the current directory. Its name is both the detail and the session's
// remembered name, and its content must equal `documentOf` for the current state. No step is
// recorded. "OUT" acts the same.
TEST_F(OneWordCommands, JsonWritesAFileAndShowsItsName)
{
    const ScratchDirectory scratch;
    run("1 2.5");
    run("json");
    expectCodes("H_JSON", "NO_ERROR");
    const std::string name = session.state().detail();
    EXPECT_TRUE(tarvik_test::isJsonFileName(name)) << name;
    EXPECT_EQ(session.jsonFileName(), name);
    EXPECT_EQ(tarvik_test::readFile(name),
              tarvik_test::documentOf(session.state(), session.stringEngine(), session.angleMode()));
    EXPECT_EQ(storedSteps(), 1u);

    run("OUT");
    expectCodes("H_JSON", "NO_ERROR");
}

// The directory is removed while the test is inside it, so the write fails with OUT_ERR and detail
// "_". The session carries on with status 0.
TEST_F(OneWordCommands, JsonThatCannotBeWritten)
{
    ScratchDirectory scratch;
    scratch.removeWhileInside();
    run("json");
    expectCodes("H_JSON", "OUT_ERR");
    EXPECT_EQ(session.state().detail(), "_");
    EXPECT_EQ(session.status(), 0);
}

// A UInteger in a register has no text for the document. The session requests exit with the fatal
// flag and prints "Unexpected type!".
TEST_F(OneWordCommands, JsonOfAnElementWithoutTextIsAnInternalFailure)
{
    const ScratchDirectory scratch;
    session.state().registers()[3] = std::make_shared<engine::UInteger>(1);
    const StreamCapture capture;
    run("json");
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
    EXPECT_NE(capture.out().find("Unexpected type!"), std::string::npos);
}

// Undo takes the snapshot's blocks back whole: it needs no memory for a copy
// of the stack, so it works where memory could not hold even one block.
TEST_F(OneWordCommands, UndoNeedsNoCopyOfTheStack)
{
    // The 1000 entries, the 1 and the drop leave steps to undo. Allocations of one shared block's
    // pointer array fail, so a copy of the stack could not be made. The undo still restores 1001
    // entries and moves the cursor to 1.
    setFullStack(engine::ElementVector(1000, tarvik_test::integer(4)));
    run("1");
    run("drop");
    {
        const tarvik_test::LargeAllocationsFail failing(SharedElementBlocks::blockSize * sizeof(engine::ElementPtr));
        run("undo");
    }
    expectCodes("HS_UNDO", "NO_ERROR");
    EXPECT_EQ(stack().size(), 1001u);
    EXPECT_EQ(session.history().cursor(), 1u);
}

}  // namespace
