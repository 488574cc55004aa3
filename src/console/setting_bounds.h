#pragma once

#include <string>

// The status of a number typed for a bounded setting: "S_MIN" below the
// bounds, "S_MAX" above them (the setting then takes the bound), "S_NRM" within.
template <typename Number>
std::string boundCode(const Number& value, const Number& smallest, const Number& largest)
{
    if (value < smallest) return "S_MIN";
    if (value > largest) return "S_MAX";
    return "S_NRM";
}
