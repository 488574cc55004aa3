#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

using tarvik_test::SessionTest;
using Stack = std::vector<std::string>;

class Macros : public SessionTest {
protected:
    void SetUp() override { addTestKeywords(); }
};

TEST_F(Macros, RunReplacesTheStringByWhatItsWordsDo)
{
    run("5 \"1 t_push  stra\" RUN");
    expectCodes("H_MACRO", "NO_ERROR");
    EXPECT_EQ(stack(), (Stack{"Integer 5", "Integer 1"}));
    EXPECT_EQ(describeRegister(0), "Integer 7");
    EXPECT_EQ(storedSteps(), 1u);
}

TEST_F(Macros, RunNeedsAStringOnTop)
{
    run("run");
    expectCodes("H_MACRO", "FEW_ARG");
    run("4 run");
    expectCodes("H_MACRO", "BAD_TYPE");
    EXPECT_EQ(stack(), Stack{"Integer 4"});
}

TEST_F(Macros, AStringWithoutWordsIsConsumed)
{
    run("\" \" run 9");
    expectCodes("H_MACRO", "EMP_IN");
    EXPECT_TRUE(session.state().stack().empty());
    EXPECT_EQ(storedSteps(), 1u);
}

TEST_F(Macros, AFailingWordKeepsTheWordsBeforeItAndOneUndoTakesAllBack)
{
    run("\"5 nosuchword 6\"");
    run("run 8");
    expectCodes("H_MACRO", "KW_ERR");
    EXPECT_EQ(stack(), Stack{"Integer 5"});
    EXPECT_FALSE(session.history().undo(session.state()));
    EXPECT_EQ(stack(), Stack{"EString 5 nosuchword 6"});

    run("\"1 t_fail 2\" run");
    expectCodes("H_MACRO", "T_FAIL");
    EXPECT_EQ(stack().back(), "Integer 1");

    run("\"3 U18446744073709551616\" run");
    expectCodes("H_MACRO", "ERR_IN");
    EXPECT_EQ(stack().back(), "Integer 3");
}

TEST_F(Macros, OnlyStackWordsWorkInsideAMacro)
{
    for (const char* text : {"run", "conv", "reset", "digit", "undo", "exit"}) {
        ConsoleSession fresh;
        fresh.processLine("1 \"" + std::string(text) + "\" run");
        EXPECT_EQ(fresh.state().operationCode(), "H_MACRO") << text;
        EXPECT_EQ(fresh.state().errorCode(), "KW_ERR") << text;
        EXPECT_EQ(fresh.pendingInput().state(), PendingState::None) << text;
        EXPECT_EQ(fresh.status(), 0) << text;
    }
}

TEST_F(Macros, AngleWordsAndRegisterCommandsRunInsideAMacro)
{
    run("\"8 STRC\" run");
    EXPECT_EQ(describeRegister(2), "Integer 8");
    // The store took the 8: the sine is reached and finds no argument.
    run("\"sin\" run");
    expectCodes("H_MACRO", "FEW_ARG");
}

// A failing word of a macro, memory being short or not, ends the macro with
// the string consumed and the words before it done.
TEST_F(Macros, AWordMemoryCannotHoldFailsTheMacroAtThatWord)
{
    engine::ElementVector entries = engine::ElementVector(999, tarvik_test::integer(4));
    entries.push_back(tarvik_test::string("1 dd"));
    setFullStack(entries);
    runWithoutRoomToGrow("run");
    expectCodes("H_MACRO", "TOO_LRGE");
    EXPECT_EQ(stack().size(), 1000u);
    EXPECT_EQ(stack().back(), "Integer 1");
    EXPECT_EQ(storedSteps(), 1u);
}

// The refused macro keeps its string and ends its line: a drop after it does
// not run.
TEST_F(Macros, AMacroTooLargeToSplitIsRefusedWithItsStringKeptAndEndsItsLine)
{
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "1 ";
    for (const char* line : {"run", "run drop"}) {
        setFullStack({tarvik_test::string(text)});
        const engine::ElementVector before = tarvik_test::entriesOf(session.state().stack());
        {
            // The text's copy goes through; its list of 2000 words does not.
            const tarvik_test::LargeAllocationsFail failing(16 * 1024);
            run(line);
        }
        expectCodes("H_MACRO", "TOO_LRGE");
        EXPECT_TRUE(session.state().stack() == before) << line;
        EXPECT_EQ(storedSteps(), 0u) << line;
    }
}

}  // namespace
