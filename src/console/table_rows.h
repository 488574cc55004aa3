#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

// The first row of a constant table that matches; null when none does.
template <typename Row, std::size_t count, typename Matches>
const Row* findRow(const Row (&table)[count], const Matches& matches)
{
    const Row* found = std::find_if(std::begin(table), std::end(table), matches);
    return found == std::end(table) ? nullptr : found;
}
