#pragma once

#include <cstdint>

// The width of typed binary literals ("0xFF", "U300", "0b101"): the literal
// keeps only as many low bits as the width holds.
class WordSize {
public:
    enum Width : int32_t { Byte = 0, Word = 1, Dword = 2, Qword = 3 };

    WordSize() { reset(); }

    void reset() { width = Dword; }
    Width get() const { return width; }
    void set(const Width& newWidth) { width = newWidth; }

private:
    Width width = Dword;
};
