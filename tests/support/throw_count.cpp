#include "support/throw_count.h"

#include <atomic>
#include <typeinfo>

// The linker routes every call of the C++ runtime's throw routine in the test
// program's own objects and in the project's libraries through the wrapper
// below (-Wl,--wrap=__cxa_throw in tests/CMakeLists.txt); the wrapper counts,
// then throws as the runtime would.
extern "C" {
[[noreturn]] void __real___cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*));
[[noreturn]] void __wrap___cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*));
}

namespace {

std::atomic<uint64_t> throwCount{0};

}  // namespace

extern "C" void __wrap___cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*))
{
    throwCount.fetch_add(1, std::memory_order_relaxed);
    __real___cxa_throw(exception, type, destroy);
}

namespace tarvik_test {

uint64_t throwsSoFar() { return throwCount.load(std::memory_order_relaxed); }

}  // namespace tarvik_test
