#include "console/json_output.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/session_test_support.h"
#include "support/drained_pool.h"
#include "support/fixed_room.h"

namespace {

using namespace tarvik_test;

const std::string nullLine = R"(    {"type": null, "value": null})";

// The lines of a document whose registers are all empty, around the stack lines.
std::string documentWithStack(const std::string& stackLines)
{
    std::string text = "{\n  \"register\": [\n";
    for (int index = 0; index < 25; ++index) text += nullLine + ",\n";
    text += nullLine + "\n  ],\n  \"stack\": [\n" + stackLines + "  ]\n}\n";
    return text;
}

// The line of a stack entry with the given type and value texts, as they
// stand in the file.
std::string entryLine(const std::string& type, const std::string& value)
{
    return "    {\"type\": \"" + type + "\", \"value\": \"" + value + "\"}\n";
}

// The document of a calculator whose stack holds the one element.
std::string documentOfEntry(const engine::ElementPtr& element, const engine::StringEngine& settings = {},
                            const int32_t& angleMode = AngleMode::Radian)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {element};
    return documentOf(state, settings, angleMode);
}

// Bytes that form UTF-8 characters stand as they are; a byte that is part of
// none is written as the escape of its ISO 8859-1 code point.
TEST(JsonOutput, EscapesQuoteBackslashControlBytesAndBytesOfNoCharacter)
{
    const struct {
        std::string text;
        std::string content;
    } cases[] = {
        {"plain 1.5e+3", "plain 1.5e+3"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x01\x1b\x1f", "\\u0001\\u001b\\u001f"},
        {" \x7f", " \x7f"},
        {"\xc3\xa9\xff\x80", "\xc3\xa9\\u00ff\\u0080"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentOfEntry(string(c.text)), documentWithStack(entryLine("String", c.content))) << c.text;
}

// Display settings of a case: the floating mode and the digit count of every
// mode, the rational, fraction and binary displays, the Euler form and the
// angle unit.
struct Display {
    int32_t mode = FloatingMode::Std;
    int32_t digits = 9;
    int32_t rational = RationalDisplay::ForceDecimal;
    int32_t fraction = FractionStyle::Provisional;
    int32_t radix = DisplayRadix::Hex;
    bool euler = false;
    bool piRadian = false;
    int32_t angle = AngleMode::Radian;
};

engine::StringEngine settingsFor(const Display& display)
{
    engine::StringEngine settings;
    settings.floatingDisplay().setMode(display.mode);
    settings.floatingDisplay().setStandardDigits(display.digits);
    settings.floatingDisplay().setFixedDigits(display.digits);
    settings.floatingDisplay().setScientificDigits(display.digits);
    settings.floatingDisplay().setEngineeringDigits(display.digits);
    settings.setRationalDisplay(display.rational);
    settings.setFractionStyle(display.fraction);
    settings.setRadix(display.radix);
    settings.setEuler(display.euler);
    settings.setPiRadian(display.piRadian);
    return settings;
}

// Every kind of element under the display settings, the composite ones
// nested: the entry's line is the one the document had when each entry's
// text was made whole before it was written.
TEST(JsonOutput, EntryLinesOfEveryKindOfElementAndDisplay)
{
    const struct {
        Display display;
        engine::ElementPtr element;
        std::string line;
    } cases[] = {
        {{}, integer(0), R"({"type": "Integer", "value": "0"})"},
        {{}, integer(-42), R"({"type": "Integer", "value": "-42"})"},
        {{}, integer(kInt64Min), R"({"type": "Integer", "value": "-9223372036854775808"})"},
        {{.mode = FloatingMode::Fix, .digits = 2}, integer(5), R"({"type": "Integer", "value": "5.00"})"},
        {{.mode = FloatingMode::Sci, .digits = 3}, integer(-123456), R"({"type": "Integer", "value": "-1.23E+05"})"},
        {{.mode = FloatingMode::Eng, .digits = 4}, integer(123456), R"({"type": "Integer", "value": "123.5E+03"})"},
        {{}, floating(2.5), R"({"type": "Floating", "value": "2.5"})"},
        {{}, floating(-0.0), R"({"type": "Floating", "value": "-0."})"},
        {{}, floating(1e300), R"({"type": "Floating", "value": "1E+300"})"},
        {{}, floating(1e-5), R"({"type": "Floating", "value": "1E-05"})"},
        {{.digits = 15}, floating(1.0 / 3), R"({"type": "Floating", "value": "0.333333333333333"})"},
        {{.digits = 3}, floating(123456789.123), R"({"type": "Floating", "value": "1.23E+08"})"},
        {{.mode = FloatingMode::Fix, .digits = 2},
         floating(123456789.125),
         R"({"type": "Floating", "value": "123456789.12"})"},
        {{.mode = FloatingMode::Fix, .digits = 0}, floating(-2.5), R"({"type": "Floating", "value": "-2."})"},
        {{.mode = FloatingMode::Sci, .digits = 4},
         floating(-0.000123456),
         R"({"type": "Floating", "value": "-1.235E-04"})"},
        {{.mode = FloatingMode::Eng, .digits = 4},
         floating(0.000123456),
         R"({"type": "Floating", "value": "123.5E-06"})"},
        {{}, rational(1, 3), R"({"type": "Rational", "value": "0.333333333"})"},
        {{.rational = RationalDisplay::AutoDecimal}, rational(1, 3), R"({"type": "Rational", "value": "1/3"})"},
        {{.rational = RationalDisplay::AutoDecimal}, rational(1, 4), R"({"type": "Rational", "value": "0.25"})"},
        {{.rational = RationalDisplay::ForceFractional}, rational(-7, 2), R"({"type": "Rational", "value": "-7/2"})"},
        {{.rational = RationalDisplay::ForceFractional, .fraction = FractionStyle::Mixed},
         rational(-7, 2),
         R"({"type": "Rational", "value": "-3.1/2"})"},
        {{.mode = FloatingMode::Fix, .digits = 3, .rational = RationalDisplay::ForceFractional},
         rational(2, 3),
         R"({"type": "Rational", "value": "0.667"})"},
        {{}, boolean(true), R"({"type": "Boolean", "value": "T"})"},
        {{}, boolean(false), R"({"type": "Boolean", "value": "F"})"},
        {{.radix = DisplayRadix::Bin}, binary8(5), R"({"type": "Byte", "value": "0b00000101"})"},
        {{.radix = DisplayRadix::Oct}, binary16(8), R"({"type": "Word", "value": "010"})"},
        {{.radix = DisplayRadix::Sdec}, binary32(0xFFFFFFFE), R"({"type": "Dword", "value": "-2"})"},
        {{.radix = DisplayRadix::Udec}, binary32(0xFFFFFFFE), R"({"type": "Dword", "value": "4294967294"})"},
        {{}, binary64(0xABCDEF0123456789), R"({"type": "Qword", "value": "0xABCDEF0123456789"})"},
        {{}, infinity(1), R"({"type": "Infinity", "value": "+Infinity"})"},
        {{}, infinity(-1), R"({"type": "Infinity", "value": "-Infinity"})"},
        {{}, infinity(0), R"({"type": "Infinity", "value": "Complex Infinity"})"},
        {{}, error("Division by zero"), R"({"type": "Error", "value": "Division by zero"})"},
        {{},
         string("quote \" backslash \\ tab \t newline \n bell \x07 del \x7f"),
         "{\"type\": \"String\", \"value\": \"quote \\\" backslash \\\\ tab \\t newline \\n bell \\u0007 del \x7f\"}"},
        {{}, string(""), R"({"type": "String", "value": ""})"},
        {{}, complex(3, 4), R"({"type": "Complex", "value": "3 + i4"})"},
        {{}, complex(3, -1), R"({"type": "Complex", "value": "3 - i"})"},
        {{}, complex(0, 2), R"({"type": "Complex", "value": "i2"})"},
        {{}, complex(0, -1), R"({"type": "Complex", "value": "-i"})"},
        {{}, complex(floating(0.5), floating(-0.0)), R"({"type": "Complex", "value": "0.5 - i0."})"},
        {{.mode = FloatingMode::Fix, .digits = 2}, complex(2, 1), R"({"type": "Complex", "value": "2.00 + i1.00"})"},
        {{}, complex(rational(1, 2), rational(-3, 4)), R"({"type": "Complex", "value": "0.5 - i0.75"})"},
        {{.euler = true, .angle = AngleMode::Degree},
         complex(3, 4),
         "{\"type\": \"Complex\", \"value\": \"5 exp(+i 53.130102d)\"}"},
        {{.euler = true, .angle = AngleMode::Radian},
         complex(-1, -1),
         "{\"type\": \"Complex\", \"value\": \"1.41421356 exp(-i2.35619449)\"}"},
        {{.euler = true, .angle = AngleMode::Grad},
         complex(0, -2),
         "{\"type\": \"Complex\", \"value\": \"2 exp(-i100.000000g)\"}"},
        {{.euler = true, .piRadian = true},
         complex(1, 1),
         "{\"type\": \"Complex\", \"value\": \"1.41421356 exp(+i0.25000000 Pi)\"}"},
        {{.euler = true, .angle = AngleMode::Degree}, complex(0, 0), R"({"type": "Complex", "value": "-i0"})"},
        {{.euler = true, .angle = AngleMode::Degree},
         integer(-5),
         "{\"type\": \"Integer\", \"value\": \"5 exp(+i180.000000d)\"}"},
        {{.euler = true, .piRadian = true},
         floating(-2.5),
         "{\"type\": \"Floating\", \"value\": \"2.5 exp(+i1.00000000 Pi)\"}"},
        {{.euler = true}, floating(-2.5), "{\"type\": \"Floating\", \"value\": \"2.5 exp(+i3.14159265)\"}"},
        {{}, floating(std::nan("")), R"({"type": "Floating", "value": "Technical error"})"},
        {{}, row(integers({1, 2, 3})), R"({"type": "Tuple[Row]", "value": "[1, 2, 3]"})"},
        {{},
         column({string("a\"b"), complex(1, -1), rational(1, 8)}),
         "{\"type\": \"Tuple(Col)\", \"value\": \"(a\\\"b, 1 - i, 0.125)\"}"},
        {{}, std::make_shared<engine::ETuple>(integers({7}), 2), R"({"type": "Tuple?", "value": "_7_"})"},
        {{},
         row({row({complex(1, 2), column({complex(0, -1), string("x")})}), floating(1.5)}),
         R"({"type": "Tuple[Row]", "value": "[[1 + i2, (-i, x)], 1.5]"})"},
        {{}, row({floating(std::nan("")), error("e")}), R"({"type": "Tuple[Row]", "value": "[Technical error, e]"})"},
        {{}, integerMatrix({{1, 2}, {3, 4}}), R"({"type": "Matrix", "value": "[[1, 2], [3, 4]]"})"},
        {{.mode = FloatingMode::Sci, .digits = 2},
         matrix({{complex(1, 2), floating(0.25)}, {complex(floating(-1.5), integer(1)), integer(0)}}),
         R"({"type": "Matrix", "value": "[[1.0E+00 + i2.0E+00, 2.5E-01], [-1.5E+00 + i1.0E+00, 0.0E+00]]"})"},
        {{.euler = true, .angle = AngleMode::Degree},
         matrix({{complex(0, 1), integer(2)}}),
         R"({"type": "Matrix", "value": "[[1 exp(+i 90.000000d), 2 exp(+i  0.000000d)]]"})"},
        {{},
         matrix({{row(integers({1, 2})), string("m\\n")}, {binary8(255), boolean(false)}}),
         R"({"type": "Matrix", "value": "[[[1, 2], m\\n], [0xFF, F]]"})"},
        {{.radix = DisplayRadix::Bin},
         row({binary8(1), matrix({{binary16(2)}})}),
         R"({"type": "Tuple[Row]", "value": "[0b00000001, [[0b0000000000000010]]]"})"},
    };
    std::vector<CalculatorState> states;
    std::vector<engine::StringEngine> settings;
    for (const auto& c : cases) {
        states.push_back(stateWithRegisters());
        states.back().stack() = {c.element};
        settings.push_back(settingsFor(c.display));
    }
    // Writing an entry makes no element: the pool, drained, is left so.
    tarvik_test::DrainedPool pool;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].line);
        EXPECT_EQ(documentOf(states[index], settings[index], cases[index].display.angle),
                  documentWithStack("    " + cases[index].line + "\n"));
    }
    EXPECT_TRUE(pool.stillDrained());
}

// Whether a byte is part of a UTF-8 character follows the standard's rules:
// no character longer than it needs, no surrogate, nothing past U+10FFFF, no
// character cut short; each byte of a broken one is escaped on its own.
TEST(JsonOutput, BytesOfNoUtf8CharacterAreEscapedAsTheirCodePoints)
{
    const struct {
        std::string text;
        std::string content;
    } cases[] = {
        {"\xc2\x80 \xdf\xbf", "\xc2\x80 \xdf\xbf"},                                  // U+0080, U+07FF
        {"\xe0\xa0\x80 \xed\x9f\xbf", "\xe0\xa0\x80 \xed\x9f\xbf"},                  // U+0800, U+D7FF
        {"\xee\x80\x80 \xef\xbf\xbf", "\xee\x80\x80 \xef\xbf\xbf"},                  // U+E000, U+FFFF
        {"\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"},  // U+10000, U+10FFFF
        {"a\xff"
         "b",
         "a\\u00ffb"},
        {"caf\xe9", "caf\\u00e9"},
        {"\x80", "\\u0080"},
        {"\xfe\xff", "\\u00fe\\u00ff"},
        {"\xc0\xaf", "\\u00c0\\u00af"},  // "/" written too long
        {"\xc1\xbf", "\\u00c1\\u00bf"},
        {"\xe0\x9f\xbf", "\\u00e0\\u009f\\u00bf"},             // U+07FF written too long
        {"\xf0\x8f\xbf\xbf", "\\u00f0\\u008f\\u00bf\\u00bf"},  // U+FFFF written too long
        {"\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},             // the surrogate U+D800
        {"\xed\xbf\xbf", "\\u00ed\\u00bf\\u00bf"},             // the surrogate U+DFFF
        {"\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"},  // U+110000
        {"\xf5\x80\x80\x80", "\\u00f5\\u0080\\u0080\\u0080"},
        {"a\xe2\x82", "a\\u00e2\\u0082"},  // cut short at the end
        {"\xe2\x82z", "\\u00e2\\u0082z"},
        {"\xe2\xc3\xa9", "\\u00e2\xc3\xa9"},  // a character after the broken one
        {"\xc3\"", "\\u00c3\\\""},
        {"\xf0\x9f\n", "\\u00f0\\u009f\\n"},
        {"\xe2\x82\xac\xe2\x82", "\xe2\x82\xac\\u00e2\\u0082"},
        {"\xf0\x9f\x98\x80\xf0", "\xf0\x9f\x98\x80\\u00f0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentOfEntry(string(c.text)), documentWithStack(entryLine("String", c.content))) << c.text;

    // An error's text is judged as a string's is; in a tuple the separators
    // stand between the texts of its elements, so no character spans two.
    EXPECT_EQ(documentOfEntry(error("\xff\xc3\xa9")), documentWithStack(entryLine("Error", "\\u00ff\xc3\xa9")));
    EXPECT_EQ(documentOfEntry(row({string("\xe2\x82"), string("\xac")})),
              documentWithStack(entryLine("Tuple[Row]", "[\\u00e2\\u0082, \\u00ac]")));
}

// Gathers what it is given.
class GatheredText final : public engine::TextPieces {
public:
    void append(const std::string_view piece) override { text += piece; }
    std::string text;
};

std::string contentOfPieces(const std::vector<std::string_view>& pieces)
{
    GatheredText gathered;
    JsonStringContent content(gathered);
    for (const std::string_view& piece : pieces) content.append(piece);
    content.finish();
    return gathered.text;
}

// A text given in two or three pieces, cut at every place, some pieces empty:
// the contents are those of the text given whole.
TEST(JsonOutput, ACharacterCutBetweenPiecesIsJudgedWhole)
{
    const std::string text =
        "a\xf0\x9f\x98\x80"
        "b\xe2\x82\xac\xc3\xa9\xe2\x82\n\xff\xf4\x90\x80\x80z\xf0\x9f\x98";
    const std::string content =
        "a\xf0\x9f\x98\x80"
        "b\xe2\x82\xac\xc3\xa9\\u00e2\\u0082\\n\\u00ff\\u00f4\\u0090\\u0080\\u0080z"
        "\\u00f0\\u009f\\u0098";
    const std::string_view whole = text;
    EXPECT_EQ(contentOfPieces({whole}), content);
    for (std::size_t first = 0; first <= whole.size(); ++first) {
        for (std::size_t second = first; second <= whole.size(); ++second) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
            ASSERT_EQ(
                contentOfPieces({whole.substr(0, first), whole.substr(first, second - first), whole.substr(second)}),
                content);
        }
    }
}

TEST(JsonOutput, FileNameFromTheLocalTime)
{
    const struct {
        int year, month, day, hour, minute, second;
        std::string name;
    } cases[] = {
        {2024, 3, 7, 9, 15, 2, "tarvik_2024_0307_091502.json"},
        {1999, 12, 31, 23, 59, 59, "tarvik_1999_1231_235959.json"},
        {2000, 1, 1, 0, 0, 0, "tarvik_2000_0101_000000.json"},
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(jsonFileNameFor(local), c.name);
    }
    EXPECT_TRUE(isJsonFileName(makeJsonFileName()));

    // A name that memory cannot hold is no name, never a shorter one.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mday = 1;
    const tarvik_test::NthAllocationFails failure(1);
    EXPECT_THROW(static_cast<void>(jsonFileNameFor(local)), std::bad_alloc);
    EXPECT_TRUE(failure.struck());
}

TEST(JsonOutput, FreshCalculatorHasNullRegistersAndAnEmptyStack)
{
    const std::string document = documentOf(stateWithRegisters());
    EXPECT_EQ(document, documentWithStack(""));
    EXPECT_NE(document.find("  \"stack\": [\n  ]\n}\n"), std::string::npos);
}

TEST(JsonOutput, StackFromBottomToTopWithCommasBetween)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), floating(2.5)};
    EXPECT_EQ(documentOf(state), documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"},\n"
                                                   "    {\"type\": \"Floating\", \"value\": \"2.5\"}\n"));

    // The list ends at the first entry without an element.
    state.stack() = {integer(1), nullptr, integer(3)};
    EXPECT_EQ(documentOf(state), documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"}\n"));
}

TEST(JsonOutput, RegistersInOrderWithLongTypeNamesAndScreenTexts)
{
    CalculatorState state = stateWithRegisters();
    const engine::ElementPtr tuple = row({integer(1), integer(2)});
    state.registers()[0] = integer(5);
    state.registers()[1] = tuple;
    state.registers()[25] = string("tab\there \\ \"q\"");
    engine::StringEngine settings;
    settings.setTypeDisplay(TypeDisplay::Short);  // the type column setting does not matter

    std::istringstream lines(documentOf(state, settings));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "Integer", "value": "5"},)");
    std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "Tuple[Row]", "value": "[1, 2]"},)");
    for (int index = 2; index < 26; ++index) std::getline(lines, line);
    EXPECT_EQ(line, R"(    {"type": "String", "value": "tab\there \\ \"q\""})");
}

TEST(JsonOutput, ValuesFollowTheDisplaySettings)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {floating(2.5), binary8(255)};
    engine::StringEngine settings;
    settings.floatingDisplay().setMode(FloatingMode::Fix);
    settings.floatingDisplay().setFixedDigits(2);
    settings.setRadix(DisplayRadix::Udec);
    const std::string document = documentOf(state, settings);
    EXPECT_NE(document.find(R"({"type": "Floating", "value": "2.50"},)"), std::string::npos) << document;
    EXPECT_NE(document.find(R"({"type": "Byte", "value": "255)"), std::string::npos) << document;
}

TEST(JsonOutput, FailuresOfTheStreamAndOfTheElementTexts)
{
    CalculatorState state = stateWithRegisters();
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(writeStateJson(state, {}, AngleMode::Radian, broken));

    state.stack() = {std::make_shared<engine::UInteger>(5)};  // no text for it
    std::ostringstream out;
    EXPECT_THROW(writeStateJson(state, {}, AngleMode::Radian, out), engine::TechnicalError);
}

TEST(JsonOutput, AFailingElementTextEndsTheDocumentInsideItsLine)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), std::make_shared<engine::UInteger>(5)};
    std::ostringstream out;
    EXPECT_THROW(writeStateJson(state, {}, AngleMode::Radian, out), engine::TechnicalError);
    const std::string expected = documentWithStack("    {\"type\": \"Integer\", \"value\": \"1\"},\n");
    const std::string lineStart = R"(    {"type": "!ERROR!", "value": ")";
    EXPECT_EQ(out.str(), expected.substr(0, expected.size() - 6) + lineStart);
}

// Records the text that stood written at each flush.
class FlushRecorder : public std::stringbuf {
public:
    std::vector<std::string> flushed;

protected:
    int sync() override
    {
        flushed.push_back(str());
        return 0;
    }
};

// A deep stack is a long document: flushed line by line, each of its lines
// would cost the file a write of its own.
TEST(JsonOutput, TheWholeDocumentIsFlushedOnceAtItsEnd)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(1), floating(2.5)};
    FlushRecorder recorder;
    std::ostream out(&recorder);
    EXPECT_TRUE(writeStateJson(state, {}, AngleMode::Radian, out));
    EXPECT_EQ(recorder.str(), documentOf(state));
    EXPECT_EQ(recorder.flushed, std::vector<std::string>{documentOf(state)});
}

// Records each piece of text handed to the stream in one write.
class WriteRecorder : public std::stringbuf {
public:
    std::vector<std::string> writes;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        writes.emplace_back(text, static_cast<std::size_t>(count));
        return std::stringbuf::xsputn(text, count);
    }
};

// The unbuffered error stream makes a system call of every write: a short
// document goes out in one, a long one in a few pieces of whole lines.
TEST(JsonOutput, DocumentLeavesInFewWritesOfWholeLines)
{
    struct Case {
        std::size_t entries;
        std::size_t mostWrites;
    };
    for (const Case c : {Case{2, 1}, Case{5000, 8}}) {
        SCOPED_TRACE(c.entries);
        CalculatorState state = stateWithRegisters();
        for (std::size_t i = 0; i < c.entries; ++i) state.stack().push_back(integer(static_cast<int64_t>(i)));
        WriteRecorder recorder;
        std::ostream out(&recorder);
        EXPECT_TRUE(writeStateJson(state, {}, AngleMode::Radian, out));
        EXPECT_EQ(recorder.str(), documentOf(state));
        EXPECT_LE(recorder.writes.size(), c.mostWrites);
        for (const std::string& piece : recorder.writes) EXPECT_EQ(piece.back(), '\n');
    }
}

// A string of megabytes, in a register and on the stack, is written from the
// element: no allocation as large as a fraction of it is made on the way.
TEST(JsonOutput, ALongStringIsWrittenWithoutACopyOfItsOwn)
{
    std::string text;
    std::string content;
    for (int i = 0; i < 300'000; ++i) {
        text += "0123\"\n\x01 89";
        content += R"(0123\"\n\u0001 89)";
    }
    CalculatorState state = stateWithRegisters();
    state.registers()[0] = string(text);
    state.stack() = {integer(1), string(text), error(text)};
    const std::string line = R"({"type": "String", "value": ")" + content + R"("})";
    const std::string expected = documentOf(state);
    std::string room(2 * expected.size(), '\0');
    FixedRoom sink(room);
    std::ostream out(&sink);
    {
        const tarvik_test::LargeAllocationsFail failing(256 * 1024);
        EXPECT_TRUE(writeStateJson(state, {}, AngleMode::Radian, out));
    }
    EXPECT_EQ(std::string_view(room.data(), sink.written()), expected);
    EXPECT_NE(expected.find("    " + line + ",\n"), std::string::npos);
}

// A 150x150 matrix and a tuple of 20,000 elements: their texts go into the
// room the writer took at its start element by element, so that memory
// without room for a small part of either text still saves them whole.
TEST(JsonOutput, AHugeMatrixAndTupleAreWrittenWithoutRoomForTheirTexts)
{
    std::vector<engine::ElementVector> rows(150);
    for (int64_t r = 0; r < 150; ++r)
        for (int64_t c = 0; c < 150; ++c)
            rows[r].push_back((r + c) % 3 == 0
                                  ? complex(integer(r), floating(-0.5 * static_cast<double>(c)))
                                  : floating(1000.0 * static_cast<double>(r) + static_cast<double>(c) / 7));
    engine::ElementVector elements;
    for (int64_t i = 0; i < 20'000; ++i) elements.push_back(i % 2 == 0 ? integer(i) : rational(1, i + 1));
    CalculatorState state = stateWithRegisters();
    state.stack() = {matrix(rows), column(elements)};
    const std::string expected = documentOf(state);
    // The texts as they are when made whole.
    engine::StringEngine whole;
    std::string matrixLine = entryLine("Matrix", whole.elementToString(AngleMode::Radian, state.stack()[0]));
    matrixLine.insert(matrixLine.size() - 1, ",");
    EXPECT_TRUE(expected ==
                documentWithStack(matrixLine +
                                  entryLine("Tuple(Col)", whole.elementToString(AngleMode::Radian, state.stack()[1]))));

    std::string room(expected.size(), '\0');
    FixedRoom sink(room);
    std::ostream out(&sink);
    {
        const tarvik_test::LittleMemoryLeft memory(4 * 1024);
        EXPECT_TRUE(writeStateJson(state, {}, AngleMode::Radian, out));
    }
    EXPECT_TRUE(std::string_view(room.data(), sink.written()) == expected);
}

TEST(JsonOutput, FileReplacesOneOfTheSameName)
{
    const ScratchDirectory scratch;
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(7)};
    {
        std::ofstream old("out.json");
        old << std::string(10000, 'x');
    }
    EXPECT_TRUE(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"));
    EXPECT_EQ(readFile("out.json"), documentOf(state));

    EXPECT_FALSE(writeStateJsonFile(state, {}, AngleMode::Radian, "no-such-folder/out.json"));
    std::filesystem::create_directory("folder.json");
    EXPECT_FALSE(writeStateJsonFile(state, {}, AngleMode::Radian, "folder.json"));
}

TEST(JsonOutput, ADocumentCutShortLeavesTheEarlierFileAsItWas)
{
    const ScratchDirectory scratch;
    CalculatorState state = stateWithRegisters();
    state.stack() = {integer(7)};
    ASSERT_TRUE(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"));
    const std::string earlier = readFile("out.json");

    state.stack() = {integer(8), std::make_shared<engine::UInteger>(5)};  // no text for the second
    EXPECT_THROW(writeStateJsonFile(state, {}, AngleMode::Radian, "out.json"), engine::TechnicalError);
    EXPECT_EQ(readFile("out.json"), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// The session's batch writers.
class SessionJson : public SessionTest {
protected:
    // Runs "json" with each of its allocations failing in turn, from a
    // directory without files each time, and checks each run.
    template <typename Check>
    void runJsonWithEachAllocationFailing(const Check& check)
    {
        for (uint64_t n = 1;; ++n) {
            for (const std::string& name : tarvik_test::filesHere()) std::filesystem::remove(name);
            tarvik_test::setJsonFileName(session, "");
            bool struck = false;
            {
                const tarvik_test::NthAllocationFails failure(n);
                run("json");
                struck = failure.struck();
            }
            SCOPED_TRACE("allocation " + std::to_string(n));
            check();
            if (!struck) break;
        }
    }

    ScratchDirectory scratch;
};

TEST_F(SessionJson, WriteJsonFileNamesTheFileByTheTime)
{
    run("1 2");
    EXPECT_TRUE(session.writeJsonFile());
    const std::string name = session.jsonFileName();
    EXPECT_TRUE(isJsonFileName(name)) << name;
    EXPECT_EQ(readFile(name), documentOf(session.state()));
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, WriteJsonFileFailures)
{
    ConsoleSession other;
    other.state().registers()[0] = std::make_shared<engine::UInteger>(5);  // no text for it
    EXPECT_FALSE(other.writeJsonFile());
    EXPECT_EQ(other.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);

    scratch.removeWhileInside();
    EXPECT_FALSE(session.writeJsonFile());
    EXPECT_FALSE(session.jsonFileName().empty());  // the name is kept for the report
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, PrintJsonWritesToTheErrorStream)
{
    run("1 2");
    {
        const StreamCapture capture;
        session.printJson();
        EXPECT_EQ(capture.err(), documentOf(session.state()));
        EXPECT_EQ(capture.out(), "");
    }
    EXPECT_EQ(session.status(), 0);
}

TEST_F(SessionJson, PrintJsonFailuresEndTheRun)
{
    {
        const StreamCapture capture;
        std::cerr.setstate(std::ios::badbit);
        session.printJson();
        std::cerr.clear();
    }
    EXPECT_EQ(session.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);

    ConsoleSession other;
    other.state().stack() = {std::make_shared<engine::UInteger>(5)};
    {
        const StreamCapture capture;
        other.printJson();
    }
    EXPECT_EQ(other.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
}

}  // namespace

namespace {

// The "json" word with each of its allocations failing in turn: it writes its
// file whole and names it, or answers "OUT_ERR", writes nothing and names
// nothing; the stack stays as it was.
TEST_F(SessionJson, AJsonOutputThatMemoryCannotHoldIsRefused)
{
    run("1 2");
    runJsonWithEachAllocationFailing([&] {
        EXPECT_EQ(stack(), (std::vector<std::string>{"Integer 1", "Integer 2"}));
        const std::vector<std::string> files = tarvik_test::filesHere();
        if (session.state().errorCode() == "OUT_ERR") {
            EXPECT_TRUE(files.empty());
        } else {
            expectCodes("H_JSON", "NO_ERROR");
            ASSERT_EQ(files, std::vector<std::string>{session.jsonFileName()});
            EXPECT_TRUE(readFile(files.front()).ends_with("  ]\n}\n"));
        }
    });
}

// "json" with a matrix and a tuple on the stack, each of its allocations
// failing in turn: the file is written whole, or the refusal is shown and no
// file is left; the stack stays as it was.
TEST_F(SessionJson, EachFailedAllocationOfAJsonOutputOfAMatrixAndATuple)
{
    session.state().stack() = {matrix({{complex(1, -2), floating(0.25), string("m\"")},
                                       {rational(1, 3), complex(floating(1.5), integer(1)), integer(7)}}),
                               row({complex(0, 1),
                                    string("a\xff"
                                           "b"),
                                    column({binary8(255), error("e")})})};
    const std::vector<std::string> entries = stack();
    const std::string document = documentOf(session.state());
    runJsonWithEachAllocationFailing([&] {
        EXPECT_EQ(stack(), entries);
        EXPECT_EQ(session.state().operationCode(), "H_JSON");
        const std::vector<std::string> files = tarvik_test::filesHere();
        if (session.state().errorCode() == "NO_ERROR") {
            ASSERT_EQ(files, std::vector<std::string>{session.jsonFileName()});
            EXPECT_EQ(readFile(files.front()), document);
        } else {
            EXPECT_TRUE(files.empty());
        }
    });
}

// Whether the text is UTF-8 as a strict reader wants it: every character in
// the fewest bytes its code point needs, no surrogate, none past U+10FFFF,
// none cut short.
bool isStrictUtf8(const std::string_view& text)
{
    static constexpr uint32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || length > text.size() - at) return false;
        uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (length > 1 && code < smallestOfLength[length]) return false;
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        at += length;
    }
    return true;
}

// The values of the stack entries of a document, each read as a JSON string
// whose escapes below U+0100 give back single bytes.
std::vector<std::string> stackValuesOf(const std::string& document)
{
    std::vector<std::string> values;
    const std::string key = R"("value": ")";
    for (std::size_t at = document.find(R"("stack")"); (at = document.find(key, at)) != std::string::npos;) {
        std::string value;
        for (at += key.size(); document.at(at) != '"';) {
            const char c = document.at(at++);
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a raw control byte";
            if (c != '\\') {
                value += c;
                continue;
            }
            const char escaped = document.at(at++);
            switch (escaped) {
                case 'b': value += '\b'; break;
                case 'f': value += '\f'; break;
                case 'n': value += '\n'; break;
                case 'r': value += '\r'; break;
                case 't': value += '\t'; break;
                case 'u': {
                    const unsigned long code = std::stoul(document.substr(at, 4), nullptr, 16);
                    EXPECT_LT(code, 0x100u);
                    value += static_cast<char>(code);
                    at += 4;
                    break;
                }
                default: value += escaped; break;
            }
        }
        values.push_back(value);
    }
    return values;
}

// Every byte value, characters of two to four bytes, broken ones and control
// bytes, in a string on the stack and in one typed: the file "json" writes is
// strict UTF-8, and its escapes give back every byte.
TEST_F(SessionJson, AJsonFileIsStrictUtf8AndItsEscapesGiveBackEveryByte)
{
    EXPECT_TRUE(isStrictUtf8("\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"));
    for (const char* broken : {"a\xff", "\xc0\xaf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"})
        EXPECT_FALSE(isStrictUtf8(broken)) << broken;

    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    bytes += "\xe2\x82\xac \xf0\x9f\x98\x80 \xc3\xa9\xe2\x82\t\xed\xa0\x80\xc3";
    session.state().stack() = {string(bytes)};
    run("\"a\xff"
        "b\"");
    run("json");
    expectCodes("H_JSON", "NO_ERROR");
    const std::string document = readFile(session.jsonFileName());
    EXPECT_TRUE(isStrictUtf8(document));
    EXPECT_EQ(stackValuesOf(document), (std::vector<std::string>{bytes,
                                                                 "a\xff"
                                                                 "b"}));
}

}  // namespace
