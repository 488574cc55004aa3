#include "text/string_converter.h"

#include <locale>
#include <sstream>

namespace {

template <typename T>
T streamConvert(const std::string& text)
{
    if (text.empty()) return 0;
    try {
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        // Reaching the end of the text is normal, so the end-of-file bit stays quiet.
        stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
        T value{};
        stream >> value;
        return value;
    } catch (const std::exception&) {
        throw StringConverter::Failure();
    }
}

// Value of one digit in the base, or -1.
int32_t digitValue(const char& c, const uint32_t& base)
{
    int32_t value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < static_cast<int32_t>(base) ? value : -1;
}

// The digits follow a two-byte prefix. The arithmetic wraps, so a 22-digit
// octal text drops the bits beyond the 64th.
uint64_t positionalConvert(const std::string& text, const uint32_t& base, const uint64_t& digitLimit)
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

int32_t StringConverter::toInt(const std::string& text) { return streamConvert<int32_t>(text); }

uint64_t StringConverter::toSize(const std::string& text) { return streamConvert<uint64_t>(text); }

int64_t StringConverter::toInt64(const std::string& text) { return streamConvert<int64_t>(text); }

double StringConverter::toDouble(const std::string& text) { return streamConvert<double>(text); }

uint64_t StringConverter::uDecimalToUInt64(const std::string& text)
{
    if (text.empty()) throw Failure();
    return streamConvert<uint64_t>(text.substr(1));
}

uint64_t StringConverter::hexToUInt64(const std::string& text) { return positionalConvert(text, 16, 16); }

uint64_t StringConverter::binaryToUInt64(const std::string& text) { return positionalConvert(text, 2, 64); }

uint64_t StringConverter::octalToUInt64(const std::string& text) { return positionalConvert(text, 8, 22); }
