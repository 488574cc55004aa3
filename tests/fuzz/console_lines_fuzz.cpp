// Lines typed into one console session, as the program loop runs them: the
// screen is drawn before every line, and the "exit" word ends the session.
// Nothing a line does may leave the session fatal: that is an internal fault
// shown to the user.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_session.h"
#include "fuzz_support.h"
#include "resource_budget.h"

namespace {

// Enough for prompts, configuration mode, macros and a history that rolls over,
// few enough that one input stays cheap.
constexpr std::size_t maxLines = 64;
// What one input may hold and take: room for the largest unit matrix and a few
// operations on it, and well inside the fuzzer's own memory and time limits.
constexpr std::size_t liveBytesBudget = std::size_t{256} << 20;
constexpr std::chrono::seconds timeBudget{5};

[[noreturn]] void failAfter(const std::string& what, const std::string& line)
{
    tarvik_fuzz::disarmResourceBudget();
    tarvik_fuzz::fail(what + " after the line \"" + line + "\"");
}

// Runs the lines as the program loop does; false when the input ran out of
// its budget.
bool runSession(const std::vector<std::string>& lines)
{
    ConsoleSession session;
    // Running out of the budget is no fault of the session, and ends the input;
    // a fatal session is one.
    const auto goesOn = [&](const char* fault, const std::string& line) {
        if (tarvik_fuzz::resourceBudgetExceeded()) return false;
        if (session.isFatal()) failAfter(fault, line);
        return true;
    };
    session.redraw();
    if (!goesOn("the screen could not be drawn", "")) return false;
    for (const std::string& line : lines) {
        session.processLine(line);
        if (!goesOn("the session turned fatal", line)) return false;
        if (session.isExitRequested()) break;
        session.redraw();
        if (!goesOn("the screen could not be drawn", line)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarvik_fuzz::setUpSessionProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    if (!tarvik_fuzz::splitLines(data, size, maxLines, lines)) return -1;
    tarvik_fuzz::startSessionInput();
    tarvik_fuzz::armResourceBudget(liveBytesBudget, timeBudget);
    const bool withinBudget = runSession(lines);
    tarvik_fuzz::disarmResourceBudget();
    tarvik_fuzz::finishSessionInput();
    return withinBudget ? 0 : -1;
}
