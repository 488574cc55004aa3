/*
 * Checks LazyTable, which builds a sorted map from a row function the first time it is read, and
 * two compile-time helpers that order places by key and count distinct keys.
 */
#include "tables/lazy_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, int>>;

// Counts calls to unorderedRows, so a test can see when the table calls its row function and how
// often.
int builds = 0;

Rows unorderedRows()
{
    ++builds;
    // Five rows, out of key order, with key "k" given twice: first with 2, then with 4.
    return {{"m", 1}, {"k", 2}, {"M", 3}, {"k", 4}, {"da", 5}};
}

Rows orderedRows() { return {{"a", 1}, {"b", 2}, {"c", 3}}; }

std::vector<std::string> keysOf(const tables::LazyTable<std::string, int>& table)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
}

// Built once, on the first reading; in the order of the keys (upper case
// before lower case), the first of two rows with one key kept.
TEST(LazyTable, BuildsOnFirstReadingInKeyOrderKeepingTheFirstOfEqualKeys)
{
    const int buildsBefore = builds;
    const tables::LazyTable<std::string, int> table(unorderedRows);
    EXPECT_EQ(builds, buildsBefore);
    // std::string orders by byte, so "M" sorts before every lower-case key. The later "k" row,
    // with 4, is dropped, so five rows give four keys.
    EXPECT_EQ(keysOf(table), (std::vector<std::string>{"M", "da", "k", "m"}));
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at("k"), 2);
    EXPECT_EQ(table.count("M"), 1u);
    EXPECT_EQ(table.count("K"), 0u);
    // Look-up is exact: "d" is a prefix of "da", yet it is not found.
    EXPECT_EQ(table.find("d"), table.end());
    EXPECT_EQ(table.find("da")->second, 5);
    EXPECT_THROW(static_cast<void>(table.at("x")), std::out_of_range);
    // All the readings above together cause exactly one call to the row function.
    EXPECT_EQ(builds, buildsBefore + 1);
}

TEST(LazyTable, TakesRowsInKeyOrderAsTheyAre)
{
    const tables::LazyTable<std::string, int> table(orderedRows);
    EXPECT_EQ(keysOf(table), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.at("c"), 3);
    EXPECT_EQ(table.count(""), 0u);
}

TEST(LazyTable, OrdersPlacesByKeyAtCompileTime)
{
    constexpr auto places = tables::placesInKeyOrder<4>([](const std::size_t& place) {
        constexpr std::array<std::string_view, 4> keys{"b", "a", "b", "A"};
        return keys[place];
    });
    // Sorted, "A" (place 3) comes before "a" (place 1), which comes before "b". The two "b" keys
    // keep their first order, places 0 and then 2.
    static_assert(places == std::array<std::size_t, 4>{3, 1, 0, 2});
}

TEST(LazyTable, CountsDistinctKeysAtCompileTime)
{
    static_assert(tables::distinctKeyCount<6>([](const std::size_t& place) {
                      constexpr std::array<std::string_view, 6> keys{"b", "a", "b", "A", "c", "a"};
                      return keys[place];
                  }) == 4);
    // A single key of any comparable type, here an int, counts as one.
    static_assert(tables::distinctKeyCount<1>([](const std::size_t&) { return 7; }) == 1);
}

}  // namespace
