#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

// Text to number. The callers hand over text whose form they have already
// checked; a converter only finds the value that does not fit, and reports it
// by throwing Failure, the one exception that leaves a conversion.
class StringConverter {
public:
    class Failure : public std::exception {};

    StringConverter() = delete;

    // Signed or unsigned decimal, read as the classic C locale reads it:
    // leading white space and a sign are taken, whatever follows the number is
    // ignored. The empty text is 0.
    static int32_t toInt(const std::string_view& text);
    static uint64_t toSize(const std::string_view& text);
    static int64_t toInt64(const std::string_view& text);
    static double toDouble(const std::string_view& text);

    // The same reading of the shortest texts, which also checks their form:
    // a sign (optional) and 1 to 18 digits for the first, a sign and digits
    // with at most one point, 40 bytes at most, for the second; no value is
    // given for any other text.
    static std::optional<int64_t> shortInt64(const std::string_view& text);
    static std::optional<double> shortDouble(const std::string_view& text);

    // "U" or "u" and decimal digits.
    static uint64_t uDecimalToUInt64(const std::string_view& text);

    // "0x", "0b" or "0o" (either case) and the digits of the base. At most 16,
    // 64 or 22 digits, leading zeros included: enough for every 64-bit pattern.
    static uint64_t hexToUInt64(const std::string_view& text);
    static uint64_t binaryToUInt64(const std::string_view& text);
    static uint64_t octalToUInt64(const std::string_view& text);
};
