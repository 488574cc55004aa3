/*
 * Checks how typed words are classified as numbers. The forms are integer, decimal and exponent,
 * their imaginary versions written with an 'i' or 'I', and infinity, each with an optional SI or
 * binary prefix at the end. classifyNumberWithPrefix returns the form and writes the prefix
 * number. An exhaustive test compares it with trying each form predicate in a fixed order. Further
 * tests cover the binary literal forms, keywords and table keys never reading as numbers,
 * stripping the prefix and imaginary unit to leave the bare number, and small word helpers.
 */
#include "text/literal_classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/calculator/keyword_table.h"
#include "support/short_words.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"

namespace {

// Prefix numbers as the typed-suffix table gives them.
constexpr PrefixId deci = 9, none = 10, deca = 11, hecto = 12, kilo = 13, mega = 14, exa = 18, yotta = 20;
// none = 10 sits between the smaller prefixes (atto 2, milli 7, deci 9) and the larger ones, and
// the binary prefixes follow from 21.
constexpr PrefixId milli = 7, atto = 2, kibi = 21, mebi = 22, pebi = 25, exbi = 26, yobi = 28;

struct NumberCase {
    std::string word;
    NumberClass form;
    PrefixId prefix;  // checked only for the prefixed forms
};

// The prefix starts at -1, so a classifier that never writes it fails the check. Infinity and
// non-numbers have no prefix to check.
void expectNumberCases(const std::vector<NumberCase>& cases)
{
    for (const NumberCase& c : cases) {
        PrefixId prefix = -1;
        const NumberClass form = classifyNumberWithPrefix(c.word, prefix);
        EXPECT_EQ(form, c.form) << c.word;
        if (form != NumberClass::None && form != NumberClass::INF) {
            EXPECT_EQ(prefix, c.prefix) << c.word;
        }
    }
}

// Kilo is read in either case. A lone 'E' after the digits is exa, but an 'E' followed by digits
// starts an exponent, so "1E5E" is an exponent with exa. A two-letter suffix ending in 'i' is
// binary ("ki", "mi", "pi"), while a single 'm' is milli. The 19-digit value past the Integer
// range is still INT: classification reads the text, not the magnitude.
TEST(LiteralClassifier, RealNumbersAndTheirSuffixes)
{
    expectNumberCases({
        {"42", NumberClass::INT, none},
        {"-0", NumberClass::INT, none},
        {"+5", NumberClass::INT, none},
        {"3k", NumberClass::INT, kilo},
        {"3K", NumberClass::INT, kilo},
        {"1.5k", NumberClass::DEC, kilo},
        {"2E", NumberClass::INT, exa},
        {"1E5", NumberClass::EXP, none},
        {"1E5E", NumberClass::EXP, exa},
        {"5da", NumberClass::INT, deca},
        {"5d", NumberClass::INT, deci},
        {"5a", NumberClass::INT, atto},
        {"5h", NumberClass::INT, hecto},
        {"5ki", NumberClass::INT, kibi},
        {"5Ki", NumberClass::INT, kibi},
        {"5mi", NumberClass::INT, mebi},
        {"5Mi", NumberClass::INT, mebi},
        {"5m", NumberClass::INT, milli},
        {"2pi", NumberClass::INT, pebi},
        {"1Ei", NumberClass::INT, exbi},
        {"1ei", NumberClass::INT, exbi},
        {"1yi", NumberClass::INT, yobi},
        {"1e300Y", NumberClass::EXP, yotta},
        // The real form wins: "ki" is kibi, not an imaginary kilo.
        {"1e308ki", NumberClass::EXP, kibi},
        {"9223372036854775808", NumberClass::INT, none},
        {"5.", NumberClass::DEC, none},
        {".5", NumberClass::DEC, none},
        {"-.5", NumberClass::DEC, none},
        {"12.75", NumberClass::DEC, none},
        {"1.e5", NumberClass::EXP, none},
        {".5E-3", NumberClass::EXP, none},
        {"+2.5e+10", NumberClass::EXP, none},
    });
}

// A capital 'I' after a prefix letter makes the number imaginary. So "5KI" is an imaginary kilo
// while "5Ki" is a real kibi, and "5mI" is milli while "5MI" is mega. The unit may lead or trail
// the digits, and "5Kii" is a kibi followed by the unit. A signed lone unit with a prefix, "-ik",
// is accepted.
TEST(LiteralClassifier, ImaginaryNumbers)
{
    expectNumberCases({
        {"5KI", NumberClass::IINT, kilo},      {"5kI", NumberClass::IINT, kilo},
        {"5MI", NumberClass::IINT, mega},      {"5mI", NumberClass::IINT, milli},
        {"i", NumberClass::IINT, none},        {"I", NumberClass::IINT, none},
        {"+i", NumberClass::IINT, none},       {"-I", NumberClass::IINT, none},
        {"i5", NumberClass::IINT, none},       {"5i", NumberClass::IINT, none},
        {"-5i", NumberClass::IINT, none},      {"i5k", NumberClass::IINT, kilo},
        {"i5Ki", NumberClass::IINT, kibi},     {"5Kii", NumberClass::IINT, kibi},
        {"-ik", NumberClass::IINT, kilo},      {"+ik", NumberClass::IINT, kilo},
        {"i.5", NumberClass::IDEC, none},      {".5i", NumberClass::IDEC, none},
        {"2.5mI", NumberClass::IDEC, milli},   {"1e3i", NumberClass::IEXP, none},
        {"i1e3", NumberClass::IEXP, none},     {"0.5e3I", NumberClass::IEXP, none},
        {"1e300YI", NumberClass::IEXP, yotta}, {"inf", NumberClass::INF, none},
        {"Infinity", NumberClass::INF, none},  {"-INF", NumberClass::INF, none},
        {"+infinity", NumberClass::INF, none},
    });
}

// Rejected words include an exponent without digits, a doubled sign or point, a second exponent, a
// unit at both ends, a trailing space, a full-width digit and a non-ASCII byte. Unsigned "ik" is
// rejected, though "-ik" above is accepted.
TEST(LiteralClassifier, MalformedNumbersAreNoNumber)
{
    expectNumberCases({
        {"", NumberClass::None, none},     {"1e", NumberClass::None, none},    {"5e+", NumberClass::None, none},
        {"e5", NumberClass::None, none},   {"ii", NumberClass::None, none},    {"ik", NumberClass::None, none},
        {"iK", NumberClass::None, none},   {"i15e", NumberClass::None, none},  {"i5.e", NumberClass::None, none},
        {"+i5e", NumberClass::None, none}, {"+", NumberClass::None, none},     {"-", NumberClass::None, none},
        {".", NumberClass::None, none},    {"k", NumberClass::None, none},     {"+k", NumberClass::None, none},
        {"infk", NumberClass::None, none}, {"++5", NumberClass::None, none},   {"1..5", NumberClass::None, none},
        {"-.", NumberClass::None, none},   {"1e5e5", NumberClass::None, none}, {"i5i", NumberClass::None, none},
        {"5 ", NumberClass::None, none},   {"５", NumberClass::None, none},    {"5\xb2", NumberClass::None, none},
    });
}

// Each form tried in turn, infinity first, with no shortcut: what the
// classifier must answer for any word.
NumberClass firstAcceptingForm(const std::string& word, PrefixId& prefix)
{
    // The six predicates in the order the classifier must prefer them: real before imaginary, and
    // within each, integer, decimal, then exponent.
    const std::vector<std::pair<bool (*)(const std::string_view&, PrefixId&), NumberClass>> forms{
        {isIntegerTextWithPrefix, NumberClass::INT},           {isDecimalTextWithPrefix, NumberClass::DEC},
        {isExponentTextWithPrefix, NumberClass::EXP},          {isImaginaryIntegerTextWithPrefix, NumberClass::IINT},
        {isImaginaryDecimalTextWithPrefix, NumberClass::IDEC}, {isImaginaryExponentTextWithPrefix, NumberClass::IEXP},
    };
    // The prefix starts at none, the value a form without a suffix reports.
    prefix = none;
    // Infinity is tried before every other form.
    if (isInfinityText(word)) return NumberClass::INF;
    for (const auto& [accepts, form] : forms)
        if (accepts(word, prefix)) return form;
    return NumberClass::None;
}

TEST(LiteralClassifier, PlainNumbersClassifyAsEveryFormInTurn)
{
    // For every word that everyWordOf builds from these ten characters, the classifier must give
    // the form and prefix of the first accepting predicate.
    for (const std::string& word : tarvik_test::everyWordOf("05.+-eEiKk", 4)) {
        PrefixId prefix = -1;
        PrefixId expectedPrefix = -1;
        const NumberClass expected = firstAcceptingForm(word, expectedPrefix);
        ASSERT_EQ(classifyNumberWithPrefix(word, prefix), expected) << word;
        if (expected != NumberClass::None && expected != NumberClass::INF) {
            EXPECT_EQ(prefix, expectedPrefix) << word;
        }
    }
}

TEST(LiteralClassifier, TypedBinaryForms)
{
    // 't', 'f', "true" and "false" are accepted in any case. 'U' needs unsigned decimal digits,
    // and 0x, 0b and 0o each need at least one digit valid for their base, with the base letter in
    // either case. Signs, prefix suffixes and a bare "0" are no binary literals.
    const std::vector<std::pair<std::string, BinaryLiteralClass>> cases = {
        {"t", BinaryLiteralClass::TRUE},    {"T", BinaryLiteralClass::TRUE},    {"true", BinaryLiteralClass::TRUE},
        {"TrUe", BinaryLiteralClass::TRUE}, {"f", BinaryLiteralClass::FALSE},   {"False", BinaryLiteralClass::FALSE},
        {"tru", BinaryLiteralClass::None},  {"U123", BinaryLiteralClass::UDEC}, {"u0", BinaryLiteralClass::UDEC},
        {"U", BinaryLiteralClass::None},    {"U-5", BinaryLiteralClass::None},  {"U1.5", BinaryLiteralClass::None},
        {"0x", BinaryLiteralClass::None},   {"0x1G", BinaryLiteralClass::None}, {"0b102", BinaryLiteralClass::None},
        {"0o8", BinaryLiteralClass::None},  {"0X1f", BinaryLiteralClass::HEX},  {"0B101", BinaryLiteralClass::BIN},
        {"0O17", BinaryLiteralClass::OCT},  {"-0x1", BinaryLiteralClass::None}, {"0x1k", BinaryLiteralClass::None},
        {"", BinaryLiteralClass::None},     {"0", BinaryLiteralClass::None},
    };
    for (const auto& [word, form] : cases) EXPECT_EQ(classifyBinaryLiteral(word), form) << word;
}

// Keywords, constant keys and paper-size keys must never read as a number or a binary literal. The
// size check asks for at least 68 + 48 words beyond the keywords, so empty tables cannot pass
// unnoticed.
TEST(LiteralClassifier, NoTableKeyOrKeywordReadsAsANumberOrBinaryWord)
{
    std::vector<std::string> words;
    for (const engine::KeywordEntry& entry : engine::keywordTable) words.emplace_back(entry.keyword);
    for (const auto& [key, id] : constantIds) words.push_back(key);
    for (const auto& [key, row] : paperSizes) words.push_back(key);
    EXPECT_GE(words.size(), engine::keywordTable.size() + 68U + 48U);
    for (const std::string& word : words) {
        PrefixId prefix = none;
        EXPECT_EQ(classifyNumberWithPrefix(word, prefix), NumberClass::None) << word;
        EXPECT_EQ(classifyBinaryLiteral(word), BinaryLiteralClass::None) << word;
    }
}

TEST(LiteralClassifier, RemovingSuffixAndUnitLeavesTheNumber)
{
    struct Case {
        std::string text;
        NumberClass form;
        PrefixId prefix;
        std::string expected;
    };
    // Each case strips the prefix letters, then for imaginary forms the unit. "i5ki" loses "ki"
    // and then "i", leaving "5", while "-ik" keeps "-i".
    const std::vector<Case> cases = {
        {"3k", NumberClass::INT, kilo, "3"},
        {"5da", NumberClass::INT, deca, "5"},
        {"1e5e", NumberClass::EXP, exa, "1e5"},
        {"i5ki", NumberClass::IINT, kibi, "5"},
        {"5kii", NumberClass::IINT, kibi, "5"},
        {"-5mi", NumberClass::IINT, milli, "-5"},
        {"+i2.5k", NumberClass::IDEC, kilo, "+2.5"},
        {"-ik", NumberClass::IINT, kilo, "-i"},
        {"5i", NumberClass::IINT, none, "5"},
        {"42", NumberClass::INT, none, "42"},
        // A suffix longer than the text leaves it alone.
        {"k", NumberClass::INT, deca, "k"},
        {"", NumberClass::IINT, kibi, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The form and prefix are passed in rather than classified again, so a case can pair any
        // word with any prefix.
        removePrefixSuffix(text, c.form, c.prefix);
        if (isImaginaryClass(c.form)) removeImaginaryUnit(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// toLowerCopy lowers only ASCII letters and leaves the bytes 0xC4 and 0xD6 as they are.
// isDigitsOnly is false for the empty string and for signs, spaces and points. isQuotedText needs
// at least two characters with a quote at each end.
TEST(LiteralClassifier, WordHelpers)
{
    EXPECT_EQ(toLowerCopy("AbZ09\xC4\xD6-"), "abz09\xC4\xD6-");
    EXPECT_TRUE(isDigitsOnly("0123456789"));
    EXPECT_FALSE(isDigitsOnly(""));
    EXPECT_FALSE(isDigitsOnly("+1"));
    EXPECT_FALSE(isDigitsOnly("1 2"));
    EXPECT_FALSE(isDigitsOnly("1.5"));
    EXPECT_TRUE(isQuotedText("\"\""));
    EXPECT_TRUE(isQuotedText("\"a b\""));
    EXPECT_FALSE(isQuotedText("\""));
    EXPECT_FALSE(isQuotedText("\"abc"));
}

}  // namespace
