/*
 * Checks that StackViewLayout derives its column widths from the stack depth, the formatter's type
 * display and the screen width, and its row counts and page positions from DisplaySettings. Each
 * layout is built from a CalculatorState, a StringEngine and DisplaySettings, so each test sets
 * those three up before reading the layout's fields.
 */
#include "console/stack_view_layout.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "console/session_test_support.h"

namespace {

// One row of expectations: the first three fields are inputs, and the last three are the column
// widths the layout must give for them.
struct WidthCase {
    int32_t typeDisplay;
    int32_t width;
    uint64_t stackDepth;
    int32_t indexWidth;
    int32_t typeWidth;
    int32_t valueWidth;
};

TEST(StackViewLayout, ColumnWidthsLeaveARowOneCharacterNarrowerThanTheScreen)
{
    // The index column is three wide up to a depth of 999 and gains one for each further decimal
    // digit, as 1000 gives 4 and 100000 gives 6; the type column is 10 for Long, 5 for Short and 0
    // for Off.
    const WidthCase cases[] = {
        {TypeDisplay::Long, 79, 0, 3, 10, 60},    {TypeDisplay::Long, 79, 999, 3, 10, 60},
        {TypeDisplay::Long, 79, 1000, 4, 10, 59}, {TypeDisplay::Off, 79, 5, 3, 0, 73},
        {TypeDisplay::Short, 79, 5, 3, 5, 65},    {TypeDisplay::Long, 60, 12345, 5, 10, 39},
        {TypeDisplay::Long, 1000, 0, 3, 10, 981}, {TypeDisplay::Short, 1000, 100000, 6, 5, 983},
    };
    for (const WidthCase& c : cases) {
        CalculatorState state;
        // Only the count of entries matters here, so the stack is filled with that many empty
        // elements.
        state.stack() = engine::ElementVector(static_cast<std::size_t>(c.stackDepth));
        engine::StringEngine formatter;
        formatter.setTypeDisplay(c.typeDisplay);
        DisplaySettings display;
        display.setWidth(c.width);
        const StackViewLayout layout(state, formatter, display);
        EXPECT_EQ(layout.stackDepth, c.stackDepth);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.indexWidth, c.indexWidth) << c.stackDepth;
        EXPECT_EQ(layout.typeWidth, c.typeWidth) << c.typeDisplay;
        EXPECT_EQ(layout.valueWidth, c.valueWidth) << c.typeDisplay << " " << c.width << " " << c.stackDepth;
        // A type column takes three characters beyond its width, and none when types are off; for
        // Long at width 79 and depth 0 that is 3 + 2 + 13 + 60 = 78.
        const int32_t typeColumn = c.typeWidth == 0 ? 0 : c.typeWidth + 3;
        EXPECT_EQ(layout.indexWidth + 2 + typeColumn + layout.valueWidth, c.width - 1);
    }
}

TEST(StackViewLayout, RowsAndPagesComeFromTheDisplaySettings)
{
    CalculatorState state = tarvik_test::stateWithRegisters();
    state.stack() = engine::ElementVector(9);
    engine::StringEngine formatter;
    DisplaySettings display;
    display.setLines(11);

    StackViewLayout hidden(state, formatter, display);
    EXPECT_FALSE(hidden.registersShown);
    EXPECT_EQ(hidden.lines, 11u);
    // With registers hidden, all eleven lines go to the stack, yet the register line count is
    // still expected to be 5.
    EXPECT_EQ(hidden.stackLines, 11u);
    EXPECT_EQ(hidden.registerLines, 5u);
    EXPECT_EQ(hidden.registerCount, 26u);

    // Showing registers takes their 5 lines from the stack's 11, leaving 6, and each page step is
    // expected to move by the rows its part shows.
    display.setRegistersShown(true);
    display.nextRegisterPage(26);
    display.nextStackPage(9, 26);
    const StackViewLayout shown(state, formatter, display);
    EXPECT_TRUE(shown.registersShown);
    EXPECT_EQ(shown.stackLines, 6u);
    EXPECT_EQ(shown.registerLines, 5u);
    EXPECT_EQ(shown.stackPage, 6u);
    EXPECT_EQ(shown.registerPage, 5u);

    hidden.clear();
    // A cleared layout must match a default-constructed one, with every count and width at zero.
    const StackViewLayout empty;
    for (const StackViewLayout* layout : {static_cast<const StackViewLayout*>(&hidden), &empty}) {
        EXPECT_FALSE(layout->registersShown);
        EXPECT_EQ(layout->lines + layout->stackLines + layout->registerLines + layout->stackPage +
                      layout->registerPage + layout->stackDepth + layout->registerCount,
                  0u);
        EXPECT_EQ(layout->width, 0);
        EXPECT_EQ(layout->indexWidth, 0);
        EXPECT_EQ(layout->typeWidth, 0);
        EXPECT_EQ(layout->valueWidth, 0);
    }
}

// Levels 1 to 3 take the letters X, Y and Z, and deeper levels their number; registers 0 to 25 are
// A to Z.
TEST(StackViewLayout, LevelsAndRegistersAreNamed)
{
    EXPECT_EQ(stackLevelName(1), "X");
    EXPECT_EQ(stackLevelName(2), "Y");
    EXPECT_EQ(stackLevelName(3), "Z");
    EXPECT_EQ(stackLevelName(4), "4");
    EXPECT_EQ(stackLevelName(1000), "1000");
    EXPECT_EQ(registerName(0), "A");
    EXPECT_EQ(registerName(25), "Z");
}

}  // namespace
