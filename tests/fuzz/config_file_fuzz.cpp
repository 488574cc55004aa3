// Any bytes as the file "config", read at the start of a session, then the
// screen that the settings read from it shape, drawn over a stack of every
// kind of entry.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "console/console_session.h"
#include "fuzz_support.h"

namespace {

// Entries of many kinds and widths, so that the width and the line count read
// from the file have something to cut and to page.
constexpr const char* stackLine =
    "1 -2.5e-300 1 3 / 9223372036854775807 1 2 mkc 1 2 3 3 mrtup 4 5 6 3 mrtup 2 mkmat \"text\" 0xFF t 5 stra 7 strb";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarvik_fuzz::setUpSessionProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    tarvik_fuzz::startSessionInput();
    {
        std::ofstream file(configFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        ConsoleSession session;
        session.processLine(stackLine);
        if (session.state().errorCode() != "NO_ERROR") tarvik_fuzz::fail("the stack line failed");
        const int32_t loaded = session.loadConfig();
        if (loaded != 0 && loaded != 1) tarvik_fuzz::fail("loadConfig answered " + std::to_string(loaded));
        session.redraw(std::cout);
        if (session.isFatal()) tarvik_fuzz::fail("the screen could not be drawn");
    }
    tarvik_fuzz::finishSessionInput();
    return 0;
}
