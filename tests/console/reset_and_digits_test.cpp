/*
 * Tests the console's reset command and its digit-count question by feeding whole lines to a
 * session through SessionTest's run. Each question ("reset", "digit", "disp") sets a pending state
 * that only a later line can answer. The tests check the operation and error codes left after each
 * answer, whether a prompt is still pending, and which settings an answer changes or keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/session_test_support.h"
#include "engine/calculator/keyword_table.h"

namespace {

using tarvik_test::SessionTest;
using Stack = std::vector<std::string>;

class ResetAndDigits : public SessionTest {
protected:
    // Shortcut to the session's floating display, whose digit counts the checks read.
    const FloatingDisplay& floating() const { return session.stringEngine().floatingDisplay(); }
};

TEST_F(ResetAndDigits, ConfirmedResetEmptiesTheCalculatorButKeepsTheConsoleLayout)
{
    // Every setting is moved off its default first, so the checks after the reset can tell which
    // ones come back and which ones stay.
    run("1 2 stra");
    session.history().setLimit(3);
    tarvik_test::setAngleMode(session, AngleMode::Degree);
    session.stringEngine().setTypeDisplay(TypeDisplay::Off);
    session.stringEngine().floatingDisplay().setFixedDigits(2);
    session.displaySettings().setLines(20);
    session.displaySettings().setWidth(100);
    session.displaySettings().setRegistersShown(true);
    session.wordSize().set(WordSize::Byte);
    session.pendingInput().setLastFromUnit(0x101);

    run("reset");
    expectCodes("H_REST", "CNFM");
    EXPECT_EQ(prompt(), PendingState::ResetConfirmation);
    run("Y 5");  // the rest of the line is dropped

    expectCodes("H_REST", "DONE");
    EXPECT_TRUE(session.state().stack().empty());
    EXPECT_EQ(describeRegister(0), "null");
    EXPECT_EQ(session.calculator().operatorMap().size(), engine::keywordTable.size());
    EXPECT_EQ(storedSteps(), 0u);
    // The history limit set to 3 above returns to 10, like the angle mode, type display and fixed
    // digits below it.
    EXPECT_EQ(session.history().historySize(), 10u);
    EXPECT_EQ(session.angleMode(), AngleMode::Radian);
    EXPECT_EQ(session.stringEngine().typeDisplay(), TypeDisplay::Long);
    EXPECT_EQ(floating().fixedDigits(), 9);
    EXPECT_FALSE(session.displaySettings().registersShown());
    // Line count, width, word size and the last unit are kept by the reset.
    EXPECT_EQ(session.displaySettings().lines(), 20u);
    EXPECT_EQ(session.displaySettings().width(), 100);
    EXPECT_EQ(session.wordSize().get(), WordSize::Byte);
    EXPECT_EQ(session.pendingInput().lastFromUnit(), 0x101u);
}

TEST_F(ResetAndDigits, ResetNeedsItsAnswerOnALaterLine)
{
    run("1");
    // An answer on the same line as "reset" does not count: the question stays open and the stack
    // is untouched.
    run("reset y");
    EXPECT_EQ(prompt(), PendingState::ResetConfirmation);
    EXPECT_EQ(stack(), Stack{"Integer 1"});

    run("n");
    expectCodes("H_REST", "CNCL");
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(prompt(), PendingState::None);

    run("rst");
    // An answer other than yes or no gives INV_IN and closes the question without resetting
    // anything.
    run("maybe");
    expectCodes("H_REST", "INV_IN");
    EXPECT_EQ(prompt(), PendingState::None);
    EXPECT_EQ(stack(), Stack{"Integer 1"});
}

TEST_F(ResetAndDigits, DigitCountIsAskedForTheCurrentModeAndClamped)
{
    struct Case {
        int32_t mode;
        std::string answer;
        std::string operationCode;
        std::string errorCode;
        int32_t digits;
    };
    // Std clamps 0 up to 1 (S_MIN), Fix accepts 0, Sci clamps 40 down to 15 (S_MAX), and "007" is
    // read as 7.
    const std::vector<Case> cases = {
        {FloatingMode::Std, "0", "D_STD", "S_MIN", 1},   {FloatingMode::Fix, "0", "D_FIX", "S_NRM", 0},
        {FloatingMode::Sci, "40", "D_SCI", "S_MAX", 15}, {FloatingMode::Eng, "007", "D_ENG", "S_NRM", 7},
        {FloatingMode::Std, "15", "D_STD", "S_NRM", 15},
    };
    const auto digitsOf = [](const FloatingDisplay& f, const int32_t& mode) {
        // The mode value is used as an index here and as an offset from StandardDigits, so both
        // depend on the order Std, Fix, Sci, Eng.
        const int32_t counts[] = {f.standardDigits(), f.fixedDigits(), f.scientificDigits(), f.engineeringDigits()};
        return counts[mode];
    };
    for (const Case& c : cases) {
        // A fresh session for each case, so an earlier answer cannot carry over.
        ConsoleSession fresh;
        fresh.stringEngine().floatingDisplay().setMode(c.mode);
        fresh.processLine("digit");
        EXPECT_EQ(fresh.state().errorCode(), "WAIT_INT");
        EXPECT_EQ(fresh.pendingInput().state(), PendingState::StandardDigits + c.mode);
        fresh.processLine(c.answer);
        EXPECT_EQ(fresh.state().operationCode(), c.operationCode) << c.answer;
        EXPECT_EQ(fresh.state().errorCode(), c.errorCode) << c.answer;
        EXPECT_EQ(digitsOf(fresh.stringEngine().floatingDisplay(), c.mode), c.digits) << c.answer;
        EXPECT_EQ(fresh.stringEngine().floatingDisplay().mode(), c.mode);
        EXPECT_EQ(fresh.pendingInput().state(), PendingState::None);
        EXPECT_TRUE(fresh.state().stack().empty());
    }
}

TEST_F(ResetAndDigits, ADigitAnswerThatIsNoPlainNumberChangesNothing)
{
    // "disp" asks the same question as "digit" in standard mode; a sign, a fraction or a letter is
    // rejected and closes the prompt.
    for (const char* answer : {"-2", "2.5", "+3", "x"}) {
        run("disp");
        run(answer);
        expectCodes("D_STD", "INV_IN");
        EXPECT_EQ(prompt(), PendingState::None);
    }
    run("digit");
    // Eleven digits do not fit an int32_t, so this gives ERR_IN and the count stays at 9.
    run("99999999999");
    expectCodes("ERROR", "ERR_IN");
    EXPECT_EQ(prompt(), PendingState::None);
    EXPECT_EQ(floating().standardDigits(), 9);
    EXPECT_TRUE(session.state().stack().empty());
}

TEST_F(ResetAndDigits, TheNumberEndsTheLineOfItsQuestion)
{
    // The 4 answers the question; 5 and 6 are dropped rather than pushed or stored as steps.
    run("digit 4 5 6");
    expectCodes("D_STD", "S_NRM");
    EXPECT_EQ(floating().standardDigits(), 4);
    EXPECT_TRUE(session.state().stack().empty());
    EXPECT_EQ(storedSteps(), 0u);
}

TEST_F(ResetAndDigits, ANewQuestionReplacesThePendingOne)
{
    run("reset");
    // "digit" replaces the open reset question, and the second "reset" replaces it again.
    run("digit");
    EXPECT_EQ(prompt(), PendingState::StandardDigits);
    run("reset");
    EXPECT_EQ(prompt(), PendingState::ResetConfirmation);
}

}  // namespace
