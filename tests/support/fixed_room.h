#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace tarvik_test {

// Keeps what is written in room given before, so that writing takes no
// memory; what does not fit fails.
class FixedRoom : public std::streambuf {
public:
    explicit FixedRoom(std::string& room) { setp(room.data(), room.data() + room.size()); }
    std::size_t written() const { return static_cast<std::size_t>(pptr() - pbase()); }
};

}  // namespace tarvik_test
