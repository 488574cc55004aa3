/*
 * Checks how CommandLineOptions turns the arguments after the program name into a set of character
 * flags. The inputs are argv-style vectors built by Arguments, a null vector, and a parse followed
 * by clear.
 */
#include "console/command_line_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

using tarvik_test::Arguments;

// The characters whose flags are set.
std::string setFlags(const CommandLineOptions& options)
{
    std::string set;
    // Every byte value is tried, so flags come out in byte order, not argument order: "-j", "--",
    // "-d" gives "-dj".
    for (int byte = 0; byte < 256; ++byte)
        if (options.has(static_cast<char>(byte))) set += static_cast<char>(byte);
    return set;
}

TEST(CommandLineOptions, EachCharacterAfterAMinusSetsItsFlag)
{
    // A lone "-" sets nothing, "--" sets '-' and does not end the options, and blanks inside an
    // argument count as characters, so "-5 conv degc degf" sets ' ' and each letter once.
    const struct {
        std::vector<std::string> arguments;
        std::string flags;
    } cases[] = {
        {{"tarvik"}, ""},
        {{"tarvik", "-dj"}, "dj"},
        {{"tarvik", "-D", "-J"}, "DJ"},
        {{"tarvik", "-"}, ""},
        {{"tarvik", "--"}, "-"},
        {{"tarvik", "d", "j-"}, ""},  // only arguments that begin with '-'
        {{"-dj"}, ""},                // the program name is no option
        {{"tarvik", "-j", "--", "3", "-d"}, "-dj"},
        {{"tarvik", "-1", "-5 conv degc degf"}, " 15cdefgnov"},
        {{"tarvik", "-\x80\xff"}, "\x80\xff"},
    };
    for (const auto& c : cases) {
        const Arguments arguments(c.arguments);
        EXPECT_EQ(setFlags(CommandLineOptions(arguments.vector())), c.flags) << c.arguments.back();
    }
}

TEST(CommandLineOptions, NullAndEmptyVectorsSetNothing)
{
    EXPECT_EQ(setFlags(CommandLineOptions(nullptr)), "");
    // The first entry is null, so the vector counts as empty, and the "-dj" behind it is never
    // read.
    const char* const empty[] = {nullptr, "-dj", nullptr};  // nothing past the end is read
    EXPECT_EQ(setFlags(CommandLineOptions(empty)), "");
}

TEST(CommandLineOptions, ClearAndParseAgain)
{
    const Arguments first({"tarvik", "-ab"});
    const Arguments second({"tarvik", "-c"});
    CommandLineOptions options(first.vector());
    // parse adds to the flags already set; only clear removes them.
    options.parse(second.vector());
    EXPECT_EQ(setFlags(options), "abc");
    options.clear();
    EXPECT_EQ(setFlags(options), "");
}

}  // namespace
