#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tables {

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

    // The rows in the order of their keys, the first of equal keys kept. The
    // places are sorted rather than the rows, so that equal keys keep the
    // order of their rows without a stable sort, which would quietly make do
    // without memory where it is short.
    std::vector<value_type> sortedRows() const
    {
        std::vector<value_type> rows = build();
        std::vector<std::size_t> places(rows.size());
        std::iota(places.begin(), places.end(), std::size_t{0});
        std::sort(places.begin(), places.end(), [&rows](const std::size_t& a, const std::size_t& b) {
            const auto order = rows[a].first <=> rows[b].first;
            return order < 0 || (order == 0 && a < b);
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
