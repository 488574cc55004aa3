/*
 * Checks the screen the console session draws: the mode line, the counts line, the column header,
 * the register and stack rows with their labels, markers and type column, and the message lines.
 * Each test builds the expected lines from spaces and rules of the display width and compares them
 * with draw(). Index 3 holds the mode line and index 4 the counts line. The rows taken by rowsOf
 * start at index 7, after the three head lines, those two lines, a rule and the header, and they
 * include the lower rule.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/screen_test_support.h"
#include "tables/status_texts.h"

namespace {

using tarvik_test::joined;
using tarvik_test::rule;
using tarvik_test::screenHead;
using tarvik_test::ScreenTest;
using tarvik_test::spaces;
using Lines = std::vector<std::string>;

// A row without an element, with the long type column.
const std::string noValue = spaces(10) + " :";

// A row standing for levels hidden by paging: '^' when levels above are out of view and 'v' when
// levels below are. It replaces the separator above the stack rows or the rule below them.
std::string marker(const char& mark)
{
    // The row is 2 + 1 + 8 + 58 + 8 + 1 = 78 characters, as long as every other row of the 79-wide
    // display.
    return "  " + std::string(1, mark) + "  ......" + spaces(58) + "......  " + mark;
}

// The rows between the column header and the message line.
Lines rowsOf(const Lines& screen) { return Lines(screen.begin() + 7, screen.end() - 3); }

// The screen of a fresh console on a display of the given width: the value
// column is width - 19 wide.
Lines freshScreen(const std::size_t& width)
{
    // Every row is width - 1 characters; for 79 the header is 18 + 55 + 5 = 78. A fresh session
    // shows eleven empty stack levels, the lowest three labelled Z, Y and X.
    return joined(screenHead(width), {
                                         " VORNIX: (FD) (Rad) (Hex) (Dword) ",
                                         " Std:  9/15,  Stack: Empty,  History: Init",
                                         rule('=', width),
                                         "  #  TYPE       : " + spaces(width - 24) + "VALUE",
                                         rule('_', width),
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  -: " + noValue,
                                         "  Z: " + noValue,
                                         "  Y: " + noValue,
                                         "  X: " + noValue,
                                         rule('-', width),
                                         " Welcome to TARVIK!",
                                         " Ready to operate",
                                         rule('-', width),
                                     });
}

TEST_F(ScreenTest, AFreshCalculatorScreen)
{
    EXPECT_EQ(draw(), freshScreen(79));
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(session.status(), 0);
}

TEST_F(ScreenTest, RegisterRowsStandAboveTheStackRows)
{
    // stra takes the 5 off the stack into register A, so 1 2 + 1.5 leaves 3 and 1.5, and the
    // message line names the last push.
    run("5 stra 1 2 + 1.5");
    session.displaySettings().setRegistersShown(true);
    // With registers shown, the 11 lines split into 5 register rows, RA to RE, and 6 stack rows,
    // with the separator rule between them; the mode line gains [Reg].
    const Lines expected = joined(screenHead(), {
                                                    " VORNIX: (FD) (Rad) (Hex) (Dword) [Reg] ",
                                                    " Std:  9/15,  Stack: 2,  History: 0/1",
                                                    rule('='),
                                                    "  #  TYPE       : " + spaces(55) + "VALUE",
                                                    " RA: Integer    : " + spaces(59) + "5",
                                                    " RB: " + noValue,
                                                    " RC: " + noValue,
                                                    " RD: " + noValue,
                                                    " RE: " + noValue,
                                                    rule('_'),
                                                    "  -: " + noValue,
                                                    "  -: " + noValue,
                                                    "  -: " + noValue,
                                                    "  Z: " + noValue,
                                                    "  Y: Integer    : " + spaces(59) + "3",
                                                    "  X: Floating   : " + spaces(57) + "1.5",
                                                    rule('-'),
                                                    " PUSH Decimal",
                                                    " Ready to operate",
                                                    rule('-'),
                                                });
    EXPECT_EQ(draw(), expected);
}

TEST_F(ScreenTest, MarkersShowWhereStackLevelsAreHidden)
{
    run("1 2 3 4 5");
    DisplaySettings& display = session.displaySettings();
    // Four lines with registers give 2 register rows and 2 stack rows, so of the five levels only
    // Y and X are in view, and '^' marks the three above them.
    display.setLines(4);
    display.setRegistersShown(true);
    const std::string registerRows[] = {" RA: " + noValue, " RB: " + noValue};

    EXPECT_EQ(rowsOf(draw()),
              (Lines{registerRows[0], registerRows[1], marker('^'), "  Y: Integer    : " + spaces(59) + "4",
                     "  X: Integer    : " + spaces(59) + "5", rule('-')}));
    // Each page moves the stack rows up by the two rows shown: first Z and level 4, then level 5
    // above an empty row. 'v' marks the levels left below, and the plain separator comes back once
    // nothing above is hidden.
    ASSERT_FALSE(display.nextStackPage(5, 26));
    EXPECT_EQ(rowsOf(draw()),
              (Lines{registerRows[0], registerRows[1], marker('^'), "  4: Integer    : " + spaces(59) + "2",
                     "  Z: Integer    : " + spaces(59) + "3", marker('v')}));
    ASSERT_FALSE(display.nextStackPage(5, 26));
    EXPECT_EQ(rowsOf(draw()), (Lines{registerRows[0], registerRows[1], rule('_'), "  -: " + noValue,
                                     "  5: Integer    : " + spaces(59) + "1", marker('v')}));
}

TEST_F(ScreenTest, RegisterRowsPastZAreDashed)
{
    run("1 stry 2 strz");
    DisplaySettings& display = session.displaySettings();
    display.setLines(8);
    display.setRegistersShown(true);
    // With 8 lines there are four register rows and each page moves them by four, so six pages
    // bring the first shown register to index 24, RY.
    for (int page = 0; page < 6; ++page) ASSERT_FALSE(display.nextRegisterPage(26));
    ASSERT_EQ(display.registerPage(), 24u);
    // Indexes 26 and 27 lie past RZ and are labelled "--", with no element.
    EXPECT_EQ(rowsOf(draw()), (Lines{
                                  " RY: Integer    : " + spaces(59) + "1",
                                  " RZ: Integer    : " + spaces(59) + "2",
                                  " --: " + noValue,
                                  " --: " + noValue,
                                  rule('_'),
                                  "  -: " + noValue,
                                  "  Z: " + noValue,
                                  "  Y: " + noValue,
                                  "  X: " + noValue,
                                  rule('-'),
                              }));
}

TEST_F(ScreenTest, TheTypeColumnFollowsTheTypeDisplay)
{
    run("5 stra 3");
    session.displaySettings().setLines(4);
    session.displaySettings().setRegistersShown(true);

    // With the type column off, an empty row is only its label, with no colon or blanks after it,
    // and the value column grows to 73.
    session.stringEngine().setTypeDisplay(TypeDisplay::Off);
    Lines screen = draw();
    EXPECT_EQ(screen.at(6), "  #  " + spaces(68) + "VALUE");
    EXPECT_EQ(rowsOf(screen),
              (Lines{" RA: " + spaces(72) + "5", " RB: ", rule('_'), "  Y: ", "  X: " + spaces(72) + "3", rule('-')}));

    // The short column is 5 wide: "  #  TYPE  : " is 13 characters, which leaves 65 for the value,
    // and an empty row ends at its colon.
    session.stringEngine().setTypeDisplay(TypeDisplay::Short);
    screen = draw();
    EXPECT_EQ(screen.at(6), "  #  TYPE  : " + spaces(60) + "VALUE");
    EXPECT_EQ(rowsOf(screen), (Lines{" RA: Int   : " + spaces(64) + "5", " RB:       :", rule('_'),
                                     "  Y:       :", "  X: Int   : " + spaces(64) + "3", rule('-')}));
}

// The values are pushed straight onto the stack rather than through run, so the counts line still
// shows History: Init.
TEST_F(ScreenTest, AThousandEntriesWidenTheLabelColumn)
{
    ElementStack& stack = session.state().stack();
    for (int64_t value = 1; value <= 1000; ++value) stack.push_back(tarvik_test::integer(value));
    const Lines screen = draw();
    EXPECT_EQ(screen.at(4), " Std:  9/15,  Stack: 1000,  History: Init");
    // A four-digit level count widens the label column by one, so every row shifts right and the
    // value column shrinks to 59. The eleven rows show level 11 down to X, that is 990 to 1000.
    EXPECT_EQ(screen.at(6), "   #  TYPE       : " + spaces(54) + "VALUE");
    EXPECT_EQ(screen.at(7), "   ^  ......" + spaces(57) + "......  ^");
    EXPECT_EQ(screen.at(8), "  11: Integer    : " + spaces(56) + "990");
    EXPECT_EQ(screen.at(17), "   Y: Integer    : " + spaces(56) + "999");
    EXPECT_EQ(screen.at(18), "   X: Integer    : " + spaces(55) + "1000");
}

TEST_F(ScreenTest, ATextLongerThanTheValueColumnIsCut)
{
    // The value column is 60 wide: 60 characters fit unquoted, while 61 are cut to 57 characters
    // plus "...", again 60.
    const std::string sixty(60, 'a');
    run("\"" + sixty + "\" \"" + sixty + "b\"");
    const Lines screen = draw();
    EXPECT_EQ(screen.at(17), "  Y: String     : " + sixty);
    EXPECT_EQ(screen.at(18), "  X: String     : " + std::string(57, 'a') + "...");
}

TEST_F(ScreenTest, TheStatusLinesShowEverySetting)
{
    engine::StringEngine& formatter = session.stringEngine();
    formatter.setRationalDisplay(RationalDisplay::AutoDecimal);
    tarvik_test::setAngleMode(session, AngleMode::Degree);
    formatter.setRadix(DisplayRadix::Bin);
    session.wordSize().set(WordSize::Byte);
    session.displaySettings().setRegistersShown(true);
    formatter.setEuler(true);
    formatter.setPiRadian(true);
    formatter.setFractionStyle(FractionStyle::Mixed);
    formatter.floatingDisplay().setMode(FloatingMode::Fix);
    formatter.floatingDisplay().setFixedDigits(4);
    run("1");
    run("2");
    session.history().undo(session.state());
    // The mode line and the counts line of one drawing.
    const auto statusLines = [this] {
        const Lines screen = draw();
        return Lines(screen.begin() + 3, screen.begin() + 5);
    };
    // The mode line reads rational display, angle mode, radix and word size, then the bracketed
    // [Reg], [Eul(Pi)] and [i.a/b]. The counts line pairs the floating mode with its digit count
    // out of 15, and one undo after two commands gives 1/2.
    EXPECT_EQ(statusLines(), (Lines{" VORNIX: (AD) (Deg) (Bin) (Byte) [Reg] [Eul(Pi)] [i.a/b] ",
                                    " Fix:  4/15,  Stack: 1,  History: 1/2"}));

    formatter.setRationalDisplay(RationalDisplay::ForceFractional);
    tarvik_test::setAngleMode(session, AngleMode::Grad);
    formatter.setRadix(DisplayRadix::Oct);
    session.wordSize().set(WordSize::Word);
    session.displaySettings().setRegistersShown(false);
    formatter.setPiRadian(false);
    formatter.setFractionStyle(FractionStyle::Provisional);
    formatter.floatingDisplay().setMode(FloatingMode::Sci);
    formatter.floatingDisplay().setScientificDigits(12);
    session.history().setLimit(0);
    EXPECT_EQ(statusLines(),
              (Lines{" VORNIX: (FF) (Gra) (Oct) (Word) [Eul] ", " Sci: 12/15,  Stack: 1,  History: OFF"}));

    formatter.setRadix(DisplayRadix::Sdec);
    session.wordSize().set(WordSize::Qword);
    formatter.setEuler(false);
    formatter.floatingDisplay().setMode(FloatingMode::Eng);
    // Eng shows 9 although Sci was set to 12 and Fix to 4, so each floating mode keeps its own
    // digit count. With Euler off, neither [Eul] nor pi-radian shows.
    EXPECT_EQ(statusLines(), (Lines{" VORNIX: (FF) (Gra) (Sdec) (Qword) ", " Eng:  9/15,  Stack: 1,  History: OFF"}));
    formatter.setRadix(DisplayRadix::Udec);
    EXPECT_EQ(statusLines(), (Lines{" VORNIX: (FF) (Gra) (Udec) (Qword) ", " Eng:  9/15,  Stack: 1,  History: OFF"}));

    // Settings outside their values.
    formatter.setRationalDisplay(3);
    tarvik_test::setAngleMode(session, -1);
    formatter.setRadix(5);
    formatter.setFractionStyle(2);
    formatter.floatingDisplay().setMode(4);
    // Each setting outside its values shows "!ERROR!" in place of its flag and the flag's trailing
    // space. The floating part of the counts line loses its digit count, and a fraction style of 2
    // shows no [i.a/b], while the word size, still valid, reads (Qword).
    EXPECT_EQ(statusLines(),
              (Lines{" VORNIX: !ERROR!!ERROR!!ERROR!(Qword) !ERROR!", " !ERROR!,  Stack: 1,  History: OFF"}));
}

// Each word changes its setting, and the next drawing shows it; pi-radian
// shows only inside the Euler form, and the type column not at all.
TEST_F(ScreenTest, ModeWordsShowOnTheStatusLines)
{
    const struct {
        const char* word;
        std::string flags;
        std::string floating;
    } cases[] = {
        {"ad", "(AD) (Rad) (Hex) (Dword) ", "Std:  9/15"},
        {"ff", "(FF) (Rad) (Hex) (Dword) ", "Std:  9/15"},
        {"deg", "(FF) (Deg) (Hex) (Dword) ", "Std:  9/15"},
        {"grad", "(FF) (Gra) (Hex) (Dword) ", "Std:  9/15"},
        {"oct", "(FF) (Gra) (Oct) (Dword) ", "Std:  9/15"},
        {"udec", "(FF) (Gra) (Udec) (Dword) ", "Std:  9/15"},
        {"byte", "(FF) (Gra) (Udec) (Byte) ", "Std:  9/15"},
        {"qword", "(FF) (Gra) (Udec) (Qword) ", "Std:  9/15"},
        {"reg", "(FF) (Gra) (Udec) (Qword) [Reg] ", "Std:  9/15"},
        {"prad", "(FF) (Gra) (Udec) (Qword) [Reg] ", "Std:  9/15"},
        {"eul", "(FF) (Gra) (Udec) (Qword) [Reg] [Eul(Pi)] ", "Std:  9/15"},
        {"pirad", "(FF) (Gra) (Udec) (Qword) [Reg] [Eul] ", "Std:  9/15"},
        {"fraction", "(FF) (Gra) (Udec) (Qword) [Reg] [Eul] [i.a/b] ", "Std:  9/15"},
        {"register", "(FF) (Gra) (Udec) (Qword) [Eul] [i.a/b] ", "Std:  9/15"},
        {"type", "(FF) (Gra) (Udec) (Qword) [Eul] [i.a/b] ", "Std:  9/15"},
        {"fix", "(FF) (Gra) (Udec) (Qword) [Eul] [i.a/b] ", "Fix:  9/15"},
        {"eng", "(FF) (Gra) (Udec) (Qword) [Eul] [i.a/b] ", "Eng:  9/15"},
        {"euler", "(FF) (Gra) (Udec) (Qword) [i.a/b] ", "Eng:  9/15"},
        {"frac", "(FF) (Gra) (Udec) (Qword) ", "Eng:  9/15"},
    };
    // The words run one after another on one session, so each expected line carries every earlier
    // change. reg and register, eul and euler, and fraction and frac turn their flags on and off.
    // prad turns pi-radian on unseen until eul shows [Eul(Pi)], and pirad turns it off. type
    // changes neither line.
    for (const auto& c : cases) {
        run(c.word);
        const Lines screen = draw();
        EXPECT_EQ(Lines(screen.begin() + 3, screen.begin() + 5),
                  (Lines{" VORNIX: " + c.flags, " " + c.floating + ",  Stack: Empty,  History: Init"}))
            << c.word;
    }
}

TEST_F(ScreenTest, AScreenModeOutsideItsValuesIsATechnicalError)
{
    tarvik_test::setScreenMode(session, 5);
    // The drawing stops after the head and one rule, the error text asks for exit, and the status
    // stays 0.
    EXPECT_EQ(draw(), joined(screenHead(), {rule('-')}));
    EXPECT_EQ(errorText, " Technical error: type \"exit\"\n");
    EXPECT_EQ(session.status(), 0);
}

TEST_F(ScreenTest, TheValueColumnAndTheRulesFollowTheDisplayWidth)
{
    session.displaySettings().setWidth(100);
    EXPECT_EQ(draw(), freshScreen(100));
}

TEST_F(ScreenTest, DrawingRestartsTheStopwatch)
{
    PendingInput& pending = session.pendingInput();
    pending.startClock();
    // The pause makes the elapsed time rise above zero before the redraw sets it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pending.stopClock();
    ASSERT_GT(pending.elapsedSeconds(), 0.0);
    std::ostringstream screen;
    session.redraw(screen);
    EXPECT_EQ(pending.elapsedSeconds(), 0.0);
}

TEST_F(ScreenTest, AnEngineFaultWhileDrawingIsShownAndStopsTheProgram)
{
    run("1");
    // The string engine cannot render a UInteger, so the X row shows !ERROR! in its type column
    // and the engine's message as its value, followed by the method that threw.
    session.state().stack().push_back(std::make_shared<engine::UInteger>(5));
    expectDrawingStops({"  X: !ERROR!    : Unexpected type!", "From: engine::StringEngine::elementToString"});
}

TEST_F(ScreenTest, AStandardExceptionWhileDrawingIsShownAndStopsTheProgram)
{
    // A push code whose literal class no table names: the message line's lookup fails.
    session.state().setOperationCode("PUSH_B");
    session.state().setErrorCode("ODD");
    // The expected report is the library's own what() text, obtained by making the same lookup,
    // since the standard does not fix that text.
    std::string lookupFailure;
    try {
        static_cast<void>(typeNames().at("ODD"));
    } catch (const std::out_of_range& failure) {
        lookupFailure = failure.what();
    }
    expectDrawingStops({rule('-'), lookupFailure});  // the lower marker, then the report
}

}  // namespace
