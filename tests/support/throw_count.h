#pragma once

// The number of C++ exceptions thrown in the test program so far. The test
// program is linked with every throw routed through a counter (see
// throw_count.cpp), so a test can tell that an operation which succeeded
// threw nothing on its way, also where the throw was caught inside it.

#include <cstdint>

namespace tarvik_test {

uint64_t throwsSoFar();

}  // namespace tarvik_test
