/*
 * Checks paperSizes, which maps a lower-case key such as "a4.s" to a pair of a length element and
 * a description. Each expected row is compared through its describe() text, so the element type
 * must match as well as the value. The keys are also checked against the constant keywords and
 * against a set of near-miss words.
 */
#include "tables/paper_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/element_builders.h"
#include "support/element_description.h"
#include "tables/constants.h"

namespace {

using tarvik_test::describe;
using tarvik_test::integer;
using tarvik_test::rational;

// One expected row: the key, the length element built with the support builders, and the exact
// description.
struct ExpectedPaperSize {
    std::string key;
    engine::ElementPtr length;
    std::string description;
};

// Keys end in ".s" for the short side and ".l" for the long side; let and leg also have ".si" and
// ".li" for inches. US millimetre lengths are not whole numbers, so they are Rational: 215.9 =
// 2159/10, 279.4 = 1397/5 and 355.6 = 1778/5. Likewise 8.5 inches is 17/2, while 11 and 14 inches
// stay Integer.
const std::vector<ExpectedPaperSize> expectedPaperSizes = {
    {"a0.s", integer(841), "Short side of A0 in mm"},
    {"a1.s", integer(594), "Short side of A1 in mm"},
    {"a2.s", integer(420), "Short side of A2 in mm"},
    {"a3.s", integer(297), "Short side of A3 in mm"},
    {"a4.s", integer(210), "Short side of A4 in mm"},
    {"a5.s", integer(148), "Short side of A5 in mm"},
    {"a6.s", integer(105), "Short side of A6 in mm"},
    {"a7.s", integer(74), "Short side of A7 in mm"},
    {"a8.s", integer(52), "Short side of A8 in mm"},
    {"a9.s", integer(37), "Short side of A9 in mm"},
    {"a0.l", integer(1189), "Long side of A0 in mm"},
    {"a1.l", integer(841), "Long side of A1 in mm"},
    {"a2.l", integer(594), "Long side of A2 in mm"},
    {"a3.l", integer(420), "Long side of A3 in mm"},
    {"a4.l", integer(297), "Long side of A4 in mm"},
    {"a5.l", integer(210), "Long side of A5 in mm"},
    {"a6.l", integer(148), "Long side of A6 in mm"},
    {"a7.l", integer(105), "Long side of A7 in mm"},
    {"a8.l", integer(74), "Long side of A8 in mm"},
    {"a9.l", integer(52), "Long side of A9 in mm"},
    {"b0.s", integer(1030), "Short side of B0 in mm"},
    {"b1.s", integer(728), "Short side of B1 in mm"},
    {"b2.s", integer(515), "Short side of B2 in mm"},
    {"b3.s", integer(364), "Short side of B3 in mm"},
    {"b4.s", integer(257), "Short side of B4 in mm"},
    {"b5.s", integer(182), "Short side of B5 in mm"},
    {"b6.s", integer(128), "Short side of B6 in mm"},
    {"b7.s", integer(91), "Short side of B7 in mm"},
    {"b8.s", integer(64), "Short side of B8 in mm"},
    {"b9.s", integer(45), "Short side of B9 in mm"},
    {"b0.l", integer(1456), "Long side of B0 in mm"},
    {"b1.l", integer(1030), "Long side of B1 in mm"},
    {"b2.l", integer(728), "Long side of B2 in mm"},
    {"b3.l", integer(515), "Long side of B3 in mm"},
    {"b4.l", integer(364), "Long side of B4 in mm"},
    {"b5.l", integer(257), "Long side of B5 in mm"},
    {"b6.l", integer(182), "Long side of B6 in mm"},
    {"b7.l", integer(128), "Long side of B7 in mm"},
    {"b8.l", integer(91), "Long side of B8 in mm"},
    {"b9.l", integer(64), "Long side of B9 in mm"},
    {"let.s", rational(2159, 10), "Short side of US letter size in mm"},
    {"leg.s", rational(2159, 10), "Short side of US legal size in mm"},
    {"let.l", rational(1397, 5), "Long side of US letter size in mm"},
    {"leg.l", rational(1778, 5), "Long side of US legal size in mm"},
    {"let.si", rational(17, 2), "Short side of US letter size in inch"},
    {"leg.si", rational(17, 2), "Short side of US legal size in inch"},
    {"let.li", integer(11), "Long side of US letter size in inch"},
    {"leg.li", integer(14), "Long side of US legal size in inch"},
};

TEST(PaperSizes, EveryRowHasItsExactLengthAndDescription)
{
    // The count is 20 A sides plus 20 B sides plus 8 letter and legal rows, which makes 48.
    // paperSizeCount() must agree with the map's size.
    EXPECT_EQ(paperSizes.size(), 48u);
    EXPECT_EQ(paperSizeCount(), 48u);
    for (const ExpectedPaperSize& expected : expectedPaperSizes) {
        SCOPED_TRACE(expected.key);
        const auto row = paperSizes.find(expected.key);
        // Uses ASSERT because the row is dereferenced below.
        ASSERT_NE(row, paperSizes.end());
        EXPECT_EQ(describe(row->second.first), describe(expected.length));
        EXPECT_EQ(row->second.second, expected.description);
    }
}

TEST(PaperSizes, NoKeyIsAlsoAConstantKeyword)
{
    // Constants are looked up first, so a shared key would hide the paper size.
    for (const auto& [key, row] : paperSizes) EXPECT_EQ(constantIds.count(key), 0u) << key;
}

TEST(PaperSizes, OtherSheetsAndIncompleteKeysAreNoKeys)
{
    // The table has no A10 and no C series. A key needs its side suffix, upper case is not folded,
    // and the inch suffix exists only for let and leg.
    for (const char* word : {"a10.s", "c4.s", "a4", "A4.S", "let", "b4.si"})
        EXPECT_EQ(paperSizes.count(word), 0u) << word;
}

}  // namespace
