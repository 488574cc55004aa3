#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tables {

// Whether the row at place a comes before the row at place b: by key, equal
// keys in the order of their places.
template <typename Key>
constexpr bool comesBefore(const Key& keyA, const std::size_t& a, const Key& keyB, const std::size_t& b)
{
    const auto order = keyA <=> keyB;
    return order < 0 || (order == 0 && a < b);
}

// The places 0 to n-1 of a list of rows in the order of their keys, worked out
// by the compiler, for a builder that gives a table its rows in that order.
template <std::size_t n, typename KeyAt>
constexpr std::array<std::size_t, n> placesInKeyOrder(const KeyAt& keyAt)
{
    std::array<std::size_t, n> places{};
    for (std::size_t i = 0; i < n; ++i) places[i] = i;
    std::sort(places.begin(), places.end(),
              [&keyAt](const std::size_t& a, const std::size_t& b) { return comesBefore(keyAt(a), a, keyAt(b), b); });
    return places;
}

// How many distinct keys n rows hold, worked out by the compiler: the size of
// the table built from them, known without building it.
template <std::size_t n, typename KeyAt>
constexpr std::size_t distinctKeyCount(const KeyAt& keyAt)
{
    const std::array<std::size_t, n> places = placesInKeyOrder<n>(keyAt);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || keyAt(places[i - 1]) != keyAt(places[i])) ++count;
    return count;
}

// A constant table read like a map, its entries in the order of their keys.
// It is built by its function the first time it is read, so that a run that
// never reads it never builds it, and it is kept in one sorted vector: one
// allocation for the table instead of one per entry. The object is
// constant-initialised, so even another start-up initialiser may read it.
// Like the whole calculator, it serves one thread.
template <typename Key, typename Value>
class LazyTable {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // The rows in any order; of two rows with one key the first counts.
    using Builder = std::vector<value_type> (*)();

    constexpr explicit LazyTable(const Builder build) : build(build) {}
    LazyTable(const LazyTable&) = delete;
    LazyTable& operator=(const LazyTable&) = delete;

    const_iterator begin() const { return entries().begin(); }
    const_iterator end() const { return entries().end(); }
    std::size_t size() const { return entries().size(); }

    const_iterator find(const Key& key) const
    {
        const auto place = lowerBound(entries(), key);
        return place != end() && place->first == key ? place : end();
    }

    std::size_t count(const Key& key) const { return find(key) == end() ? 0 : 1; }

    // Throws std::out_of_range for a key the table does not hold.
    const Value& at(const Key& key) const
    {
        const auto entry = find(key);
        if (entry == end()) throw std::out_of_range("no such key in the table");
        return entry->second;
    }

private:
    const std::vector<value_type>& entries() const
    {
        if (!built) built.emplace(sortedRows());
        return *built;
    }

    // The rows in the order of their keys, the first of equal keys kept. Rows
    // given in that order already are taken as they are. Otherwise the places
    // are sorted rather than the rows, so that equal keys keep the order of
    // their rows without a stable sort, which would quietly make do without
    // memory where it is short.
    std::vector<value_type> sortedRows() const
    {
        std::vector<value_type> rows = build();
        const auto outOfOrder = std::adjacent_find(
            rows.begin(), rows.end(), [](const value_type& a, const value_type& b) { return !(a.first < b.first); });
        if (outOfOrder == rows.end()) return rows;
        std::vector<std::size_t> places(rows.size());
        std::iota(places.begin(), places.end(), std::size_t{0});
        std::sort(places.begin(), places.end(), [&rows](const std::size_t& a, const std::size_t& b) {
            return comesBefore(rows[a].first, a, rows[b].first, b);
        });
        std::vector<value_type> sorted;
        sorted.reserve(rows.size());
        for (const std::size_t& place : places) {
            if (sorted.empty() || sorted.back().first != rows[place].first) sorted.push_back(std::move(rows[place]));
        }
        return sorted;
    }

    template <typename Entries>
    static auto lowerBound(Entries& entries, const Key& key)
    {
        return std::lower_bound(entries.begin(), entries.end(), key,
                                [](const value_type& entry, const Key& sought) { return entry.first < sought; });
    }

    Builder build;
    mutable std::optional<std::vector<value_type>> built;
};

}  // namespace tables
