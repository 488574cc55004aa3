/*
 * Reads the option letters from an argument vector. The constructor clears all 256 flags, then
 * parse walks the arguments after the program name. Each argument that begins with '-' sets the
 * flag of every byte after the dash.
 */
#include "console/command_line_options.h"

CommandLineOptions::CommandLineOptions(const char* const* arguments)
{
    clear();
    parse(arguments);
}

void CommandLineOptions::parse(const char* const* arguments)
{
    for (const char* const* argument = argumentsAfterProgramName(arguments); *argument != nullptr; ++argument) {
        const char* text = *argument;
        if (*text != '-') continue;
        for (++text; *text != '\0'; ++text) flags[static_cast<unsigned char>(*text)] = true;
    }
}

const char* const* argumentsAfterProgramName(const char* const* arguments)
{
    // A static list holding only the terminating null, so the loop in parse ends at once.
    static const char* const none[] = {nullptr};
    if (arguments == nullptr || arguments[0] == nullptr) return none;
    return arguments + 1;
}
