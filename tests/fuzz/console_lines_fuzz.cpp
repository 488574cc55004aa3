// Lines typed into one console session, as the program loop runs them: the
// screen is drawn before every line, and the "exit" word ends the session.
// Nothing a line does may leave the session fatal: that is an internal fault
// shown to the user.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_session.h"
#include "fuzz_support.h"

namespace {

// Enough for prompts, configuration mode, macros and a history that rolls over,
// few enough that one input stays cheap.
constexpr std::size_t maxLines = 64;

void redrawOrFail(ConsoleSession& session, const std::string& after)
{
    session.redraw();
    if (session.isFatal()) tarvik_fuzz::fail("the screen could not be drawn after " + after);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarvik_fuzz::enterScratchDirectory();
    tarvik_fuzz::captureStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    if (!tarvik_fuzz::splitLines(data, size, maxLines, lines)) return -1;
    tarvik_fuzz::clearCapturedOutput();
    {
        ConsoleSession session;
        redrawOrFail(session, "the start");
        for (const std::string& line : lines) {
            session.processLine(line);
            if (session.isFatal()) tarvik_fuzz::fail("the line \"" + line + "\" left the session fatal");
            if (session.isExitRequested()) break;
            redrawOrFail(session, "the line \"" + line + "\"");
        }
    }
    tarvik_fuzz::clearScratchDirectory();
    return 0;
}
