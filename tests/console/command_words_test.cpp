#include "console/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, CutsAtBlanksAndKeepsQuotedWordsWhole)
{
    struct Case {
        std::string line;
        Words words;
    };
    const std::vector<Case> cases = {
        {"1 2 +", {"1", "2", "+"}},
        {"  \t1\v\f2\r\n", {"1", "2"}},
        {" \t ", {}},
        {"\"a b\" run", {"\"a b\"", "run"}},
        {"\"ab\"cd", {"\"ab\"", "cd"}},     // a closing quote ends the word
        {"ab\"cd e\"", {"ab\"cd", "e\""}},  // a quote inside a plain word is an ordinary byte
        {"\"\"", {"\"\""}},
        {"1 \"open end", {"1", "\"open end"}},
        {"\xC3\xA9t\xC3\xA9 x", {"\xC3\xA9t\xC3\xA9", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitWords(c.line), c.words) << c.line;
}

TEST(CommandWords, AreFoundInAnyCaseAndOnlyWhole)
{
    EXPECT_TRUE(isExitWord("EXIT"));
    EXPECT_TRUE(isExitWord("Quit"));
    EXPECT_TRUE(isExitWord("q"));
    EXPECT_FALSE(isExitWord("exits"));
    EXPECT_TRUE(isConfigWord("CFG"));
    EXPECT_TRUE(isCalcModeWord("Vornix"));
    EXPECT_TRUE(isVersionWord("ver"));
    EXPECT_TRUE(isViewWord("V"));
    EXPECT_TRUE(isUndoWord("U"));
    EXPECT_TRUE(isRedoWord("REDO"));
    EXPECT_TRUE(isJsonWord("out"));
    EXPECT_TRUE(isRunWord("Run"));
    EXPECT_TRUE(isResetWord("rst"));
    EXPECT_TRUE(isDigitWord("DISP"));
    EXPECT_TRUE(isYesWord("Y"));
    EXPECT_TRUE(isNoWord("no"));
    EXPECT_FALSE(isNoWord("non"));
    EXPECT_TRUE(isConvertWord("CV"));
    EXPECT_TRUE(isRepeatConversionWord("Z"));
}

TEST(RegisterWords, PrefixThenOneLetter)
{
    using Predicate = bool (*)(const std::string&);
    struct Case {
        Predicate predicate;
        Words accepted;
        Words refused;
    };
    const std::vector<Case> cases = {
        {isStoreRegisterWord, {"stra", "STRZ"}, {"str", "str1", "strab", "xstra"}},
        {isLoadRegisterWord, {"ldrb"}, {"ldr", "ldr_"}},
        {isDeleteRegisterWord, {"delrc"}, {"delc"}},
        {isIncrementRegisterWord, {"ira", "++rz"}, {"++a", "ir"}},
        {isDecrementRegisterWord, {"dra", "--RB"}, {"--a"}},
        {isAddRegisterWord, {"+ra", "addrq"}, {"+r1", "+r"}},
        {isSubtractRegisterWord, {"-ra", "subrq"}, {"-r"}},
        {isMultiplyRegisterWord, {"*ra", "MULRQ"}, {"*r*"}},
        {isDivideRegisterWord, {"/ra", "divrq"}, {"/r/"}},
    };
    for (const Case& c : cases) {
        for (const std::string& word : c.accepted) EXPECT_TRUE(c.predicate(word)) << word;
        for (const std::string& word : c.refused) EXPECT_FALSE(c.predicate(word)) << word;
    }
}

TEST(RegisterIndexOf, LastLetterInEitherCase)
{
    EXPECT_EQ(registerIndexOf("stra"), 0);
    EXPECT_EQ(registerIndexOf("STRZ"), 25);
    EXPECT_EQ(registerIndexOf("+rm"), 12);
    EXPECT_EQ(registerIndexOf("a"), -1);
    EXPECT_EQ(registerIndexOf(""), -1);
    EXPECT_EQ(registerIndexOf("+r1"), -1);
    EXPECT_EQ(registerIndexOf("x\xC3\xA9"), -1);
}

}  // namespace
