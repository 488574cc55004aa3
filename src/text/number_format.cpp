#include "text/number_format.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

namespace {

const char* const precisionError = "PRECISION ERROR";

// Fix shows at most this many digits before it turns to exponent form.
constexpr int32_t fixedDigitLimit = 15;

// The smallest power of ten whose squared-product form is still a normal double.
constexpr int64_t smallestNormalPower = -307;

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

// powerOfTen for exponents computed from digit counts, which the console keeps
// small; beyond +-400 every such power is already infinite or zero.
double tenTo(const int64_t& k) { return powerOfTen(static_cast<int32_t>(std::clamp<int64_t>(k, -400, 400))); }

// v / 10^k. Below 10^-307 the products of squared 0.1 lose their precision to
// gradual underflow (and reach 0 near the smallest doubles), so the division
// is then made in two steps that stay in the normal range.
double scaleDown(const double& v, const int64_t& k)
{
    if (k >= smallestNormalPower) return v / tenTo(k);
    return v * tenTo(-smallestNormalPower) / tenTo(k - smallestNormalPower);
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

// With one to three digits the mantissa is rounded, halves away from zero, at
// its last significant place, which lies left of the point when the mantissa
// has more integer digits than the count (50 with one digit stays "50").
std::string engineeringMantissa(const double& w, const int32_t& digits, const int32_t& shift)
{
    const int64_t decimals = static_cast<int64_t>(digits) - 1 - shift;
    if (digits > 3) return fixedText(w, decimals);
    if (decimals >= 0) {
        const double unit = powerOfTen(static_cast<int32_t>(decimals));
        return fixedText(std::round(w * unit) / unit, decimals);
    }
    const double unit = powerOfTen(static_cast<int32_t>(-decimals));
    return fixedText(std::round(w / unit) * unit, 0);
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

SignificantDigits roundToSignificantDigits(const double& v, const int32_t& digits)
{
    int32_t e = decimalExponent(v);
    const double m = std::round(scaleDown(v, static_cast<int64_t>(e) - digits + 1));
    double w = m / tenTo(static_cast<int64_t>(digits) - 1);
    if (tenTo(-static_cast<int64_t>(digits) - 2) > std::fabs(10 - w)) {
        w /= 10;
        e += 1;
    }
    return {w, e};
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
    return signText(x) + fixedText(rounded.mantissa, static_cast<int64_t>(digits) - 1) + exponentText(rounded.exponent);
}

std::string formatEngineering(const double& x, const int32_t& digits)
{
    if (digits < 1) return precisionError;
    if (x == 0) return zeroWithExponent(x, digits);
    const SignificantDigits rounded = roundToSignificantDigits(std::fabs(x), digits);
    const int32_t shift = engineeringShift(rounded.exponent);
    const double mantissa = rounded.mantissa * powerOfTen(shift);
    return signText(x) + engineeringMantissa(mantissa, digits, shift) + exponentText(rounded.exponent - shift);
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
