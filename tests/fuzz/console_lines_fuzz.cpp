// Lines typed into one console session, as the program loop runs them: the
// screen is drawn before every line, and the "exit" word ends the session.
// Nothing a line does may leave the session fatal: that is an internal fault
// shown to the user. Once memory ran out (the input's budget), the session
// either goes on with the next lines or takes the program's fatal end; both
// are checked to the end of the input.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <new>
#include <optional>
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

// Runs the lines as the program loop does, until the end, an exit word or
// the fatal end after memory ran out.
void runSession(const std::vector<std::string>& lines)
{
    // Memory running out where a step cannot be refused takes the fatal end:
    // that ends the input. Before memory ran out, a fatal session is a fault.
    const auto goesOn = [](const ConsoleSession& session, const char* fault, const std::string& line) {
        if (!session.isFatal()) return true;
        if (!tarvik_fuzz::resourceBudgetExceeded()) failAfter(fault, line);
        return false;
    };
    // The session itself may be what memory cannot hold: the fatal end at start.
    std::optional<ConsoleSession> made;
    try {
        made.emplace();
    } catch (const std::bad_alloc&) {
        if (!tarvik_fuzz::resourceBudgetExceeded()) failAfter("the session could not be made", "");
        return;
    }
    ConsoleSession& session = *made;
    session.redraw(std::cout);
    if (!goesOn(session, "the screen could not be drawn", "")) return;
    for (const std::string& line : lines) {
        session.processLine(line);
        if (!goesOn(session, "the session turned fatal", line)) return;
        if (session.isExitRequested()) return;
        session.redraw(std::cout);
        if (!goesOn(session, "the screen could not be drawn", line)) return;
    }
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
    runSession(lines);
    tarvik_fuzz::disarmResourceBudget();
    tarvik_fuzz::finishSessionInput();
    return 0;
}
