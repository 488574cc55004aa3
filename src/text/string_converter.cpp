#include "text/string_converter.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <locale>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

bool isDecimalDigit(const char& c) { return c >= '0' && c <= '9'; }

// A sign and at most digits10 digits, nothing else: no value of that many
// digits overflows, so this is what the stream reads, found without one.
template <typename T>
std::optional<T> shortInteger(const std::string_view& text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t begin = !text.empty() && (negative || text.front() == '+') ? 1 : 0;
    // An unsigned stream negates "-5" modulo 2^64: left to the stream.
    if (negative && !std::is_signed_v<T>) return std::nullopt;
    const std::size_t digits = text.size() - begin;
    if (digits == 0 || digits > static_cast<std::size_t>(std::numeric_limits<T>::digits10)) return std::nullopt;
    T value = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (!isDecimalDigit(text[i])) return std::nullopt;
        value = static_cast<T>(value * 10 + (text[i] - '0'));
    }
    return negative ? static_cast<T>(-value) : value;
}

// Up to this many decimal digits are below 2^53: every such integer, and every
// power of ten up to it, is an exact double.
constexpr std::size_t exactDecimalDigits = 15;

constexpr std::array<double, exactDecimalDigits + 1> powersOfTen = [] {
    std::array<double, exactDecimalDigits + 1> powers{};
    double power = 1;
    for (double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// A sign, digits and at most one point, nothing else and not too long to be
// far from the range's ends: the correctly rounded value, which is what the
// stream reads through the C library.
std::optional<double> shortDecimal(const std::string_view& text)
{
    constexpr std::size_t longest = 40;
    if (text.empty() || text.size() > longest) return std::nullopt;
    const std::size_t begin = text.front() == '+' || text.front() == '-' ? 1 : 0;
    std::size_t digits = 0;
    std::size_t points = 0;
    std::size_t fractionDigits = 0;
    uint64_t mantissa = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (isDecimalDigit(text[i])) {
            ++digits;
            fractionDigits += points;
            mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
        } else if (text[i] == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) return std::nullopt;
    if (digits <= exactDecimalDigits) {
        // The digits and the power of ten are both exact doubles, so their one
        // correctly rounded quotient is the correctly rounded decimal.
        const double magnitude = static_cast<double>(mantissa) / powersOfTen[fractionDigits];
        return text.front() == '-' ? -magnitude : magnitude;
    }
    // from_chars takes a minus but no plus.
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    double value = 0;
    const std::from_chars_result read = std::from_chars(first, text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename T>
std::optional<T> shortForm(const std::string_view& text)
{
    if constexpr (std::is_floating_point_v<T>)
        return shortDecimal(text);
    else
        return shortInteger<T>(text);
}

template <typename T>
T streamConvert(const std::string_view& text)
{
    if (text.empty()) return 0;
    if (const std::optional<T> value = shortForm<T>(text)) return *value;
    try {
        std::istringstream stream{std::string(text)};
        stream.imbue(std::locale::classic());
        // Reaching the end of the text is normal, so the end-of-file bit stays quiet.
        stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
        T value{};
        stream >> value;
        return value;
    } catch (const std::bad_alloc&) {
        // Memory running out says nothing about the text.
        throw;
    } catch (const std::exception&) {
        throw StringConverter::Failure();
    }
}

// Value of one digit in the base, or -1.
int32_t digitValue(const char& c, const uint32_t& base)
{
    int32_t value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < static_cast<int32_t>(base) ? value : -1;
}

// The digits follow a two-byte prefix. The arithmetic wraps, so a 22-digit
// octal text drops the bits beyond the 64th.
uint64_t positionalConvert(const std::string_view& text, const uint32_t& base, const uint64_t& digitLimit)
{
    const uint64_t length = text.size();
    if (length < 2 || length - 2 > digitLimit) throw StringConverter::Failure();
    uint64_t result = 0;
    for (uint64_t i = 2; i < length; ++i) {
        const int32_t digit = digitValue(text[i], base);
        if (digit < 0) throw StringConverter::Failure();
        result = result * base + static_cast<uint64_t>(digit);
    }
    return result;
}

}  // namespace

int32_t StringConverter::toInt(const std::string_view& text) { return streamConvert<int32_t>(text); }

uint64_t StringConverter::toSize(const std::string_view& text) { return streamConvert<uint64_t>(text); }

int64_t StringConverter::toInt64(const std::string_view& text) { return streamConvert<int64_t>(text); }

double StringConverter::toDouble(const std::string_view& text) { return streamConvert<double>(text); }

std::optional<int64_t> StringConverter::shortInt64(const std::string_view& text) { return shortInteger<int64_t>(text); }

std::optional<double> StringConverter::shortDouble(const std::string_view& text) { return shortDecimal(text); }

uint64_t StringConverter::uDecimalToUInt64(const std::string_view& text)
{
    if (text.empty()) throw Failure();
    return streamConvert<uint64_t>(text.substr(1));
}

uint64_t StringConverter::hexToUInt64(const std::string_view& text) { return positionalConvert(text, 16, 16); }

uint64_t StringConverter::binaryToUInt64(const std::string_view& text) { return positionalConvert(text, 2, 64); }

uint64_t StringConverter::octalToUInt64(const std::string_view& text) { return positionalConvert(text, 8, 22); }
