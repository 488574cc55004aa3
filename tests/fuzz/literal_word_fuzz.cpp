// One input word through the literal parser; fuzzLiteralWord aborts when the
// parser breaks one of its promises.

#include <cstddef>
#include <cstdint>

#include "literal_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzzLiteralWord(data, size);
    return 0;
}
