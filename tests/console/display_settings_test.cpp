/*
 * Checks DisplaySettings: lines are clamped to 4–1000 and width to 60–1000. Register rows are half
 * the lines, rounded down and capped by the register count. Stack rows are the lines left once
 * shown registers take theirs. Stack and register pages move by those row counts, and each move
 * call returns true when it refuses and leaves the page as it was. Because the row counts are
 * worked out from the current lines and visibility, changing either changes how far later moves
 * step; reset clears visibility and pages but keeps lines and width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "console/display_settings.h"

namespace {

// 26 register slots, passed to every row and paging call; 52 lines is the first count whose half
// reaches it.
constexpr uint64_t registers = 26;

// Lines and width as given, registers hidden, both pages at the start.
void expectFreshView(const DisplaySettings& settings, const uint64_t& lines, const int32_t& width)
{
    EXPECT_EQ(settings.lines(), lines);
    EXPECT_EQ(settings.width(), width);
    EXPECT_FALSE(settings.registersShown());
    EXPECT_EQ(settings.stackPage(), 0u);
    EXPECT_EQ(settings.registerPage(), 0u);
}

TEST(DisplaySettings, StartsSmallWithRegistersHiddenOnFirstPages) { expectFreshView(DisplaySettings(), 4, 60); }

TEST(DisplaySettings, LinesAreClampedToFourThroughThousand)
{
    const struct {
        uint64_t given;
        uint64_t stored;
    } cases[] = {
        {0, 4}, {3, 4}, {4, 4}, {500, 500}, {1000, 1000}, {1001, 1000}, {std::numeric_limits<uint64_t>::max(), 1000}};
    DisplaySettings settings;
    for (const auto& c : cases) {
        settings.setLines(c.given);
        EXPECT_EQ(settings.lines(), c.stored) << c.given;
    }
}

TEST(DisplaySettings, WidthIsClampedToSixtyThroughThousand)
{
    const struct {
        int32_t given;
        int32_t stored;
    } cases[] = {{std::numeric_limits<int32_t>::min(), 60},
                 {-1, 60},
                 {59, 60},
                 {60, 60},
                 {500, 500},
                 {1000, 1000},
                 {1001, 1000},
                 {std::numeric_limits<int32_t>::max(), 1000}};
    DisplaySettings settings;
    for (const auto& c : cases) {
        settings.setWidth(c.given);
        EXPECT_EQ(settings.width(), c.stored) << c.given;
    }
}

TEST(DisplaySettings, ResetKeepsLinesAndWidth)
{
    DisplaySettings settings;
    settings.setLines(11);
    settings.setWidth(79);
    settings.setRegistersShown(true);
    // With 11 lines and registers shown, there are 5 register rows and 6 stack rows. A 30-deep
    // stack and 26 registers let both pages leave 0, so reset has something to undo.
    ASSERT_FALSE(settings.nextStackPage(30, registers));
    ASSERT_FALSE(settings.nextRegisterPage(registers));

    settings.reset();
    expectFreshView(settings, 11, 79);
}

TEST(DisplaySettings, RegisterRowsTakeAtMostHalfTheLines)
{
    const struct {
        uint64_t lines;
        uint64_t registerLines;
    } cases[] = {{4, 2}, {5, 2}, {11, 5}, {51, 25}, {52, 26}, {53, 26}, {1000, 26}};
    DisplaySettings settings;
    for (const auto& c : cases) {
        settings.setLines(c.lines);
        EXPECT_EQ(settings.registerLines(registers), c.registerLines) << c.lines;
    }
    // With no registers there are no register rows, whatever the lines.
    EXPECT_EQ(settings.registerLines(0), 0u);
}

TEST(DisplaySettings, StackRowsAreTheLinesLeftBesideShownRegisters)
{
    DisplaySettings settings;
    settings.setLines(11);
    EXPECT_EQ(settings.stackLines(registers), 11u);
    settings.setRegistersShown(true);
    // Shown registers take 11/2 = 5 rows, leaving 6; hidden, the stack keeps all 11.
    EXPECT_EQ(settings.stackLines(registers), 6u);
}

TEST(DisplaySettings, StackPagesMoveByTheStackRows)
{
    DisplaySettings settings;
    settings.setRegistersShown(true);  // 4 lines: 2 register rows, 2 stack rows

    // A move goes only while the new page start is below the depth: 0 + 2 is not below 2, so it is
    // refused and returns true.
    EXPECT_TRUE(settings.nextStackPage(2, registers));
    EXPECT_EQ(settings.stackPage(), 0u);

    EXPECT_FALSE(settings.nextStackPage(5, registers));
    EXPECT_EQ(settings.stackPage(), 2u);
    EXPECT_FALSE(settings.nextStackPage(5, registers));
    EXPECT_EQ(settings.stackPage(), 4u);
    // From 4, 4 + 2 = 6 is not below 5, so the page stays at 4.
    EXPECT_TRUE(settings.nextStackPage(5, registers));
    EXPECT_EQ(settings.stackPage(), 4u);

    EXPECT_FALSE(settings.prevStackPage(registers));
    EXPECT_EQ(settings.stackPage(), 2u);
    EXPECT_FALSE(settings.prevStackPage(registers));
    EXPECT_EQ(settings.stackPage(), 0u);
    // At 0 there is nothing to go back to, so the move is refused.
    EXPECT_TRUE(settings.prevStackPage(registers));
    EXPECT_EQ(settings.stackPage(), 0u);
}

TEST(DisplaySettings, PreviousStackPageStopsAtTheTop)
{
    // Page 11 from an 11-line window, then 2-row pages: 9, 7, 5, 3, 1, 0.
    DisplaySettings settings;
    settings.setLines(11);
    // Hidden registers leave 11 stack rows, and 11 is below 12, so the page moves to 11.
    ASSERT_FALSE(settings.nextStackPage(12, registers));
    ASSERT_EQ(settings.stackPage(), 11u);
    settings.setLines(4);
    settings.setRegistersShown(true);
    // Going back by 2 from 1 stops at 0 rather than going below it.
    for (const uint64_t expected : {9u, 7u, 5u, 3u, 1u, 0u}) {
        EXPECT_FALSE(settings.prevStackPage(registers));
        EXPECT_EQ(settings.stackPage(), expected);
    }
    EXPECT_TRUE(settings.prevStackPage(registers));
}

TEST(DisplaySettings, NextStackPageRefusesWhenTheStackShrankBelowThePage)
{
    DisplaySettings settings;
    ASSERT_FALSE(settings.nextStackPage(10, registers));
    ASSERT_EQ(settings.stackPage(), 4u);
    // Page 4 plus 4 rows is 8, not below 3, so the page stays; a depth of 0 is refused the same
    // way.
    EXPECT_TRUE(settings.nextStackPage(3, registers));
    EXPECT_EQ(settings.stackPage(), 4u);
    EXPECT_TRUE(settings.nextStackPage(0, registers));

    settings.setLines(1000);
    // 4 + 1000 = 1004 is below the largest depth, so the page moves by the full 1000 rows.
    EXPECT_FALSE(settings.nextStackPage(std::numeric_limits<uint64_t>::max(), registers));
    EXPECT_EQ(settings.stackPage(), 1004u);
}

TEST(DisplaySettings, FirstAndResetStackPageReturnToTheTop)
{
    DisplaySettings settings;
    ASSERT_FALSE(settings.nextStackPage(10, registers));
    EXPECT_FALSE(settings.firstStackPage());
    EXPECT_EQ(settings.stackPage(), 0u);
    // At the top already, firstStackPage still returns false, where prevStackPage would return
    // true.
    EXPECT_FALSE(settings.firstStackPage());

    ASSERT_FALSE(settings.nextStackPage(10, registers));
    settings.resetStackPage();
    EXPECT_EQ(settings.stackPage(), 0u);
}

TEST(DisplaySettings, RegisterPagesMoveByTheRegisterRowsWhetherShownOrNot)
{
    DisplaySettings settings;
    settings.setLines(11);  // 5 register rows
    for (const uint64_t expected : {5u, 10u, 15u, 20u, 25u}) {
        EXPECT_FALSE(settings.nextRegisterPage(registers));
        EXPECT_EQ(settings.registerPage(), expected);
    }
    // 25 + 5 = 30 is not below 26, so the page holds at 25.
    EXPECT_TRUE(settings.nextRegisterPage(registers));
    EXPECT_EQ(settings.registerPage(), 25u);

    EXPECT_FALSE(settings.prevRegisterPage(registers));
    EXPECT_EQ(settings.registerPage(), 20u);
    EXPECT_FALSE(settings.firstRegisterPage());
    EXPECT_EQ(settings.registerPage(), 0u);
    EXPECT_TRUE(settings.prevRegisterPage(registers));

    settings.setLines(52);
    // 52 lines give 26 register rows; 0 + 26 is not below 26, so one page holds every register and
    // the move is refused.
    EXPECT_TRUE(settings.nextRegisterPage(registers));
    EXPECT_EQ(settings.registerPage(), 0u);
}

}  // namespace
