#include "console/platform.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // A long line builds a list of words and grows the stack through blocks
    // above the C library's default mapping size: each would be mapped, faulted
    // in page by page and unmapped again, which costs more than the words.
    constexpr int mappingThreshold = 32 * 1024 * 1024;
    constexpr int trimThreshold = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mappingThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
#endif
    // The C library keeps what it reads of the time zone for the rest of the
    // run, from the first time it is asked for; asked now, that memory lies at
    // the bottom of the heap, where it keeps no freed memory above it from
    // going back.
    tzset();
}

void giveBackFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ignoreClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool clearScreen()
{
    std::cout.flush();
    if (isatty(STDOUT_FILENO) == 0) return false;
    // Cursor home, then erase the whole screen; no program is started for it.
    std::cout << "\x1b[H\x1b[2J" << std::flush;
    return static_cast<bool>(std::cout);
}

std::optional<std::tm> localCalendarTime()
{
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) return std::nullopt;
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::nullopt;
    return local;
}
