/*
 * Tests the literal parser that turns one word into a pushed element. Each case starts from a
 * calculator state holding a single Integer 99, feeds the word through pushLiteral with the
 * fixture's word size, and checks the answer, the new top of stack as describe renders it, and the
 * operation, error and detail codes. Failed words must keep the stack and detail while writing
 * ERROR and ERR_IN, and unclaimed words must change nothing. Further groups check that
 * parseLiteral's shortcuts match offering the word to each parser in turn, along with prefix
 * scaling, prefix names and the fuzz entry's answers.
 */
#include "text/literal_parser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "console/literal_push.h"
#include "engine/processor/general_processor.h"
#include "fuzz/literal_fuzz_entry.h"
#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/short_words.h"
#include "tables/constants.h"
#include "tables/paper_sizes.h"

namespace {

using engine::as;
using engine::ElementPtr;
using engine::ElementType;
using tarvik_test::describe;

// A state as the line processor leaves it before a word: one entry on the
// stack and codes that show which fields a literal writes.
struct LiteralParser : ::testing::Test {
    CalculatorState state;
    // fresh never touches this, so a size set inside a test holds for every later push in that
    // test; gtest builds a new fixture for each test, so each test starts from the default size.
    WordSize wordSize;

    void SetUp() override { fresh(); }

    void fresh()
    {
        state = CalculatorState();
        // The lone Integer 99 lets a test tell a push of exactly one element (size two) from none
        // (size one), and shows a failure leaves the old entry unchanged.
        state.stack().push_back(std::make_shared<engine::Integer>(99));
        // Sentinel codes: PREVIOUS survives only when no parser claims the word, and KEPT shows
        // which forms leave the detail alone (booleans, binaries) and which write it (numbers
        // write a prefix name, ONE when there is none).
        state.setOperationCode("PREVIOUS");
        state.setErrorCode("NO_ERROR");
        state.setDetail("KEPT");
    }

    HandlerAnswer push(const std::string& word) { return pushLiteral(wordSize, word, state); }
};

struct PushCase {
    std::string word;
    std::string element;
    std::string operation;
    std::string error;
    std::string detail;
};

// Each case gets a fresh state and cleared processor flags, so a flag raised by an earlier case
// cannot leak into this one.
void expectPushes(LiteralParser& fixture, const std::vector<PushCase>& cases)
{
    for (const PushCase& c : cases) {
        fixture.fresh();
        engine::processor.clearFlags();
        // ASSERT ends the loop at the first unhandled word, because the checks below would
        // otherwise read the wrong top of stack.
        ASSERT_EQ(fixture.push(c.word), HandlerAnswer::Handled) << c.word;
        const CalculatorState& state = fixture.state;
        ASSERT_EQ(state.stack().size(), 2U) << c.word;
        EXPECT_EQ(describe(state.stack().back()), c.element) << c.word;
        EXPECT_EQ(state.operationCode(), c.operation) << c.word;
        EXPECT_EQ(state.errorCode(), c.error) << c.word;
        EXPECT_EQ(state.detail(), c.detail) << c.word;
        // Scaling runs on a processor of its own: no reported flag, whatever overflowed.
        EXPECT_EQ(engine::processor.getFlags(), 0) << c.word;
    }
}

TEST_F(LiteralParser, RealNumbersAreScaledByTheirPrefix)
{
    // Worked cases: "3m" is 3 × 10^-3, kept exact as Rational 3/1000, while "1000m" reduces to
    // Integer 1. "2pi" is read as the binary prefix, giving 2 × 2^50 = 2251799813685248. "10E" is
    // 10 × 10^18 = 1e19, past the int64 maximum of about 9.22e18, so it becomes Floating. The
    // error code names the mantissa's form (INT, DEC, EXP, INF).
    expectPushes(*this, {
                            {"42", "Integer 42", "PUSH_N", "INT", "ONE"},
                            {"-0", "Integer 0", "PUSH_N", "INT", "ONE"},
                            {"007", "Integer 7", "PUSH_N", "INT", "ONE"},
                            {"9223372036854775807", "Integer 9223372036854775807", "PUSH_N", "INT", "ONE"},
                            {"-9223372036854775808", "Integer -9223372036854775808", "PUSH_N", "INT", "ONE"},
                            {"3k", "Integer 3000", "PUSH_N", "INT", "KILO"},
                            {"3K", "Integer 3000", "PUSH_N", "INT", "KILO"},
                            {"1.5k", "Floating 1500", "PUSH_N", "DEC", "KILO"},
                            {"3m", "Rational 3/1000", "PUSH_N", "INT", "MILLI"},
                            {"1000m", "Integer 1", "PUSH_N", "INT", "MILLI"},
                            {"2Ki", "Integer 2048", "PUSH_N", "INT", "KIBI"},
                            {"2pi", "Integer 2251799813685248", "PUSH_N", "INT", "PEBI"},
                            {"5mi", "Integer 5242880", "PUSH_N", "INT", "MEBI"},
                            {"5h", "Integer 500", "PUSH_N", "INT", "HECTO"},
                            {"5d", "Rational 1/2", "PUSH_N", "INT", "DECI"},
                            {"5da", "Integer 50", "PUSH_N", "INT", "DECA"},
                            {"7a", "Rational 7/1000000000000000000", "PUSH_N", "INT", "ATTO"},
                            {"2E", "Integer 2000000000000000000", "PUSH_N", "INT", "EXA"},
                            {"1E5", "Floating 100000", "PUSH_N", "EXP", "ONE"},
                            {"1E5k", "Floating 100000000", "PUSH_N", "EXP", "KILO"},
                            {"-2.5e-3k", "Floating -2.5", "PUSH_N", "EXP", "KILO"},
                            {".5", "Floating 0.5", "PUSH_N", "DEC", "ONE"},
                            // Beyond the Integer range the product falls back to Floating, unreported.
                            {"10E", "Floating 1e+19", "PUSH_N", "INT", "EXA"},
                            // A real that scales to an infinity is still a value.
                            {"1e300Y", "EInfinity +1", "PUSH_N", "EXP", "YOTTA"},
                            {"1e308ki", "EInfinity +1", "PUSH_N", "EXP", "KIBI"},
                            {"-1e300Y", "EInfinity -1", "PUSH_N", "EXP", "YOTTA"},
                            {"inf", "EInfinity +1", "PUSH_N", "INF", "ONE"},
                            {"+Infinity", "EInfinity +1", "PUSH_N", "INF", "ONE"},
                            {"-INF", "EInfinity -1", "PUSH_N", "INF", "ONE"},
                        });
}

TEST_F(LiteralParser, ImaginaryNumbersHaveAnIntegerZeroRealPart)
{
    // The i may stand before or after the digits. "5MI" is mega then i, but "5mI" is milli then I,
    // giving 5/1000 = 1/200. "5Kii" reads Ki as kibi, giving 5 × 1024 = 5120. Error codes gain a
    // leading I.
    expectPushes(*this, {
                            {"i", "Complex(Integer 0, Integer 1)", "PUSH_N", "IINT", "ONE"},
                            {"+I", "Complex(Integer 0, Integer 1)", "PUSH_N", "IINT", "ONE"},
                            {"-i", "Complex(Integer 0, Integer -1)", "PUSH_N", "IINT", "ONE"},
                            {"5i", "Complex(Integer 0, Integer 5)", "PUSH_N", "IINT", "ONE"},
                            {"-i5", "Complex(Integer 0, Integer -5)", "PUSH_N", "IINT", "ONE"},
                            {"2.5i", "Complex(Integer 0, Floating 2.5)", "PUSH_N", "IDEC", "ONE"},
                            {"5MI", "Complex(Integer 0, Integer 5000000)", "PUSH_N", "IINT", "MEGA"},
                            {"5mI", "Complex(Integer 0, Rational 1/200)", "PUSH_N", "IINT", "MILLI"},
                            {"i5Ki", "Complex(Integer 0, Integer 5120)", "PUSH_N", "IINT", "KIBI"},
                            {"5Kii", "Complex(Integer 0, Integer 5120)", "PUSH_N", "IINT", "KIBI"},
                            {"i.5k", "Complex(Integer 0, Floating 500)", "PUSH_N", "IDEC", "KILO"},
                            {"1e3i", "Complex(Integer 0, Floating 1000)", "PUSH_N", "IEXP", "ONE"},
                            {"-0.5e3I", "Complex(Integer 0, Floating -500)", "PUSH_N", "IEXP", "ONE"},
                        });
}

TEST_F(LiteralParser, BooleansKeepTheDetail)
{
    // Both single letters and full words are accepted in either case, and the detail stays KEPT.
    expectPushes(*this, {
                            {"t", "Boolean true", "PUSH_B", "BOL", "KEPT"},
                            {"TRUE", "Boolean true", "PUSH_B", "BOL", "KEPT"},
                            {"true", "Boolean true", "PUSH_B", "BOL", "KEPT"},
                            {"F", "Boolean false", "PUSH_B", "BOL", "KEPT"},
                            {"false", "Boolean false", "PUSH_B", "BOL", "KEPT"},
                        });
}

TEST_F(LiteralParser, BinaryWordsKeepTheLowBitsOfTheWordSize)
{
    // With a Byte size, "0x1FF" keeps its low 8 bits, 0xFF = 255, and U300 keeps 300 mod 256 = 44.
    wordSize.set(WordSize::Byte);
    expectPushes(*this, {
                            {"0xFF", "Binary8 255", "PUSH_B", "HEX", "KEPT"},
                            {"0x1FF", "Binary8 255", "PUSH_B", "HEX", "KEPT"},
                            {"U300", "Binary8 44", "PUSH_B", "UDEC", "KEPT"},
                        });
    wordSize.set(WordSize::Word);
    // Seventeen ones are one bit more than a Word holds, so the top bit is dropped, leaving 65535.
    expectPushes(*this, {{"0b" + std::string(17, '1'), "Binary16 65535", "PUSH_B", "BIN", "KEPT"}});
    // After reset the pushes come out as Binary32, so twelve hex Fs are cut to 4294967295.
    wordSize.reset();
    expectPushes(*this, {
                            {"0XfFfFfFfFfF", "Binary32 4294967295", "PUSH_B", "HEX", "KEPT"},
                            {"0o17", "Binary32 15", "PUSH_B", "OCT", "KEPT"},
                        });
    wordSize.set(WordSize::Qword);
    // With Qword nothing is cut: 0x1FF stays 511, and the octal word is a 1 followed by twenty-one
    // 7s, i.e. 1 + 63 bits, all 64 bits set.
    expectPushes(*this, {
                            {"0x1FF", "Binary64 511", "PUSH_B", "HEX", "KEPT"},
                            {"u18446744073709551615", "Binary64 18446744073709551615", "PUSH_B", "UDEC", "KEPT"},
                            {"0o1777777777777777777777", "Binary64 18446744073709551615", "PUSH_B", "OCT", "KEPT"},
                        });
}

TEST_F(LiteralParser, QuotedWordsPushTheirInnerText)
{
    // The quotes are stripped and the inside is never parsed further, so "\"42\"" stays a string,
    // and an empty pair gives an empty string.
    expectPushes(*this, {
                            {"\"abc def\"", "EString abc def", "PUSH_S", "STR", "ONE"},
                            {"\"\"", "EString ", "PUSH_S", "STR", "ONE"},
                            {"\"42\"", "EString 42", "PUSH_S", "STR", "ONE"},
                        });
}

TEST_F(LiteralParser, ConstantsAndPaperSizesPushTheTablesOwnElement)
{
    // EXPECT_EQ on ElementPtr compares pointers, so the push must share the table's own element
    // rather than build an equal one.
    const ElementPtr pi = constants.at(constantIds.at("pi")).first;
    // Any case of the name is accepted, and the detail is always the lower-case table name.
    for (const std::string word : {"PI", "Pi", "pi"}) {
        fresh();
        ASSERT_EQ(push(word), HandlerAnswer::Handled) << word;
        EXPECT_EQ(state.stack().back(), pi) << word;
        EXPECT_EQ(state.operationCode(), "PUSH_C");
        EXPECT_EQ(state.errorCode(), "NO_ERROR");
        EXPECT_EQ(state.detail(), "pi");
    }
    // rfind at position 0 acts as a prefix test on the description.
    EXPECT_EQ(describe(pi).rfind("Floating 3.14159", 0), 0U);

    fresh();
    // Paper sizes are matched case-insensitively like constants but report PUSH_E instead of
    // PUSH_C.
    ASSERT_EQ(push("A4.S"), HandlerAnswer::Handled);
    EXPECT_EQ(state.stack().back(), paperSizes.at("a4.s").first);
    EXPECT_EQ(describe(state.stack().back()), "Integer 210");
    EXPECT_EQ(state.operationCode(), "PUSH_E");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(state.detail(), "a4.s");
}

TEST_F(LiteralParser, MalformedLiteralsPushNothingAndKeepTheDetail)
{
    // "9223372036854775808" is one past the int64 maximum; unlike the scaled "10E" it does not
    // fall back to Floating. "1e400" overflows before any scaling, while "1e300Y" overflows only
    // through scaling and becomes an infinity. Sign, i and prefix with no digits ("-ik") fail,
    // whereas bare "ik" is left unclaimed. "0x" followed by sixteen zeros and a 1 has the value 1
    // yet fails, so hex is limited by digit count.
    const std::vector<std::string> words = {
        "9223372036854775808",
        "-9223372036854775809",
        "1e400",
        "-1e400k",
        "1e400i",
        "-ik",
        "+ik",
        "+Ki",
        // An imaginary part scaled beyond the finite reals has no Complex form.
        "1e300YI",
        "1e308kI",
        "i1e300Y",
        "0x" + std::string(16, '0') + "1",
        "0b" + std::string(65, '1'),
        "0o" + std::string(23, '0'),
        "U18446744073709551616",
    };
    // With a Byte size, words too long for 64 bits still fail rather than being cut to their low
    // bits like "0x1FF".
    wordSize.set(WordSize::Byte);
    for (const std::string& word : words) {
        fresh();
        EXPECT_EQ(push(word), HandlerAnswer::Failed) << word;
        ASSERT_EQ(state.stack().size(), 1U) << word;
        EXPECT_EQ(describe(state.stack().back()), "Integer 99") << word;
        EXPECT_EQ(state.operationCode(), "ERROR") << word;
        EXPECT_EQ(state.errorCode(), "ERR_IN") << word;
        EXPECT_EQ(state.detail(), "KEPT") << word;
    }
}

TEST_F(LiteralParser, OtherWordsAreLeftUntouched)
{
    // Most of these are fragments of real forms (a prefix without a number, a near-boolean, a base
    // letter without digits, an unclosed quote), plus an empty word and one containing a space.
    for (const std::string word : {"dup", "ik", "ii", "\"abc", "k", "+", ".", "infk", "tru", "U", "0x", "", "sto A"}) {
        fresh();
        EXPECT_EQ(push(word), HandlerAnswer::NotMine) << word;
        EXPECT_EQ(state.stack().size(), 1U) << word;
        EXPECT_EQ(state.operationCode(), "PREVIOUS") << word;
        EXPECT_EQ(state.errorCode(), "NO_ERROR") << word;
        EXPECT_EQ(state.detail(), "KEPT") << word;
    }
}

// What every parser in turn makes of the word, without any shortcut: the
// first that does not answer NotMine decides.
HandlerAnswer offerToEachParser(const std::string& word, Literal& literal)
{
    // The order is the reference the shortcuts must match: a Failed from an earlier parser also
    // ends the search.
    for (const auto parser : {parseNumberLiteral, parseBinaryLiteral, parseConstant, parseStringLiteral}) {
        const HandlerAnswer answer = parser(WordSize(), literal, word);
        if (answer != HandlerAnswer::NotMine) return answer;
    }
    return HandlerAnswer::NotMine;
}

// Every word of up to three bytes of an alphabet that reaches each form and
// its edges (signs, points, units, suffixes, base letters, quotes), and every
// name of the tables in lower and upper case with a byte more and less.
std::vector<std::string> wordsReachingEveryForm()
{
    // Every word of up to three bytes over this alphabet; the 0x80 byte adds a non-ASCII case.
    std::vector<std::string> words = tarvik_test::everyWordOf("019+-.eEiIkKMdaxXbBoOuUtTfFpPnNc\"\x80", 3);
    // Each of the 256 bytes, alone and before a digit, covers signs and letters the alphabet
    // lacks.
    for (int32_t byte = 0; byte < 256; ++byte) {
        words.emplace_back(1, static_cast<char>(byte));
        words.push_back(std::string(1, static_cast<char>(byte)) + "5");
    }
    std::vector<std::string> names;
    for (const auto& entry : constantIds) names.push_back(entry.first);
    for (const auto& entry : paperSizes) names.push_back(entry.first);
    for (const std::string& name : names) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Adding a byte or dropping the last one gives near-misses of each table name, which must
        // be decided the same way.
        words.insert(words.end(), {name, upper, name + "x", name.substr(0, name.size() - 1)});
    }
    return words;
}

void expectSameAsEachParser(const std::string& word)
{
    Literal viaShortcuts;
    Literal viaEachParser;
    // Both routes start from a default Literal and a default WordSize, so any difference comes
    // from the shortcuts alone.
    const HandlerAnswer answer = parseLiteral(WordSize(), viaShortcuts, word);
    ASSERT_EQ(answer, offerToEachParser(word, viaEachParser)) << word;
    // Values are compared by description, since the two parses create separate elements.
    EXPECT_EQ(describe(viaShortcuts.value), describe(viaEachParser.value)) << word;
    const LiteralStatus& shortcut = viaShortcuts.status;
    const LiteralStatus& each = viaEachParser.status;
    EXPECT_EQ(shortcut.operationCode, each.operationCode) << word;
    EXPECT_EQ(shortcut.errorCode, each.errorCode) << word;
    EXPECT_EQ(shortcut.detail, each.detail) << word;
}

TEST(LiteralParserShortcuts, DecideAsEveryParserInTurn)
{
    for (const std::string& word : wordsReachingEveryForm()) expectSameAsEachParser(word);
}

// Plain numbers longer than the words above, at the edges of the shortest
// reading: 18 and 19 digits, 15 and 16 digits around a point, 40 and 41 bytes.
TEST(LiteralParserShortcuts, LongPlainNumbersDecideAsEveryParserInTurn)
{
    const std::vector<std::string> words = {
        "999999999999999999",
        "-999999999999999999",
        "+123456789012345678",
        "1234567890123456789",
        "9999999999999999999",
        "-9223372036854775808",
        "00000000000000000000000000000000000000000007",
        "12345678901234.5",
        "-123456789012345.6",
        "1234567890123456.7",
        "+.1000000000000000055511151231257827021",
        "0.10000000000000000555111512312578270211",
        "1" + std::string(38, '0') + ".",
        "1" + std::string(39, '0') + ".",
        "1" + std::string(400, '0') + ".5",
        "1.5.",
        "-1.5k",
        "2.5sqrt",
    };
    // "1.5." and "2.5sqrt" check that trailing bytes after a valid number are decided the same way
    // on both routes.
    for (const std::string& word : words) expectSameAsEachParser(word);
}

TEST(LiteralParserPrefix, FactorsFollowTheProductsPromotion)
{
    const ElementPtr three = std::make_shared<engine::Integer>(3);
    // Prefix numbers index the names tested below: 10 is ONE (no scaling), 13 is KILO and 7 is
    // MILLI.
    EXPECT_EQ(describe(applyPrefix(three, 10)), "Integer 3");
    EXPECT_EQ(describe(applyPrefix(three, 13)), "Integer 3000");
    EXPECT_EQ(describe(applyPrefix(three, 7)), "Rational 3/1000");
    EXPECT_EQ(describe(applyPrefix(std::make_shared<engine::Floating>(1.5), 13)), "Floating 1500");
    // Prefix 0 is YOCTO; 3/10^24 would need a denominator beyond the int64 range, so the result is
    // Floating, checked to within 1e-38.
    const ElementPtr tiny = applyPrefix(three, 0);
    ASSERT_TRUE(tiny->isType(ElementType::Floating));
    EXPECT_NEAR(as<engine::Floating>(tiny).getValue(), 3e-24, 1e-38);
}

TEST(LiteralParserPrefix, NamesForEveryPrefixNumber)
{
    const std::vector<std::string> names = {
        "YOCTO", "ZEPTO", "ATTO",  "FEMTO", "PICO", "NANO", "MICRO", "MILLI", "CENTI", "DECI",
        "ONE",   "DECA",  "HECTO", "KILO",  "MEGA", "GIGA", "TERA",  "PETA",  "EXA",   "ZETTA",
        "YOTTA", "KIBI",  "MEBI",  "GIBI",  "TEBI", "PEBI", "EXBI",  "ZEBI",  "YOBI",
    };
    // The 29 numbers run from the smallest decimal prefix up to YOTTA, then through the binary
    // prefixes from KIBI (2^10) to YOBI (2^80).
    for (PrefixId prefix = 0; prefix < static_cast<PrefixId>(names.size()); ++prefix)
        EXPECT_EQ(prefixName(prefix), names[static_cast<size_t>(prefix)]) << prefix;
}

TEST(LiteralFuzzEntry, AnyBytesKeepTheParsersPromises)
{
    // These include embedded NULs, invalid UTF-8, exponents far beyond any double and 5000-byte
    // runs of digits.
    std::vector<std::string> words = {
        "",
        "\"",
        "\"\"",
        "\"\"\"",
        "-",
        "i",
        "-ik",
        "+Ki",
        std::string(5000, '9'),
        "-" + std::string(5000, '0') + "1",
        "0." + std::string(5000, '0') + "1e-99999999999999999999",
        "1e" + std::string(400, '9'),
        "i" + std::string(300, '7') + "Ki",
        "0x" + std::string(5000, 'F'),
        "0b" + std::string(5000, '0'),
        "U" + std::string(5000, '1'),
        std::string("1\0k", 3),
        std::string("\0", 1),
        "\xff\xfe\x80",
        "5\xe9",
        "\xc4k",
        "\"\xff\"",
        "1e300YI",
        "INFINITY\xA0",
    };
    for (int32_t byte = 0; byte < 256; ++byte) words.emplace_back(1, static_cast<char>(byte));
    for (const std::string& word : words) {
        const HandlerAnswer answer = fuzzLiteralWord(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        // Only the answer's range is checked: any input must return one of the three answers
        // instead of crashing or producing another value.
        EXPECT_TRUE(answer == HandlerAnswer::Handled || answer == HandlerAnswer::Failed ||
                    answer == HandlerAnswer::NotMine);
    }
    // A null pointer with zero length is treated as an empty word, which no parser claims.
    EXPECT_EQ(fuzzLiteralWord(nullptr, 0), HandlerAnswer::NotMine);
    const std::string digits(5000, '9');
    // A 5000-digit integer is still claimed as a number, and it fails because it is out of range.
    EXPECT_EQ(fuzzLiteralWord(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), HandlerAnswer::Failed);
}

}  // namespace
