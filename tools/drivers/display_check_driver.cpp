// Reads lines "MODE DIGITS VALUE" (MODE std, fix, sci or eng; VALUE a double
// in C's hexadecimal form) and answers each with the text of that display
// mode, one line per value.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "text/number_format.h"

namespace {

using Formatter = std::string (*)(const double&, const int32_t&);

const std::map<std::string, Formatter>& formatters()
{
    static const std::map<std::string, Formatter> table = {
        {"std", &formatStandard},
        {"fix", &formatFixed},
        {"sci", &formatScientific},
        {"eng", &formatEngineering},
    };
    return table;
}

}  // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string mode, value;
        int32_t digits = 0;
        words >> mode >> digits >> value;
        std::cout << formatters().at(mode)(std::strtod(value.c_str(), nullptr), digits) << '\n';
    }
}
