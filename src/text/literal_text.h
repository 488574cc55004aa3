#pragma once

#include <string_view>

// Byte tests shared by the literal classifier's files.
namespace literal_text {

constexpr bool isDigit(const char& c) { return c >= '0' && c <= '9'; }
constexpr bool isSign(const char& c) { return c == '+' || c == '-'; }
constexpr bool isImaginaryUnit(const char& c) { return c == 'i' || c == 'I'; }
constexpr bool isUpper(const char& c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(const char& c) { return isUpper(c) || (c >= 'a' && c <= 'z'); }
constexpr char lower(const char& c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Every byte passes the test; true for the empty text.
template <typename Test>
bool allOf(const std::string_view& text, const Test& test)
{
    for (const char c : text)
        if (!test(c)) return false;
    return true;
}

// Equal when upper and lower case of A to Z are taken as one.
inline bool equalsIgnoringCase(const std::string_view& text, const std::string_view& expected)
{
    if (text.size() != expected.size()) return false;
    for (std::string_view::size_type i = 0; i < text.size(); ++i)
        if (lower(text[i]) != lower(expected[i])) return false;
    return true;
}

// 1 when the text begins with a sign, else 0.
inline std::string_view::size_type signLength(const std::string_view& text)
{
    return !text.empty() && isSign(text.front()) ? 1 : 0;
}

// The unit stands directly after the optional sign.
inline bool hasFrontUnit(const std::string_view& text)
{
    const std::string_view::size_type sign = signLength(text);
    return sign < text.size() && isImaginaryUnit(text[sign]);
}

}  // namespace literal_text
