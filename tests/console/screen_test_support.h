#pragma once

// Screens drawn by a console session, captured line by line.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "console/message_line.h"
#include "console/session_test_support.h"

namespace tarvik_test {

// The lines of a captured text, each without its newline.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline std::string spaces(const std::size_t& count) { return std::string(count, ' '); }

// A rule as wide as the default screen.
inline std::string rule(const char& character, const std::size_t& width = 79) { return std::string(width, character); }

class ScreenTest : public SessionTest {
protected:
    // The stopwatch is zeroed first, so that no elapsed time stands on the message line.
    std::vector<std::string> draw(const std::string& input = "")
    {
        // Standard input for the key wait after a fault, standard error for
        // what is said there.
        StreamCapture streams(input);
        std::ostringstream screen;
        session.pendingInput().startClock();
        session.redraw(screen);
        errorText = streams.err();
        unreadInput = streams.unread();
        return linesOf(screen.str());
    }

    // A drawing that meets a fault: with two keys waiting, its screen ends in
    // the given lines, it waits for one key and it stops the program.
    void expectDrawingStops(const std::vector<std::string>& lastLines)
    {
        const std::vector<std::string> screen = draw("ab");
        ASSERT_GE(screen.size(), lastLines.size());
        EXPECT_EQ(std::vector<std::string>(screen.end() - static_cast<std::ptrdiff_t>(lastLines.size()), screen.end()),
                  lastLines);
        EXPECT_EQ(unreadInput, "b");
        EXPECT_EQ(session.status(), SessionStatus::ExitRequested | SessionStatus::Fatal);
    }

    std::vector<std::string> messageLines()
    {
        std::ostringstream lines;
        session.pendingInput().startClock();
        printMessageLine(lines, session.state(), session.pendingInput(), session.jsonFileName());
        return linesOf(lines.str());
    }

    std::vector<std::string> configMessageLines()
    {
        std::ostringstream lines;
        printConfigMessageLine(lines, session.state());
        return linesOf(lines.str());
    }

    // What the last drawing wrote on standard error, and left of its input.
    std::string errorText;
    std::string unreadInput;
};

// The two banner lines and the rule under them, above every screen.
inline std::vector<std::string> screenHead(const std::size_t& width = 79)
{
    return {" tarvik", " engineering calculator in reverse Polish notation", rule('-', width)};
}

inline std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace tarvik_test
