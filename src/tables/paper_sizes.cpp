/*
 * Keeps the paper sizes as a constexpr list of rows and serves them three ways: as a lazily built
 * table, as a keyword list and as a count. The keyword list and the count are worked out from the
 * rows alone, so neither one builds the table. The build order is also fixed at compile time:
 * paperSizeOrder sorts the row places by keyword, and buildPaperSizes emits the rows in that
 * order. LazyTable therefore finds them already ascending and keeps them as they are. Each build
 * makes new elements from the rows' literals.
 */
#include "tables/paper_sizes.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using tables::exact;

// One paper-size row as written: the keyword, its exact length, and the description stored beside
// the value.
struct PaperSizeRow {
    const char* key;
    tables::ElementLiteral length;
    const char* description;
};

// A series of ISO 216, B series of JIS P 0138; the US sizes are exact at 25.4 mm to the inch.
constexpr PaperSizeRow paperSizeRows[] = {
    {"a0.s", exact(841), "Short side of A0 in mm"},
    {"a1.s", exact(594), "Short side of A1 in mm"},
    {"a2.s", exact(420), "Short side of A2 in mm"},
    {"a3.s", exact(297), "Short side of A3 in mm"},
    {"a4.s", exact(210), "Short side of A4 in mm"},
    {"a5.s", exact(148), "Short side of A5 in mm"},
    {"a6.s", exact(105), "Short side of A6 in mm"},
    {"a7.s", exact(74), "Short side of A7 in mm"},
    {"a8.s", exact(52), "Short side of A8 in mm"},
    {"a9.s", exact(37), "Short side of A9 in mm"},
    {"a0.l", exact(1189), "Long side of A0 in mm"},
    {"a1.l", exact(841), "Long side of A1 in mm"},
    {"a2.l", exact(594), "Long side of A2 in mm"},
    {"a3.l", exact(420), "Long side of A3 in mm"},
    {"a4.l", exact(297), "Long side of A4 in mm"},
    {"a5.l", exact(210), "Long side of A5 in mm"},
    {"a6.l", exact(148), "Long side of A6 in mm"},
    {"a7.l", exact(105), "Long side of A7 in mm"},
    {"a8.l", exact(74), "Long side of A8 in mm"},
    {"a9.l", exact(52), "Long side of A9 in mm"},
    {"b0.s", exact(1030), "Short side of B0 in mm"},
    {"b1.s", exact(728), "Short side of B1 in mm"},
    {"b2.s", exact(515), "Short side of B2 in mm"},
    {"b3.s", exact(364), "Short side of B3 in mm"},
    {"b4.s", exact(257), "Short side of B4 in mm"},
    {"b5.s", exact(182), "Short side of B5 in mm"},
    {"b6.s", exact(128), "Short side of B6 in mm"},
    {"b7.s", exact(91), "Short side of B7 in mm"},
    {"b8.s", exact(64), "Short side of B8 in mm"},
    {"b9.s", exact(45), "Short side of B9 in mm"},
    {"b0.l", exact(1456), "Long side of B0 in mm"},
    {"b1.l", exact(1030), "Long side of B1 in mm"},
    {"b2.l", exact(728), "Long side of B2 in mm"},
    {"b3.l", exact(515), "Long side of B3 in mm"},
    {"b4.l", exact(364), "Long side of B4 in mm"},
    {"b5.l", exact(257), "Long side of B5 in mm"},
    {"b6.l", exact(182), "Long side of B6 in mm"},
    {"b7.l", exact(128), "Long side of B7 in mm"},
    {"b8.l", exact(91), "Long side of B8 in mm"},
    {"b9.l", exact(64), "Long side of B9 in mm"},
    {"let.s", exact(2159, 10), "Short side of US letter size in mm"},
    {"leg.s", exact(2159, 10), "Short side of US legal size in mm"},
    {"let.l", exact(1397, 5), "Long side of US letter size in mm"},
    {"leg.l", exact(1778, 5), "Long side of US legal size in mm"},
    {"let.si", exact(17, 2), "Short side of US letter size in inch"},
    {"leg.si", exact(17, 2), "Short side of US legal size in inch"},
    {"let.li", exact(11), "Long side of US letter size in inch"},
    {"leg.li", exact(14), "Long side of US legal size in inch"},
};

// The keywords in row order, not key order. They are string_views of the literals in static
// storage, so paperSizeKeywords can hand them out without the table.
constexpr auto paperSizeKeys = [] {
    std::array<std::string_view, std::size(paperSizeRows)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = paperSizeRows[i].key;
    return keys;
}();

// Row places sorted by keyword at compile time, for example "a0.l" before "a0.s" since 'l' < 's',
// and "a9.s" before "b0.l". std::string's < and string_view's <=> compare characters alike, and
// the 48 keys are distinct. So LazyTable's adjacent check finds the built rows strictly ascending
// and returns them unsorted.
constexpr auto paperSizeOrder = tables::placesInKeyOrder<std::size(paperSizeRows)>(
    [](const std::size_t& place) { return std::string_view(paperSizeRows[place].key); });

std::vector<std::pair<std::string, DescribedElement>> buildPaperSizes()
{
    std::vector<std::pair<std::string, DescribedElement>> sizes;
    sizes.reserve(std::size(paperSizeRows));
    // Walking places rather than rows is what puts the vector in key order.
    for (const std::size_t& place : paperSizeOrder) {
        const PaperSizeRow& row = paperSizeRows[place];
        // Piecewise construction builds the key string from the literal, and the pair of new
        // element and description, in place.
        sizes.emplace_back(std::piecewise_construct, std::forward_as_tuple(row.key),
                           std::forward_as_tuple(tables::makeElement(row.length), row.description));
    }
    return sizes;
}

}  // namespace

std::span<const std::string_view> paperSizeKeywords() { return paperSizeKeys; }

std::size_t paperSizeCount()
{
    // Evaluated by the compiler from the same keys. The 48 keys are all distinct, so the count
    // equals the row count and the size paperSizes has once it is built.
    static constexpr std::size_t count = tables::distinctKeyCount<std::size(paperSizeRows)>(
        [](const std::size_t& place) { return std::string_view(paperSizeRows[place].key); });
    return count;
}

// Holds only the builder pointer at start-up; buildPaperSizes runs once, on the first read of
// paperSizes.
constinit const tables::LazyTable<std::string, DescribedElement> paperSizes{buildPaperSizes};
