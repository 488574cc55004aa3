#pragma once

#include <cstddef>
#include <optional>

namespace tables {

// A table read like a constant map, built by its function the first time it
// is read, so that a run that never reads it never builds it. Its object is
// constant-initialised, so even another start-up initialiser may read it. Like
// the whole calculator, it serves one thread.
template <typename Map>
class LazyTable {
public:
    using key_type = typename Map::key_type;
    using mapped_type = typename Map::mapped_type;
    using const_iterator = typename Map::const_iterator;

    constexpr explicit LazyTable(Map (*const build)()) : build(build) {}
    LazyTable(const LazyTable&) = delete;
    LazyTable& operator=(const LazyTable&) = delete;

    const Map& map() const
    {
        if (!built) built.emplace(build());
        return *built;
    }

    const_iterator begin() const { return map().begin(); }
    const_iterator end() const { return map().end(); }
    std::size_t size() const { return map().size(); }
    const_iterator find(const key_type& key) const { return map().find(key); }
    std::size_t count(const key_type& key) const { return map().count(key); }
    const mapped_type& at(const key_type& key) const { return map().at(key); }

private:
    Map (*build)();
    mutable std::optional<Map> built;
};

}  // namespace tables
