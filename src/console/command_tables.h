#pragma once

#include <string_view>
#include <vector>

// A word of one of the console's command tables and the operation code it
// writes; a word that toggles a setting writes offCode when it switches the
// setting off (empty for the other words). Read by the word reference.
struct CommandWordCode {
    std::string_view word;
    std::string_view code;
    std::string_view offCode;
};

// The display-mode words (display_modes.cpp) and the paging words
// (one_word_commands.cpp), taken as a line of their own.
std::vector<CommandWordCode> displayModeWordCodes();
std::vector<CommandWordCode> pagingWordCodes();

// The commands of configuration mode that ask for a setting (configuration.cpp).
std::vector<CommandWordCode> configSettingWordCodes();
