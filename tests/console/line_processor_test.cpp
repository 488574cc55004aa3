#include <gtest/gtest.h>

#include <utility>

#include <cstddef>
#include <string>
#include <vector>

#include "console/command_tables.h"
#include "console/platform.h"
#include "console/session_test_support.h"
#include "support/allocation_failure.h"
#include "support/stack_contents.h"

namespace {

using tarvik_test::SessionTest;
using tarvik_test::StreamCapture;
using Stack = std::vector<std::string>;

class LineProcessor : public SessionTest {
protected:
    void SetUp() override { addTestKeywords(); }

    // Undoes one step through the history, as the undo command does.
    Stack stackAfterUndo()
    {
        EXPECT_FALSE(session.history().undo(session.state()));
        return stack();
    }
};

TEST_F(LineProcessor, ALineOfWordsIsRecordedOnce)
{
    run("1 2 t_push");
    expectCodes("T_PUSH", "NO_ERROR");
    EXPECT_EQ(stack(), (Stack{"Integer 1", "Integer 2", "Integer 7"}));
    EXPECT_EQ(storedSteps(), 1u);
    EXPECT_TRUE(stackAfterUndo().empty());
}

// A word is alone on its line whatever blanks surround it; a line of blanks holds none.
TEST_F(LineProcessor, BlanksAroundALoneWordLeaveItAlone)
{
    run("1 2");
    run(" \tundo \r");
    EXPECT_EQ(stack(), Stack{});
    run("  \t ");
    expectCodes("ERROR", "EMP_IN");
    EXPECT_EQ(storedSteps(), 1u);
}

TEST_F(LineProcessor, AWordNobodyTakesDropsTheRestButKeepsWhatWentBefore)
{
    run("1 nosuchword 2");
    expectCodes("ERROR", "KW_ERR");
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(storedSteps(), 1u);
}

TEST_F(LineProcessor, AFailedWordKeepsItsCodesAndDropsTheRest)
{
    run("1 t_fail 2");
    expectCodes("T_OP", "T_FAIL");
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(storedSteps(), 1u);

    run("t_fail 3");
    EXPECT_EQ(storedSteps(), 1u);  // nothing done, nothing recorded

    run("4 U18446744073709551616");  // a malformed literal
    expectCodes("ERROR", "ERR_IN");
    EXPECT_EQ(stack(), (Stack{"Integer 1", "Integer 4"}));
}

TEST_F(LineProcessor, EachRecordedLineReturnsToTheFirstStackPage)
{
    run(std::vector<std::string>(20, "1"));
    ASSERT_FALSE(session.displaySettings().nextStackPage(20, 26));
    run("2");
    EXPECT_EQ(session.displaySettings().stackPage(), 0u);
}

TEST_F(LineProcessor, SeparatorsOnlyAreEmptyInputAndCancelTheQuestion)
{
    run("reset");
    run(" \t ");
    expectCodes("ERROR", "EMP_IN");
    EXPECT_EQ(prompt(), PendingState::None);
    EXPECT_EQ(storedSteps(), 0u);
}

TEST_F(LineProcessor, EmptyLineCancelsAQuestionOrElseDuplicates)
{
    run("reset");
    run("");
    expectCodes("H_NOP", "NO_ERROR");
    EXPECT_EQ(prompt(), PendingState::None);

    addKeyword("dup", [](CalculatorState& state) {
        if (state.stack().empty()) return true;
        state.setOperationCode("T_DUP");
        state.setErrorCode("NO_ERROR");
        state.stack().push_back(state.stack().back());
        return false;
    });
    run("");  // fails on the empty stack: nothing recorded
    EXPECT_EQ(storedSteps(), 0u);
    run("5");
    run("");
    expectCodes("T_DUP", "NO_ERROR");
    EXPECT_EQ(stack(), (Stack{"Integer 5", "Integer 5"}));
    EXPECT_EQ(storedSteps(), 2u);
}

TEST_F(LineProcessor, RegisterCommandsTakeTheLetterInAnyCase)
{
    run("5 STRA 6 strb");
    expectCodes("R_STO", "NO_ERROR");
    EXPECT_EQ(describeRegister(0), "Integer 5");
    EXPECT_EQ(describeRegister(1), "Integer 6");

    run("10 +ra");
    EXPECT_EQ(describeRegister(0), "Integer 15");
    run("ldra ira Ldra");
    EXPECT_EQ(stack(), (Stack{"Integer 15", "Integer 16"}));

    run("str a");  // two words: "str" is no register command
    expectCodes("ERROR", "KW_ERR");
    run("+r1");
    expectCodes("ERROR", "KW_ERR");
    run("ldrz");  // an empty register
    expectCodes("R_LD", "REG_ND");
}

TEST_F(LineProcessor, AQuotedWordWithBlanksIsOneString)
{
    run("\"a b\"");
    expectCodes("PUSH_S", "STR");
    EXPECT_EQ(stack(), Stack{"EString a b"});

    run("\"open end");
    expectCodes("ERROR", "KW_ERR");
    EXPECT_EQ(stack().size(), 1u);
}

// The words are read in place: a long text is copied once, into its element,
// so memory for one copy and a half takes it, alone on its line or among
// other words.
TEST_F(LineProcessor, ALongTextIsCopiedOnceIntoItsElement)
{
    const std::string text(std::size_t{1} << 20, 'a');
    for (const std::string& line : {"\"" + text + "\"", "1 \"" + text + "\" 2"}) {
        ConsoleSession fresh;
        {
            const tarvik_test::LittleMemoryLeft little(text.size() + text.size() / 2);
            fresh.processLine(line);
        }
        EXPECT_EQ(fresh.state().errorCode(), line.front() == '"' ? "STR" : "INT");
        const ElementStack& entries = fresh.state().stack();
        ASSERT_GE(entries.size(), 1u);
        const engine::ElementPtr& element = entries[line.front() == '"' ? 0 : 1];
        ASSERT_EQ(element->type(), engine::ElementType::EString);
        EXPECT_EQ(static_cast<const engine::EString&>(*element).viewText(), text);
    }
}

// A lone word goes to the one-word commands only when it begins with a letter
// and is short: every command of the tables, typed alone in upper case, still
// runs as its command.
TEST(LoneWords, EveryOneWordCommandIsTakenInUpperCase)
{
    std::vector<CommandWordCode> commands = displayModeWordCodes();
    for (const CommandWordCode& paging : pagingWordCodes()) commands.push_back(paging);
    commands.push_back({"undo", "HS_UNDO", {}});
    commands.push_back({"redo", "HS_REDO", {}});
    for (const CommandWordCode& command : commands) {
        std::string upper(command.word);
        for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        SCOPED_TRACE(upper);
        ConsoleSession fresh;
        fresh.processLine("1 2 3");
        fresh.processLine(upper);
        const std::string code = fresh.state().operationCode();
        EXPECT_TRUE(code == command.code || code == command.offCode) << code;
    }
}

TEST_F(LineProcessor, AnEngineFaultIsShownTwiceAndStopsTheProgram)
{
    StreamCapture streams("ab");
    run("1 t_fault 2");
    EXPECT_EQ(streams.out(), "NULLPTR\nFrom: engine::GeneralProcessor::addBinary\nNULLPTR\n");
    EXPECT_EQ(streams.unread(), "");  // one key for each report
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
    EXPECT_EQ(stack(), Stack{"Integer 1"});
    EXPECT_EQ(storedSteps(), 0u);
}

TEST_F(LineProcessor, AnyOtherExceptionIsShownOnceAndStopsTheProgram)
{
    addKeyword("t_std", [](CalculatorState&) -> bool { throw std::runtime_error("broken"); });
    addKeyword("t_odd", [](CalculatorState&) -> bool { throw 42; });
    {
        StreamCapture streams("xy");
        run("t_std");
        EXPECT_EQ(streams.out(), "broken\n");
        EXPECT_EQ(streams.unread(), "y");
        EXPECT_TRUE(session.isExitRequested());
        EXPECT_TRUE(session.isFatal());
    }
    ConsoleSession other;
    other.calculator().operatorMap()["t_odd"] = session.calculator().operatorMap()["t_odd"];
    StreamCapture streams;  // at the end of input the key wait returns at once
    other.processLine("t_odd");
    EXPECT_EQ(streams.out(), "Unknown exception!\n");
    EXPECT_EQ(other.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
}

// Each word needs one entry more than the stack's vector holds.
TEST_F(LineProcessor, AWordMemoryCannotHoldIsRefusedAndTheSessionGoesOn)
{
    struct Case {
        std::string line;
        std::string operationCode;
    };
    const std::vector<Case> cases = {
        {"5", "PUSH_N"},    // a literal
        {"dd", "OP_DDUP"},  // a keyword
        {"ldra", "R_LD"},   // a register command
        {"", "OP_DUP"},     // the empty line, which repeats X
    };
    session.state().registers()[0] = tarvik_test::integer(9);
    const engine::ElementVector registersBefore = session.state().registers();
    for (const Case& row : cases) {
        SCOPED_TRACE("\"" + row.line + "\"");
        setFullStack(engine::ElementVector(1000, tarvik_test::integer(4)));
        const engine::ElementVector before = tarvik_test::entriesOf(session.state().stack());
        runWithoutRoomToGrow(row.line);
        expectCodes(row.operationCode, "TOO_LRGE");
        EXPECT_TRUE(session.state().stack() == before);
        EXPECT_TRUE(session.state().registers() == registersBefore);
        EXPECT_EQ(storedSteps(), 0u);  // nothing done, nothing recorded
        EXPECT_EQ(session.status(), 0);
    }
    run("depth");
    expectCodes("OP_DPTH", "NO_ERROR");
}

TEST_F(LineProcessor, AWordMemoryCannotHoldEndsTheLineAfterTheWordsBeforeIt)
{
    setFullStack(engine::ElementVector(1000, tarvik_test::integer(4)));
    // The drop makes room for one entry, not for two.
    runWithoutRoomToGrow("drop 5 6 7");
    expectCodes("PUSH_N", "TOO_LRGE");
    EXPECT_EQ(stack().size(), 1000u);
    EXPECT_EQ(stack().back(), "Integer 5");
    EXPECT_EQ(storedSteps(), 1u);
}

// The words after the refused one do not run, not even those that would need
// no memory: a drop, a store into a register.
TEST_F(LineProcessor, AWordMemoryCannotHoldStopsTheWordsAfterIt)
{
    struct Case {
        std::string line;
        std::string operationCode;
    };
    const std::vector<Case> cases = {
        {"5 drop", "PUSH_N"},
        {"dd stra", "OP_DDUP"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE("\"" + row.line + "\"");
        session.state().registers()[0] = nullptr;
        setFullStack(engine::ElementVector(1000, tarvik_test::integer(4)));
        const engine::ElementVector before = tarvik_test::entriesOf(session.state().stack());
        runWithoutRoomToGrow(row.line);
        expectCodes(row.operationCode, "TOO_LRGE");
        EXPECT_TRUE(session.state().stack() == before);
        EXPECT_EQ(std::as_const(session.state()).registers()[0], nullptr);
        EXPECT_EQ(storedSteps(), 0u);
    }
}

// Memory running out at each step of a word in turn: the refusal stands under
// the title the word shows when it runs (a literal of each kind, an operator,
// an angle word, a register command), never under that of the word before.
TEST(LineRefusals, AWordRefusedForWantOfMemoryShowsItsOwnTitle)
{
    // Makes the operators of the words below, then leaves the title of "+".
    const std::string before = "2 sq sin stra 1 2 +";
    for (const std::string line : {"5", "2.5", "1e-3", "3k", "5i", "-i", "inf", "0xFF", "u300", "true", "F", "pi",
                                   "a4.s", "\"text\"", "sq", "sin", "ldra", "+ra"}) {
        SCOPED_TRACE(line);
        ConsoleSession succeeding;
        succeeding.processLine(before);
        succeeding.processLine(line);
        const std::string ownTitle = succeeding.state().operationCode();
        ASSERT_NE(ownTitle, "OP_ADD");
        ASSERT_NE(succeeding.state().errorCode(), "TOO_LRGE");
        bool refused = false;
        for (uint64_t n = 1;; ++n) {
            ConsoleSession session;
            session.processLine(before);
            ASSERT_EQ(session.state().operationCode(), "OP_ADD");
            // No room to spare: a word that pushes must take memory for it.
            session.state().stack() = engine::ElementVector(tarvik_test::entriesOf(session.state().stack()));
            // Nor any undo step to give up for a second try: the refusal stands.
            session.history().giveUpOldestSteps(session.history().storedSteps());
            bool struck = false;
            {
                // Two in a row: the try made once room was made fails too.
                const tarvik_test::NthAllocationFails failing(n, 2);
                session.processLine(line);
                struck = failing.struck();
            }
            if (!struck) break;
            if (session.state().errorCode() != "TOO_LRGE") continue;
            refused = true;
            EXPECT_EQ(session.state().operationCode(), ownTitle) << "allocation " << n;
        }
        EXPECT_TRUE(refused);
    }
}

// A line refused before it was known what its words are stands under
// "ERROR" ("OPERATIONAL ERROR"), whichever step ran out: copying or splitting
// it, lowering a word to look it up, a line of configuration mode.
TEST(LineRefusals, ALineRefusedBeforeItsWordsAreKnownIsAnOperationalError)
{
    const std::string unknown = "NOSUCHWORDINCAPITALLETTERS";
    const struct {
        std::string screen;
        std::string line;
    } cases[] = {
        {"calc", unknown},
        {"config", unknown},
        {"config", "hist 5 " + unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        uint64_t refusals = 0;
        for (uint64_t n = 1;; ++n) {
            ConsoleSession session;
            session.processLine("1 2 +");
            session.processLine(c.screen);
            bool struck = false;
            {
                // Two in a row: the try made once room was made fails too.
                const tarvik_test::NthAllocationFails failing(n, 2);
                session.processLine(c.line);
                struck = failing.struck();
            }
            if (!struck) break;
            if (session.state().errorCode() != "TOO_LRGE") continue;
            EXPECT_EQ(session.state().operationCode(), "ERROR") << "allocation " << n;
            ++refusals;
        }
        // The line copied or split, then the word lowered to be looked up.
        EXPECT_GE(refusals, 2u);
    }
}

// A question whose answer memory cannot take is dropped, as an empty line
// drops it: the next line runs as a line of its own. Here the answer comes
// while the memory set aside for drawing is not back, which refuses every line
// that may add to memory (the reset answer only takes away, and runs).
TEST(LineRefusals, ALineRefusedWhileAQuestionWaitsDropsTheQuestion)
{
    const struct {
        const char* question;
        int32_t prompt;
        const char* answer;
    } cases[] = {
        {"conv", PendingState::ConversionSource, "ft"},
        {"conv ft", PendingState::ConversionTarget, "m"},
        {"digit", PendingState::StandardDigits, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        ConsoleSession session;
        session.processLine("5");
        session.processLine(c.question);
        ASSERT_EQ(session.pendingInput().state(), c.prompt);
        {
            tarvik_test::RedirectedStreams streams("");
            tarvik_test::redrawLeavingTheDrawingMemoryOut(session, streams.screen);
            const tarvik_test::LargeAllocationsFail failing(MemoryPolicy::Reserve::pieceBytes);
            session.processLine(c.answer);
        }
        EXPECT_EQ(session.state().operationCode(), "ERROR");
        EXPECT_EQ(session.state().errorCode(), "TOO_LRGE");
        EXPECT_EQ(session.pendingInput().state(), PendingState::None);
        session.processLine("drop");
        EXPECT_EQ(session.state().operationCode(), "OP_DROP");
        EXPECT_EQ(session.state().errorCode(), "NO_ERROR");
        EXPECT_TRUE(session.state().stack().empty());
    }
}

// A configuration answer that memory cannot take is dropped with its
// question, as a calculator answer is: the number typed next answers nothing.
// The answer is one word of 4,000,000 digits, refused where the word is
// copied to be matched with the screen words, where the line is split into
// words, or where its one word is lowered once the split fitted.
TEST(LineRefusals, AConfigurationAnswerRefusedForWantOfMemoryDropsTheQuestion)
{
    struct Question {
        const char* command;
        const char* answer;
        uint64_t (*setting)(const ConsoleSession& session);
    };
    const Question questions[] = {
        {"hist", "5", [](const ConsoleSession& s) { return s.history().historySize(); }},
        {"lines", "50", [](const ConsoleSession& s) { return s.displaySettings().lines(); }},
        {"width", "100", [](const ConsoleSession& s) { return static_cast<uint64_t>(s.displaySettings().width()); }},
    };
    const std::string digits(4'000'000, '1');
    for (const Question& question : questions) {
        for (const std::size_t room : {std::size_t{2} << 20, std::size_t{6} << 20, std::size_t{10} << 20}) {
            SCOPED_TRACE(testing::Message() << question.command << " with " << (room >> 20) << " MiB left");
            ConsoleSession session;
            session.processLine("config");
            session.processLine(question.command);
            ASSERT_NE(session.pendingInput().state(), PendingState::None);
            const uint64_t before = question.setting(session);
            {
                const tarvik_test::LittleMemoryLeft memory(room);
                session.processLine(digits);
            }
            EXPECT_EQ(session.state().errorCode(), "TOO_LRGE");
            EXPECT_EQ(session.pendingInput().state(), PendingState::None);
            session.processLine(question.answer);
            EXPECT_EQ(question.setting(session), before);
            EXPECT_EQ(session.state().errorCode(), "KW_ERR");
        }
    }
}

// A unit word memory cannot take is refused under the conversion's title and
// ends the conversion, at whichever of its steps memory runs out.
TEST(LineRefusals, AUnitWordRefusedForWantOfMemoryEndsTheConversion)
{
    const std::string longUnitWord(40, 'M');
    for (const char* question : {"conv", "conv ft"}) {
        SCOPED_TRACE(question);
        bool refusedAsAnAnswer = false;
        for (uint64_t n = 1;; ++n) {
            ConsoleSession session;
            session.processLine("5");
            session.processLine(question);
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failing(n);
                session.processLine(longUnitWord);
                struck = failing.struck();
            }
            if (!struck) break;
            EXPECT_EQ(session.pendingInput().state(), PendingState::None) << "allocation " << n;
            refusedAsAnAnswer = refusedAsAnAnswer || session.state().operationCode() == "H_CONV";
            session.processLine("drop");
            EXPECT_TRUE(session.state().stack().empty()) << "allocation " << n;
        }
        EXPECT_TRUE(refusedAsAnAnswer);
    }
}

TEST_F(LineProcessor, KeywordsAndAngleWordsAreFoundLowerCased)
{
    run("T_PUSH");
    expectCodes("T_PUSH", "NO_ERROR");
    // An angle word is taken by the operator of the current angle mode.
    run("SIN");
    expectCodes("OP_SINR", "NO_ERROR");
}

}  // namespace
