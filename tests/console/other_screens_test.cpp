#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen_test_support.h"
#include "engine/calculator/keyword_table.h"
#include "support/allocation_failure.h"
#include "support/drained_pool.h"
#include "support/element_builders.h"

namespace {

using tarvik_test::joined;
using tarvik_test::rule;
using tarvik_test::screenHead;
using tarvik_test::ScreenTest;
using Lines = std::vector<std::string>;

const Lines registersTitle = {"----------------", " REGISTERS VIEW ", "================"};
const Lines stackTitle = {"------------", " STACK VIEW ", "============"};
const Lines pressReturn = {rule('-'), "(Press Return or Enter)"};

Lines registerView(const Lines& body) { return joined(joined(screenHead(), body), pressReturn); }

TEST_F(ScreenTest, TheRegisterViewListsTheStackWindowInFull)
{
    run("1 add");
    run("7 1.5");
    run("v");
    ASSERT_EQ(session.screenMode(), ScreenMode::RegisterView);
    EXPECT_EQ(draw(),
              registerView(joined(stackTitle, {"Z: Integer:", "1", "Y: Integer:", "7", "X: Floating:", "1.5", ""})));
    // The codes of the last command are shown once.
    expectCodes("H_NOP", "NO_ERROR");
}

TEST_F(ScreenTest, TheRegisterViewSaysWhenThereIsNothingToShow)
{
    session.displaySettings().setRegistersShown(true);
    const Lines nothingToShow = registerView(joined(joined(registersTitle, {" [!] NO DATA TO SHOW IN REGISTERS", ""}),
                                                    joined(stackTitle, {" [!] NO DATA TO SHOW IN STACK", ""})));
    run("v");
    EXPECT_EQ(draw(), nothingToShow);

    // Only the registers of the current page count.
    run("x");
    run("5 strf");
    run("v");
    EXPECT_EQ(draw(), nothingToShow);
}

TEST_F(ScreenTest, TheRegisterViewShowsTheCurrentPagesWithFullTexts)
{
    const std::string longText(100, 'a');
    run("1 stry 2 strz 3 stra 6 5 4 3 2 \"" + longText + "\"");
    DisplaySettings& display = session.displaySettings();
    display.setLines(8);
    display.setRegistersShown(true);
    for (int page = 0; page < 6; ++page) ASSERT_FALSE(display.nextRegisterPage(26));
    const Lines registers = joined(registersTitle, {"RY: Integer:", "1", "RZ: Integer:", "2", ""});
    run("v");
    EXPECT_EQ(draw(),
              registerView(joined(registers, joined(stackTitle, {"4: Integer:", "4", "Z: Integer:", "3",
                                                                 "Y: Integer:", "2", "X: String:", longText, ""}))));

    run("");
    ASSERT_FALSE(display.nextStackPage(6, 26));
    run("v");
    EXPECT_EQ(draw(),
              registerView(joined(registers, joined(stackTitle, {"6: Integer:", "6", "5: Integer:", "5", ""}))));
}

// Drawing an entry of any kind, in the rectangular and the polar form, makes
// no element: the pool, drained, is left so.
TEST_F(ScreenTest, DrawingMakesNoElement)
{
    using namespace tarvik_test;
    session.state().stack() = {integer(-5),
                               rational(-7, 2),
                               floating(2.5),
                               complex(3, 4),
                               complex(rational(1, 2), floating(-0.25)),
                               binary16(8),
                               infinity(0),
                               string("text"),
                               row({complex(0, -1), string("x")}),
                               matrix({{complex(0, 1), integer(2)}})};
    tarvik_test::setAngleMode(session, AngleMode::Degree);
    for (const int32_t screen : {ScreenMode::Calculator, ScreenMode::RegisterView}) {
        for (const bool polar : {false, true}) {
            SCOPED_TRACE(screen * 2 + static_cast<int>(polar));
            tarvik_test::setScreenMode(session, screen);
            session.stringEngine().setEuler(polar);
            DrainedPool pool;
            draw();
            EXPECT_TRUE(pool.stillDrained());
        }
    }
}

// A string of some hundred kilobytes in a register and on the stack, shown
// once memory has run out: the calculator screen copies what its columns
// show, the register view writes the string from the element, and both look
// as they do with memory to spare.
TEST_F(ScreenTest, ALongStringIsShownWhenMemoryHasRunOut)
{
    std::string text;
    for (int i = 0; text.size() < 400 * 1024; ++i) text += std::to_string(i) + ' ';
    run("\"" + text + "\" stra");
    run("ldra");
    run("reg");
    // The register view, then the calculator screen it goes back to.
    const auto drawBoth = [&](const bool& memoryRunsOut) {
        tarvik_test::RedirectedStreams streams("");
        {
            const tarvik_test::LargeAllocationsFail failing(memoryRunsOut ? 64 * 1024 : SIZE_MAX);
            run("v");
            session.pendingInput().startClock();
            session.redraw(streams.screen);
            run("");
            session.pendingInput().startClock();
            session.redraw(streams.screen);
        }
        return streams.out.taken();
    };
    const std::string withRoom = drawBoth(false);
    const std::string outOfMemory = drawBoth(true);
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(outOfMemory == withRoom) << outOfMemory.substr(0, 2000);
    EXPECT_NE(withRoom.find("RA: String:\n" + text + "\n"), std::string::npos);
    EXPECT_NE(withRoom.find("X: String:\n" + text + "\n"), std::string::npos);
    EXPECT_NE(withRoom.find(" RA: String     : " + text.substr(0, 57) + "...\n"), std::string::npos);
}

TEST_F(ScreenTest, AFaultInTheRegisterViewIsShownAndStopsTheProgram)
{
    session.state().stack().push_back(std::make_shared<engine::UInteger>(5));
    run("v");
    expectDrawingStops({"X: !ERROR!:", "Unexpected type!", "From: engine::StringEngine::elementToString"});
}

// The keywords of the table and, three to each of the eleven angle words, the angle classes.
std::string stackFunctionCount() { return std::to_string(engine::keywordTable.size() + 3 * 11); }

TEST_F(ScreenTest, TheVersionScreenCountsWhatTheCalculatorOffers)
{
    const Lines expected = joined(joined(screenHead(),
                                         {
                                             " VERSION DISPLAY",
                                             rule('='),
                                             " Version Feb 06, 2019",
                                             rule('-'),
                                             "      Stack functions: " + stackFunctionCount(),
                                             "   Register functions: 9",
                                             "   Math/Sci constants: 108",
                                             "     Supporting units: 172",
                                         }),
                                  pressReturn);
    run("ver");
    ASSERT_EQ(session.screenMode(), ScreenMode::VersionFromCalculator);
    EXPECT_EQ(draw(), expected);
    // Counts are written in decimal whatever format the stream was left in.
    std::ostringstream hexadecimal;
    hexadecimal.flags(std::ios_base::hex | std::ios_base::showbase);
    const auto counts = VersionCounts{engine::keywordTable.size() + 3 * 11, 9};
    showVersionScreen(hexadecimal, counts, 79);
    EXPECT_EQ(tarvik_test::linesOf(hexadecimal.str()), Lines(expected.begin() + 3, expected.end() - 2));
    EXPECT_EQ(hexadecimal.flags(), std::ios_base::hex | std::ios_base::showbase);
    run("");
    run("config");
    run("version");
    ASSERT_EQ(session.screenMode(), ScreenMode::VersionFromConfiguration);
    EXPECT_EQ(draw(), expected);
}

Lines configScreen(const std::string& historySize, const Lines& message)
{
    return joined(joined(screenHead(),
                         {
                             " CONFIGURATION MODE",
                             rule('='),
                             " Interface",
                             "   History size   (hist): " + historySize,
                             "   Display width (width): 79",
                             "   Display lines (lines): 11",
                             " Management",
                             "   Load config   (load)",
                             "   Save config   (save)",
                             "   Reset config  (reset)",
                             rule('-'),
                         }),
                  joined(message, {rule('-')}));
}

TEST_F(ScreenTest, TheConfigurationScreenShowsTheSettingsAndTheLastCommand)
{
    run("config");
    EXPECT_EQ(draw(), configScreen("10", {" TARVIK Config", " Type \"calc\" or \"vornix\" to quit config"}));

    run("hist 0");
    EXPECT_EQ(draw(), configScreen("OFF", {" [C] Set history size", " Confirm: Minimum value set"}));
    expectCodes("CF_NOP", "NO_ERROR");
    EXPECT_EQ(draw(), configScreen("OFF", {" TARVIK Config", " Type \"calc\" or \"vornix\" to quit config"}));
}

// --- screens that memory cannot hold

// The refusal of a screen, by the name it gives the screen.
std::string refusalLines(const std::string& screen) { return " [!] " + screen + "\n Error: Too large to operate\n"; }

// Each allocation of a screen failing in turn: the screen gives way to the
// calculator screen, which tells the refusal of that screen by its heading;
// the codes stay as the line left them, and the session goes on, not marked
// fatal.
TEST(ScreensOutOfMemory, AScreenMemoryCannotHoldGivesWayToTheCalculatorScreenWithTheRefusal)
{
    const struct {
        Lines opening;
        std::string heading;
    } openings[] = {
        {{"ver"}, "VERSION DISPLAY"},
        {{"view"}, "STACK VIEW"},
        {{"config"}, "CONFIGURATION MODE"},
        {{"config", "ver"}, "VERSION DISPLAY"},
    };
    prepareMessageTexts();
    for (const auto& [opening, heading] : openings) {
        SCOPED_TRACE(opening.back());
        uint64_t refusals = 0;
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n);
            ConsoleSession session;
            // No undo step is there to be given up for the screen.
            for (const char* line : {"config", "hist 0", "calc", "1 2 \"text\""}) session.processLine(line);
            for (const std::string& line : opening) session.processLine(line);
            const std::string operation = session.state().operationCode();
            const std::string error = session.state().errorCode();
            std::string screens;
            bool struck = false;
            {
                tarvik_test::RedirectedStreams streams("");
                {
                    // Two in a row: the try made once room was made fails too.
                    const tarvik_test::NthAllocationFails failing(n, 2);
                    session.redraw(streams.screen);
                    struck = failing.struck();
                }
                screens = streams.out.taken();
            }
            if (!struck) break;
            EXPECT_EQ(session.status(), 0);
            if (session.screenMode() != ScreenMode::Calculator) continue;
            ++refusals;
            EXPECT_TRUE(screens.ends_with(refusalLines(heading) + rule('-') + "\n") || screens == refusalLines(heading))
                << screens;
            EXPECT_EQ(session.state().operationCode(), operation);
            EXPECT_EQ(session.state().errorCode(), error);
            session.processLine("3");
            EXPECT_EQ(session.state().stack().size(), 4u);
        }
        EXPECT_GT(refusals, 0u);
    }
}

// With no memory at all, not even the calculator screen can be drawn: the
// refusal lines alone name the screen refused, and the next screen is whole
// again, with the codes of the last line.
TEST_F(ScreenTest, WithoutAnyMemoryTheRefusalLinesAloneAreShown)
{
    run("1 2 3");
    run("ver");
    prepareMessageTexts();
    std::string screens;
    {
        tarvik_test::RedirectedStreams streams("");
        {
            const tarvik_test::LargeAllocationsFail failing(1);
            session.redraw(streams.screen);
        }
        screens = streams.out.taken();
    }
    // No part of a screen comes before them: a screen is written whole or not at all.
    EXPECT_EQ(screens, refusalLines("VERSION DISPLAY"));
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(session.screenMode(), ScreenMode::Calculator);
    const Lines screen = draw();
    EXPECT_EQ(Lines(screen.end() - 3, screen.end()), (Lines{" PUSH Integer", " Ready to operate", rule('-')}));
}

// A screen formed again once room was made is the same screen: forming it
// resets no code, so the message of the line before is shown, and reset once
// the screen is written.
TEST_F(ScreenTest, AConfigurationScreenFormedAgainShowsTheMessageOfTheLine)
{
    run("config");
    run("hist 4");
    prepareMessageTexts();
    const Lines expected = configScreen("4", {" [C] Set history size", " Confirm: Setting completed"});
    uint64_t retried = 0;
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        run("hist 4");
        std::string screen;
        bool struck = false;
        {
            tarvik_test::RedirectedStreams streams("");
            {
                const tarvik_test::NthAllocationFails failing(n);
                session.redraw(streams.screen);
                struck = failing.struck();
            }
            screen = streams.out.taken();
        }
        if (!struck) break;
        ++retried;
        EXPECT_EQ(tarvik_test::linesOf(screen), expected);
        expectCodes("CF_NOP", "NO_ERROR");
    }
    EXPECT_GT(retried, 0u);
}

}  // namespace
