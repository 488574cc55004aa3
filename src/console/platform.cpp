#include "console/platform.h"

#include <unistd.h>

#include <iostream>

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
