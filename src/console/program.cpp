#include "console/program.h"

#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "console/command_line_options.h"
#include "console/fault_report.h"
#include "console/message_line.h"
#include "console/platform.h"

namespace {

int fatalEnd()
{
    std::cerr << "TARVIK terminated by fatal error" << std::endl;
    waitForKey(std::cout);
    return 1;
}

// The argument after the first one that begins with "--"; null when there is
// no such argument or nothing follows it.
const char* const* firstBatchLine(const char* const* arguments)
{
    for (const char* const* argument = argumentsAfterProgramName(arguments); *argument != nullptr; ++argument) {
        if (!std::string_view(*argument).starts_with("--")) continue;
        return argument[1] != nullptr ? argument + 1 : nullptr;
    }
    return nullptr;
}

int writeJsonFileReported(ConsoleSession& session)
{
    std::cerr << "JSON OUTPUT" << std::endl;
    const bool fileWritten = session.writeJsonFile();
    if (!fileWritten) std::cerr << "[!] OUTPUT FAILED" << std::endl;
    if (!fileWritten || session.isFatal()) return fatalEnd();
    std::cerr << "out: " << session.jsonFileName() << std::endl;
    return 0;
}

// The line is copied before it runs; a line that memory cannot hold even
// once room was made is refused.
void runBatchLine(ConsoleSession& session, const char* argument)
{
    std::string line;
    if (memoryHolds([&] { session.memory().withRoom([&] { line = argument; }, MemoryPolicy::Steps::Any); }))
        session.processLine(line);
    else
        session.refuseLine();
}

// The room of a long line goes back once it ran: the next lines are short, as a rule.
void giveBackLongLine(std::string& line)
{
    constexpr std::size_t keptCapacity = 4096;
    if (line.capacity() > keptCapacity) std::string().swap(line);
}

int printJsonReported(ConsoleSession& session)
{
    // A document cut short on the error stream is no success.
    session.printJson();
    return session.isFatal() ? fatalEnd() : 0;
}

}  // namespace

int runInteractive(ConsoleSession& session, const bool& clearsScreen)
{
    // A missing or bad file leaves the defaults, or what it held before the bad line.
    session.loadConfig();
    session.printConfig();
    // Every text a message line may show is at hand before the first line, so
    // that a refusal for want of memory can still be shown.
    prepareMessageTexts();
    std::string line;
    while (true) {
        // An internal failure sets exit and fatal together: it ends as a failure.
        if (session.isFatal()) return fatalEnd();
        if (session.isExitRequested()) return 0;
        if (clearsScreen && !clearScreen()) std::cout << "\n\n\n\n\n";
        session.redraw(std::cout);
        // A screen that failed ends the run before anything else is read or run.
        if (session.isFatal()) return fatalEnd();
        std::cout << "> " << std::flush;
        switch (readInputLine(std::cin, line, &session.memory())) {
            case LineRead::Read:
                session.processLine(line);
                giveBackLongLine(line);
                break;
            case LineRead::TooLarge: session.refuseLine(); break;
            case LineRead::Ended: return fatalEnd();
        }
    }
}

int runBatch(ConsoleSession& session, const char* const* arguments, const bool& clearsScreen)
{
    std::cout << "json" << std::endl;
    const char* const* line = firstBatchLine(arguments);
    if (line == nullptr) return fatalEnd();
    // Exit words do not stop a batch run; only an internal failure does.
    for (; *line != nullptr; ++line) {
        runBatchLine(session, *line);
        if (session.isFatal()) return fatalEnd();
    }
    std::cerr << std::endl;
    session.memory().releaseForTheLastDocument();
    return clearsScreen ? writeJsonFileReported(session) : printJsonReported(session);
}

int runProgram(const char* const* arguments)
{
    try {
        const CommandLineOptions options(arguments);
        ConsoleSession session;
        const bool clearsScreen = !options.has('D') && !options.has('d');
        const bool batch = options.has('j') || options.has('J');
        return batch ? runBatch(session, arguments, clearsScreen) : runInteractive(session, clearsScreen);
    } catch (...) {
        // The session is gone by now, and with it the memory it held.
        return fatalEnd();
    }
}

LineRead readInputLine(std::istream& in, std::string& line, MemoryPolicy* const memory)
{
    line.clear();
    bool fits = true;
    std::streamsize extracted = 0;
    // In pieces of a fixed size, so that a line memory cannot hold is still read to its end.
    std::array<char, 4096> piece{};
    while (true) {
        in.getline(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (in.bad()) return LineRead::Ended;
        const bool ended = in.eof();
        const bool pieceFull = in.fail() && !ended;
        extracted += in.gcount();
        // Unless the piece filled up or the input ended, the line feed was taken too.
        const std::streamsize stored = in.gcount() - (ended || pieceFull ? 0 : 1);
        const auto append = [&] { line.append(piece.data(), static_cast<std::size_t>(stored)); };
        const auto appendMakingRoom = [&] {
            if (memory == nullptr) return append();
            // The line comes before undo: any step may go for it.
            memory->withRoom(append, MemoryPolicy::Steps::Any);
        };
        if (fits && !memoryHolds(appendMakingRoom)) {
            fits = false;
            // Its memory goes back for the screen that shows the refusal.
            std::string().swap(line);
        }
        if (pieceFull) {
            in.clear();
            continue;
        }
        // A last line without a line feed still counts; nothing at all does not.
        if (ended && extracted == 0) return LineRead::Ended;
        return fits ? LineRead::Read : LineRead::TooLarge;
    }
}
