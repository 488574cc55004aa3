#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

namespace {

const char* const precisionError = "PRECISION ERROR";

// Fix shows at most this many digits before it turns to exponent form.
constexpr int32_t fixedDigitLimit = 15;

// The exact decimal expansion of a double has at most 767 significant digits:
// one before the point and 766 after it in exponent form.
constexpr int exactDecimals = 766;
constexpr size_t exactBufferSize = exactDecimals + 16;

std::ostringstream classicStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// The C library's %.<decimals>f.
std::string fixedText(const double& x, const int64_t& decimals)
{
    auto out = classicStream();
    out << std::fixed << std::setprecision(static_cast<int>(decimals)) << x;
    return out.str();
}

// The C library's %.<precision>G.
std::string generalText(const double& x, const int32_t& precision)
{
    auto out = classicStream();
    out << std::uppercase << std::setprecision(precision) << x;
    return out.str();
}

// A whole number is marked as a floating value by a trailing point.
std::string withPoint(std::string text)
{
    if (text.find_first_of(".E") == std::string::npos) text += '.';
    return text;
}

std::string signText(const double& x) { return x < 0 ? "-" : ""; }

// "E+05", "E-12", "E+308": at least two digits.
std::string exponentText(const int32_t& e)
{
    std::string digits = std::to_string(e < 0 ? -static_cast<int64_t>(e) : e);
    if (digits.size() < 2) digits.insert(0, "0");
    return (e < 0 ? "E-" : "E+") + digits;
}

// The floor of the base-10 logarithm of a positive value. The library's log10
// rounds 999999999999999 up to 15, so the estimate is checked against the
// powers of ten that are exact doubles (10^0 to 10^22).
int32_t decimalExponent(const double& v)
{
    const double estimate = std::floor(std::log10(v));
    if (!std::isfinite(estimate)) return 0;
    const int32_t e = static_cast<int32_t>(estimate);
    if (e >= 1 && e <= 22 && v < powerOfTen(e)) return e - 1;
    if (e >= -1 && e <= 21 && v >= powerOfTen(e + 1)) return e + 1;
    return e;
}

std::string zeroWithExponent(const double& x, const int32_t& digits)
{
    return fixedText(x, static_cast<int64_t>(digits) - 1) + "E+00";
}

// The shift that brings the exponent down to a multiple of three.
int32_t engineeringShift(const int32_t& e)
{
    const int32_t s = e % 3;
    return s < 0 ? s + 3 : s;
}

// The digits with the point after the given number of integer places. A
// mantissa with fewer digits than places is filled with zeros and shows no
// point: with one digit, 50 stays "50" and 123 becomes "100".
std::string withPointAfter(const std::string& digits, const int32_t& integerPlaces)
{
    const size_t places = static_cast<size_t>(integerPlaces);
    if (digits.size() <= places) return digits + std::string(places - digits.size(), '0');
    return digits.substr(0, places) + "." + digits.substr(places);
}

// All significant digits of the exact decimal expansion of a positive value
// (the library's conversion with enough digits is exact) and the decimal
// exponent of the first one. Anything else has no digits: the callers pass
// none, but a stray one must not throw.
SignificantDigits exactDigits(const double& v)
{
    if (!(v > 0) || !std::isfinite(v)) return {"", 0};
    std::array<char, exactBufferSize> buffer{};
    char* end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::scientific, exactDecimals)
            .ptr;
    const std::string text(buffer.data(), end);
    const size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(1, 1);  // the point after the first digit
    return {digits, std::stoi(text.substr(e + 1))};
}

// One unit added to the last digit, carried leftwards; 999 becomes 100 with
// the exponent raised by one.
SignificantDigits raisedByOneUnit(SignificantDigits rounded)
{
    std::string& digits = rounded.digits;
    const size_t last = digits.find_last_not_of('9');
    if (last == std::string::npos) {
        digits.assign(digits.size(), '0');
        digits[0] = '1';
        rounded.exponent += 1;
    } else {
        digits[last] = static_cast<char>(digits[last] + 1);
        std::fill(digits.begin() + static_cast<std::ptrdiff_t>(last) + 1, digits.end(), '0');
    }
    return rounded;
}

}  // namespace

double powerOfTen(const int32_t& k)
{
    // The magnitude is taken unsigned, so that the most negative k is safe.
    uint32_t remaining = k < 0 ? 0u - static_cast<uint32_t>(k) : static_cast<uint32_t>(k);
    double base = k < 0 ? 0.1 : 10.0;
    double result = 1.0;
    while (remaining != 0) {
        if ((remaining & 1u) != 0) result *= base;
        base *= base;
        remaining >>= 1;
    }
    return result;
}

// The exact expansion cut after n digits (at least one) and rounded up when the
// first digit cut off is 5 or more: that is at or above the half, and halves go
// away from zero.
SignificantDigits roundToSignificantDigits(const double& v, const int32_t& digits)
{
    SignificantDigits rounded = exactDigits(v);
    const size_t n = static_cast<size_t>(std::max(digits, 1));
    const bool up = n < rounded.digits.size() && rounded.digits[n] >= '5';
    rounded.digits.resize(n, '0');
    return up ? raisedByOneUnit(rounded) : rounded;
}

std::string formatStandard(const double& x, const int32_t& digits)
{
    if (digits < 1) return precisionError;
    return withPoint(generalText(x, digits));
}

std::string formatFixed(const double& x, const int32_t& digits)
{
    if (digits < 0) return precisionError;
    if (x == 0) return fixedText(x, digits);
    const double v = std::fabs(x);
    const int32_t a = decimalExponent(v);
    if (a > fixedDigitLimit - 1) return formatScientific(x, digits);
    const bool tooLong = a >= 0 && a + static_cast<int64_t>(digits) + 1 > fixedDigitLimit;
    const int64_t decimals = tooLong ? fixedDigitLimit - a - 1 : digits;
    return withPoint(signText(x) + fixedText(v, decimals));
}

std::string formatScientific(const double& x, const int32_t& digits)
{
    if (digits < 1) return precisionError;
    if (x == 0) return zeroWithExponent(x, digits);
    const SignificantDigits rounded = roundToSignificantDigits(std::fabs(x), digits);
    return signText(x) + withPointAfter(rounded.digits, 1) + exponentText(rounded.exponent);
}

std::string formatEngineering(const double& x, const int32_t& digits)
{
    if (digits < 1) return precisionError;
    if (x == 0) return zeroWithExponent(x, digits);
    const SignificantDigits rounded = roundToSignificantDigits(std::fabs(x), digits);
    const int32_t shift = engineeringShift(rounded.exponent);
    return signText(x) + withPointAfter(rounded.digits, shift + 1) + exponentText(rounded.exponent - shift);
}

bool hasTerminatingDecimal(const RationalValue& r)
{
    const int64_t q = r.getDenominator();
    uint64_t a = q < 0 ? 0u - static_cast<uint64_t>(q) : static_cast<uint64_t>(q);
    if (a == 0) return false;  // not a number; halving 0 would never end
    while (a % 2 == 0) a /= 2;
    while (a % 5 == 0) a /= 5;
    return a == 1;
}

std::ostream& operator<<(std::ostream& out, const RationalValue& r)
{
    if (r.getDenominator() == 0) return out << "ERROR";
    out << r.getNumerator();
    if (!r.isInteger()) out << '/' << r.getDenominator();
    return out;
}
