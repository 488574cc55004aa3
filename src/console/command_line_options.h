#pragma once

#include <array>
#include <cstdint>

// The option letters of the command line: every argument after the program
// name that begins with '-' sets the flag of each character that follows, so
// "-dj" sets d and j. Every byte value has a flag of its own; the program
// tests d and D (no screen clearing; in batch mode the JSON goes to the error
// stream) and j and J (batch mode).
class CommandLineOptions {
public:
    // Takes the argument vector, ended by a null entry.
    explicit CommandLineOptions(const char* const* arguments);

    void clear() { flags.fill(false); }
    // Sets the flags of the option arguments; nothing for a null or empty vector.
    void parse(const char* const* arguments);
    bool has(const char& option) const { return flags[static_cast<unsigned char>(option)]; }

private:
    std::array<bool, 256> flags{};
};

// The arguments after the program name, ended by a null entry; none for a
// null or empty vector.
const char* const* argumentsAfterProgramName(const char* const* arguments);
