/*
 * Checks the string engine's settings and its rendering of non-numeric elements, collections,
 * fitted text and type names. The settings tests read the defaults through expectDefaults, change
 * every setting, and check that reset restores them while keeping the same FloatingDisplay object.
 * The rendering tests compare three paths. elementToString draws invalid elements as the text
 * Technical error but throws for an unexpected type. elementToFittedString cuts the text to a
 * width with a trailing ... and stops drawing once the width is filled. writeElementText streams
 * the text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/allocation_failure.h"
#include "support/fixed_room.h"
#include "text/rendering_test_support.h"

using namespace tarvik_test;

namespace {

// Long type names, decimal rationals, provisional fractions, hexadecimal words,
// Std with 9 digits in every mode, no Euler form.
void expectDefaults(const engine::StringEngine& engine)
{
    // The codes are compared as raw numbers, so changing the value behind any default setting
    // breaks this check.
    EXPECT_EQ(engine.typeDisplay(), 1);
    EXPECT_EQ(engine.rationalDisplay(), 1);
    EXPECT_EQ(engine.fractionStyle(), 0);
    EXPECT_EQ(engine.radix(), 4);
    EXPECT_FALSE(engine.isEuler());
    EXPECT_FALSE(engine.isPiRadian());
    const FloatingDisplay& display = engine.floatingDisplay();
    EXPECT_EQ(display.mode(), 0);
    EXPECT_EQ(display.standardDigits(), 9);
    EXPECT_EQ(display.fixedDigits(), 9);
    EXPECT_EQ(display.scientificDigits(), 9);
    EXPECT_EQ(display.engineeringDigits(), 9);
}

}  // namespace

TEST(StringEngineSettings, DefaultsAndBounds)
{
    expectDefaults(engine::StringEngine());

    // Only Fix may show zero digits, and every mode tops out at 15.
    EXPECT_EQ(FloatingDisplay::minStandardDigits(), 1);
    EXPECT_EQ(FloatingDisplay::minFixedDigits(), 0);
    EXPECT_EQ(FloatingDisplay::minScientificDigits(), 1);
    EXPECT_EQ(FloatingDisplay::minEngineeringDigits(), 1);
    EXPECT_EQ(FloatingDisplay::maxStandardDigits(), 15);
    EXPECT_EQ(FloatingDisplay::maxFixedDigits(), 15);
    EXPECT_EQ(FloatingDisplay::maxScientificDigits(), 15);
    EXPECT_EQ(FloatingDisplay::maxEngineeringDigits(), 15);
}

// Each mode keeps its own count; the setters store what they get, and a count
// below the minimum shows as a text, never as a crash.
TEST(StringEngineSettings, EachModeKeepsItsCount)
{
    engine::StringEngine engine;
    FloatingDisplay& display = engine.floatingDisplay();
    const ElementPtr twoThirds = floating(2.0 / 3.0);
    // Fix 3 rounds 0.666... up to 0.667. Switching to Sci uses Sci's own count, still the default
    // 9, which gives 6.66666667 with exponent -1. Switching back shows that Fix kept its 3.
    display.setFixedDigits(3);
    display.setMode(FloatingMode::Fix);
    EXPECT_EQ(engine.elementToString(AngleMode::Degree, twoThirds), "0.667");
    display.setMode(FloatingMode::Sci);
    EXPECT_EQ(engine.elementToString(AngleMode::Degree, twoThirds), "6.66666667E-01");
    display.setMode(FloatingMode::Fix);
    EXPECT_EQ(engine.elementToString(AngleMode::Degree, twoThirds), "0.667");

    display.setMode(FloatingMode::Std);
    // Counts outside 1..15 are stored unchanged, 0 and 40 alike, and a Std count of 0 renders as
    // PRECISION ERROR.
    display.setStandardDigits(0);
    EXPECT_EQ(display.standardDigits(), 0);
    EXPECT_EQ(engine.elementToString(AngleMode::Degree, twoThirds), "PRECISION ERROR");
    display.setStandardDigits(40);
    EXPECT_EQ(display.standardDigits(), 40);
}

TEST(StringEngineSettings, ResetRestoresEveryDefault)
{
    engine::StringEngine engine;
    engine.setTypeDisplay(2);
    engine.setRationalDisplay(2);
    engine.setFractionStyle(1);
    engine.setRadix(0);
    engine.setEuler(true);
    engine.setPiRadian(true);
    FloatingDisplay& display = engine.floatingDisplay();
    display.setMode(FloatingMode::Eng);
    display.setStandardDigits(1);
    display.setFixedDigits(0);
    display.setScientificDigits(15);
    display.setEngineeringDigits(4);

    // reset works in place, so the reference taken before it still names the engine's display, now
    // back at its defaults.
    engine.reset();
    expectDefaults(engine);
    EXPECT_EQ(&engine.floatingDisplay(), &display);

    display.setFixedDigits(2);
    // The display also resets on its own, bringing the fixed digits back to 9.
    display.reset();
    EXPECT_EQ(display.fixedDigits(), 9);
}

TEST(StringEngineRendering, SimpleTypesAndCollections)
{
    // Strings are written bare, with any quotes they contain. A row tuple uses brackets, a column
    // parentheses, and an orientation code outside those two draws between underscores. Nested
    // entries follow the engine's settings: the rational 1/2 shows as 0.5 under the default
    // decimal display, and the byte 10 as 0x0A.
    expectTexts({
        {"Boolean true", boolean(true), "T"},
        {"Boolean false", boolean(false), "F"},
        {"unsigned infinity", infinity(0), "Complex Infinity"},
        {"+infinity", infinity(1), "+Infinity"},
        {"-infinity", infinity(-1), "-Infinity"},
        {"error", error("NAN"), "NAN"},
        {"string, without quotes", string("a \"b\""), "a \"b\""},
        {"empty string", string(""), ""},
        {"row tuple", row({integer(1), integer(2)}), "[1, 2]"},
        {"column tuple", column({integer(1), integer(2)}), "(1, 2)"},
        {"tuple of another orientation", std::make_shared<engine::ETuple>(engine::ElementVector{integer(1)}, 7), "_1_"},
        {"tuple starting with an empty string", row({string(""), string("")}), "[, ]"},
        {"matrix", matrix({{integer(1), integer(2)}, {integer(3), integer(4)}}), "[[1, 2], [3, 4]]"},
        {"nested collections under the settings", row({column({rational(1, 2)}), binary8(10)}), "[(0.5), 0x0A]"},
    });
}

TEST(StringEngineRendering, MissingAndInvalidElements)
{
    // Invalid elements come out as the text Technical error instead of an exception. Inside a
    // tuple only the bad entry is replaced, and the brackets stay.
    expectTexts({
        {"null", nullptr, "NULLPTR"},
        {"infinite Floating", floating(std::numeric_limits<double>::infinity()), "Technical error"},
        {"Rational 0/0", rational(1, 0), "Technical error"},
        {"empty tuple", row({}), "Technical error"},
        {"matrix without columns", matrix({{}}), "Technical error"},
        {"Complex of a string", complex(string("1"), integer(1)), "Technical error"},
        {"tuple holding an invalid element", row({floating(std::numeric_limits<double>::quiet_NaN())}),
         "[Technical error]"},
    });
}

TEST(StringEngineRendering, UnexpectedTypeIsATechnicalError)
{
    engine::StringEngine engine;
    // An element of a type the engine does not draw, such as UInteger, throws instead of rendering
    // as text. The context names the function that refused it.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] { engine.elementToString(AngleMode::Degree, std::make_shared<engine::UInteger>(5)); }, "Unexpected type!",
        "engine::StringEngine::elementToString"));
    // A renderer called directly with an element of another type refuses it.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { engine.integerToString(AngleMode::Degree, floating(1.0)); },
                                                      "Unexpected type!", "engine::StringEngine::integerToString"));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { engine.tupleToString(AngleMode::Degree, nullptr); },
                                                      "Unexpected type!", "engine::StringEngine::tupleToString"));
}

TEST(StringEngineRendering, FittedText)
{
    engine::StringEngine engine;
    const auto fitted = [&](const ElementPtr& element, int32_t width) {
        return engine.elementToFittedString(AngleMode::Degree, element, width);
    };
    const ElementPtr tenDigits = string("1234567890");
    // A text longer than the width keeps width - 3 characters and gains ..., so 10 digits at width
    // 8 keep 5. A text that fits is returned whole, however wide the column. Width 3 leaves only
    // the dots, and below 3 the result is ERROR. A null element gives NULLPTR before the width is
    // looked at, even at width 0.
    EXPECT_EQ(fitted(tenDigits, 8), "12345...");
    EXPECT_EQ(fitted(tenDigits, 9), "123456...");
    EXPECT_EQ(fitted(tenDigits, 10), "1234567890");
    EXPECT_EQ(fitted(tenDigits, 79), "1234567890");
    EXPECT_EQ(fitted(tenDigits, 3), "...");
    EXPECT_EQ(fitted(tenDigits, 2), "ERROR");
    EXPECT_EQ(fitted(tenDigits, -5), "ERROR");
    EXPECT_EQ(fitted(nullptr, 0), "NULLPTR");
    EXPECT_EQ(fitted(integer(1234567890), 8), "12345...");
}

// A fitted collection reads as the whole text cut to the width, at every width
// around its length, whatever the collection holds.
TEST(StringEngineRendering, FittedCollectionIsTheWholeTextCut)
{
    engine::StringEngine engine;
    engine::ElementVector numbers;
    // Every third entry is the rational i/7 and the rest are integers i * 1000, so the entries
    // differ in length and kind.
    for (int64_t i = 0; i < 40; ++i) numbers.push_back(i % 3 == 0 ? rational(i, 7) : integer(i * 1000));
    const std::vector<ElementPtr> collections = {
        row(numbers),
        column({complex(1, 2), floating(-0.5), boolean(true), binary8(10)}),
        matrix({{integer(1), integer(22)}, {integer(333), integer(4444)}, {integer(55555), integer(666666)}}),
        matrix({numbers, numbers, numbers}),
        row({integer(1)}),
    };
    for (const ElementPtr& collection : collections) {
        const std::string whole = engine.elementToString(AngleMode::Degree, collection);
        // Widths run 2 past the whole length, so both the cut and the uncut cases are covered.
        for (int32_t width = 3; width <= static_cast<int32_t>(whole.size()) + 2; ++width) {
            const std::string cut = whole.size() <= static_cast<std::size_t>(width)
                                        ? whole
                                        : whole.substr(0, static_cast<std::size_t>(width) - 3) + "...";
            EXPECT_EQ(engine.elementToFittedString(AngleMode::Degree, collection, width), cut)
                << whole << " at width " << width;
        }
    }
}

// Only what fits is drawn: the screen shows a matrix of a million entries at
// the cost of its width. An entry past the width that would refuse to be drawn
// is never reached.
TEST(StringEngineRendering, FittedCollectionStopsAtItsWidth)
{
    engine::StringEngine engine;
    const ElementPtr unrenderable = std::make_shared<engine::UInteger>(5);
    // The entries are 200 sevens and then a UInteger, which elementToString refuses. The fitted
    // calls succeed only if drawing stops before that last entry.
    engine::ElementVector entries(200, integer(7));
    entries.push_back(unrenderable);
    const ElementPtr tuple = row(entries);
    const ElementPtr wide = matrix({entries, entries});
    const struct {
        ElementPtr collection;
        int32_t width;
        std::string text;
    } cases[] = {
        {tuple, 10, "[7, 7, ..."}, {tuple, 3, "..."},          {wide, 10, "[[7, 7,..."},
        {wide, 3, "..."},          {wide, 12, "[[7, 7, 7..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine.elementToFittedString(AngleMode::Degree, c.collection, c.width), c.text);
        EXPECT_THROW(engine.elementToString(AngleMode::Degree, c.collection), engine::TechnicalError);
    }
}

namespace {

// Numbers and spaces, a megabyte of them: a cut shows where it fell.
std::string numbersOfAMegabyte()
{
    std::string text;
    // The loop stops at the first length of at least 2^20 bytes, so the text may overrun that size
    // by one number.
    for (int i = 0; text.size() < std::size_t{1} << 20; ++i) text += std::to_string(i) + ' ';
    return text;
}

}  // namespace

// However long a string is, fitting it copies no more of it than the column
// shows, also inside a collection; the text is the whole text cut as ever.
TEST(StringEngineRendering, AFittedLongStringCostsItsWidth)
{
    engine::StringEngine engine;
    const std::string text = numbersOfAMegabyte();
    const std::vector<ElementPtr> elements = {string(text), row({integer(1), string(text), integer(2)})};
    for (const ElementPtr& element : elements) {
        const std::string whole = engine.elementToString(AngleMode::Degree, element);
        for (const int32_t width : {3, 10, 76, 1000}) {
            // Every width is far below the text's length, so the expected text is always cut, and
            // width 3 leaves only the dots.
            const std::string cut = whole.substr(0, static_cast<std::size_t>(width) - 3) + "...";
            std::string fitted;
            {
                // The LargeAllocationsFail guard covers the fitting call alone, and whole and cut
                // are built outside it.
                const LargeAllocationsFail failing(64 * 1024);
                fitted = engine.elementToFittedString(AngleMode::Degree, element, width);
            }
            EXPECT_EQ(fitted, cut) << "width " << width;
        }
    }
}

// The whole text of a string goes to a stream straight from the element.
TEST(StringEngineRendering, AStringIsWrittenWholeWithoutACopy)
{
    engine::StringEngine engine;
    const std::string text = numbersOfAMegabyte();
    const ElementPtr element = string(text);
    std::string room(text.size(), '\0');
    // The buffer's room is exactly the text's size, and the stream must end good with every byte
    // written.
    FixedRoom buffer(room);
    std::ostream out(&buffer);
    {
        const LargeAllocationsFail failing(64 * 1024);
        engine.writeElementText(out, AngleMode::Degree, element);
    }
    EXPECT_TRUE(out.good());
    EXPECT_EQ(buffer.written(), text.size());
    EXPECT_TRUE(room == text);

    std::ostringstream others;
    // Other elements go to the stream as the same text elementToString gives, and successive
    // writes append.
    for (const ElementPtr& element : {integer(42), row({string("a"), integer(1)})}) {
        engine.writeElementText(others, AngleMode::Degree, element);
        others << '|';
    }
    EXPECT_EQ(others.str(), "42|[a, 1]|");
}

TEST(StringEngineRendering, TypeNames)
{
    struct Names {
        const char* label;
        ElementPtr element;
        const char* longName;
        const char* shortName;
    };
    // Long names fit in 10 characters and short ones in 5. UInteger, a type without a name, gets
    // the error names.
    const std::vector<Names> table = {
        {"null", nullptr, "NULLPTR", "NULL"},
        {"Error", error("X"), "Error", "Err"},
        {"EString", string("x"), "String", "Str"},
        {"EInfinity", infinity(1), "Infinity", "Inf"},
        {"Complex", complex(1, 2), "Complex", "Cplx"},
        {"Integer", integer(1), "Integer", "Int"},
        {"Floating", floating(1.0), "Floating", "Flt"},
        {"Rational", rational(1, 2), "Rational", "Rat"},
        {"Boolean", boolean(true), "Boolean", "T/F"},
        {"Binary8", binary8(1), "Byte", "Byte"},
        {"Binary16", binary16(1), "Word", "Word"},
        {"Binary32", binary32(1), "Dword", "Dwrd"},
        {"Binary64", binary64(1), "Qword", "Qwrd"},
        {"column", column({integer(1)}), "Tuple(Col)", "Tp.C"},
        {"row", row({integer(1)}), "Tuple[Row]", "Tp.R"},
        {"other orientation", std::make_shared<engine::ETuple>(engine::ElementVector{integer(1)}, 2), "Tuple?", "Tp?"},
        {"Matrix", matrix({{integer(1)}}), "Matrix", "Mat"},
        {"UInteger", std::make_shared<engine::UInteger>(1), "!ERROR!", "ERR!"},
    };
    engine::StringEngine engine;
    for (const auto& names : table) {
        EXPECT_EQ(longTypeName(names.element), names.longName) << names.label;
        EXPECT_EQ(shortTypeName(names.element), names.shortName) << names.label;
        EXPECT_LE(std::string(names.longName).size(), 10u) << names.label;
        EXPECT_LE(std::string(names.shortName).size(), 5u) << names.label;
    }

    const ElementPtr x = row({integer(1)});
    EXPECT_EQ(engine.typeName(x), "Tuple[Row]");
    // typeName follows the type display: long by default, short when set, empty when off, and
    // !ERROR! for an unknown code.
    engine.setTypeDisplay(TypeDisplay::Short);
    EXPECT_EQ(engine.typeName(x), "Tp.R");
    engine.setTypeDisplay(TypeDisplay::Off);
    EXPECT_EQ(engine.typeName(x), "");
    engine.setTypeDisplay(3);
    EXPECT_EQ(engine.typeName(x), "!ERROR!");
}
