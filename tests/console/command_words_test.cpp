/*
 * Checks the console's word handling: splitWords and LineWords cut a line into words, and the
 * is...Word predicates, mayStartQuestion and registerIndexOf classify single words. Each table
 * lists inputs with expected results, and every failure is reported with its input.
 */
#include "console/command_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, CutsAtBlanksAndKeepsQuotedWordsWhole)
{
    struct Case {
        std::string line;
        Words words;
    };
    // Blanks are space, tab, vertical tab, form feed, CR and LF. A quote opens a quoted word only
    // at the start of a word, an unclosed quote runs to the end of the line, and bytes above 0x7F
    // are ordinary.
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

// The line's last word is the one after which the walk is at its end,
// whatever blanks follow it; a line of blanks is at its end before any word.
TEST(LineWords, TellsTheLastWordBeforeTheWalkGoesPastIt)
{
    struct Case {
        std::string line;
        std::size_t words;
    };
    const std::vector<Case> cases = {
        {"1 2 +", 3},
        {"  1 2 +  \t", 3},
        {"\"a b\" run\r\n", 2},
        {"x", 1},
        {" x ", 1},
        {"\"open end  ", 1},
        {" \t ", 0},
        {"", 0},
    };
    // atEnd is recorded after each word, so only the last word gets true; it is checked again
    // after the loop to cover lines with no words.
    for (const Case& c : cases) {
        LineWords words(c.line);
        std::string_view word;
        std::vector<bool> lastFlags;
        while (words.next(word)) lastFlags.push_back(words.atEnd());
        std::vector<bool> expected(c.words, false);
        if (!expected.empty()) expected.back() = true;
        EXPECT_EQ(lastFlags, expected) << c.line;
        EXPECT_TRUE(words.atEnd()) << c.line;
    }
}

// Accepted in any letter case; numbers, operators, other commands and a quoted "rst" are refused.
TEST(CommandWords, EveryQuestionWordMayStartAQuestionInAnyCase)
{
    for (const std::string word : {"reset", "RST", "Digit", "DISP", "conv", "CV", "rec", "Z"}) {
        EXPECT_TRUE(mayStartQuestion(word)) << word;
    }
    for (const std::string word : {"12", "+", "-5", ".5", "sqrt", "\"rst\"", "add"}) {
        EXPECT_FALSE(mayStartQuestion(word)) << word;
    }
}

// A word predicate with words it takes and words it refuses.
struct WordCase {
    bool (*predicate)(const std::string_view&);
    Words accepted;
    Words refused;
};

void expectWords(const std::vector<WordCase>& cases)
{
    for (const WordCase& c : cases) {
        for (const std::string& word : c.accepted) EXPECT_TRUE(c.predicate(word)) << word;
        for (const std::string& word : c.refused) EXPECT_FALSE(c.predicate(word)) << word;
    }
}

TEST(CommandWords, AreFoundInAnyCaseAndOnlyWhole)
{
    // The refused words extend or shorten an accepted one ("exits", "non", "loads", "sav"), so a
    // predicate matches only the whole word.
    expectWords({
        {isExitWord, {"EXIT", "Quit", "q"}, {"exits"}},
        {isConfigWord, {"CFG"}, {}},
        {isCalcModeWord, {"Vornix"}, {}},
        {isVersionWord, {"ver"}, {}},
        {isViewWord, {"V"}, {}},
        {isUndoWord, {"U"}, {}},
        {isRedoWord, {"REDO"}, {}},
        {isJsonWord, {"out"}, {}},
        {isRunWord, {"Run"}, {}},
        {isResetWord, {"rst"}, {}},
        {isDigitWord, {"DISP"}, {}},
        {isYesWord, {"Y"}, {}},
        {isNoWord, {"no"}, {"non"}},
        {isConvertWord, {"CV"}, {}},
        {isRepeatConversionWord, {"Z"}, {}},
        {isLoadWord, {"Load"}, {"loads"}},
        {isSaveWord, {"SAVE"}, {"sav"}},
    });
}

TEST(RegisterWords, PrefixThenOneLetter)
{
    // A register word is its prefix followed by exactly one letter. A digit, '_', a second letter
    // or a missing letter is refused, and so are near prefixes without the 'r', such as "++a" and
    // "delc".
    expectWords({
        {isStoreRegisterWord, {"stra", "STRZ"}, {"str", "str1", "strab", "xstra"}},
        {isLoadRegisterWord, {"ldrb"}, {"ldr", "ldr_"}},
        {isDeleteRegisterWord, {"delrc"}, {"delc"}},
        {isIncrementRegisterWord, {"ira", "++rz"}, {"++a", "ir"}},
        {isDecrementRegisterWord, {"dra", "--RB"}, {"--a"}},
        {isAddRegisterWord, {"+ra", "addrq"}, {"+r1", "+r"}},
        {isSubtractRegisterWord, {"-ra", "subrq"}, {"-r"}},
        {isMultiplyRegisterWord, {"*ra", "MULRQ"}, {"*r*"}},
        {isDivideRegisterWord, {"/ra", "divrq"}, {"/r/"}},
    });
}

TEST(RegisterIndexOf, LastLetterInEitherCase)
{
    const struct {
        const char* word;
        int32_t index;
    } cases[] = {
        {"stra", 0}, {"STRZ", 25}, {"+rm", 12}, {"a", -1}, {"", -1}, {"+r1", -1}, {"x\xC3\xA9", -1},
    };
    // Letters count from a = 0 to z = 25, so m gives 12; an empty word, a lone letter, a digit, or
    // a non-ASCII byte at the end each give -1.
    for (const auto& c : cases) EXPECT_EQ(registerIndexOf(c.word), c.index) << c.word;
}

}  // namespace
