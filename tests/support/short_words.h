#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvik_test {

// Every word of at most `longest` bytes taken from the alphabet, the empty
// word first, then by length.
inline std::vector<std::string> everyWordOf(const std::string& alphabet, const std::size_t& longest)
{
    std::vector<std::string> words{""};
    for (std::size_t begin = 0, length = 1; length <= longest; ++length) {
        const std::size_t end = words.size();
        for (std::size_t i = begin; i < end; ++i)
            for (const char c : alphabet) words.push_back(words[i] + c);
        begin = end;
    }
    return words;
}

}  // namespace tarvik_test
