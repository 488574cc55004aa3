#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

// Raised by the checked 64-bit arithmetic instead of wrapping around.
class OverflowException : public std::exception {
public:
    explicit OverflowException(const char* message) noexcept : message(message) {}
    const char* what() const noexcept override { return message; }

private:
    const char* message;  // static text, never owned
};

bool isInt64Min(const int64_t& a);
// |a| as an unsigned value, which the most negative a has too.
inline uint64_t magnitudeOf(const int64_t& a)
{
    return a < 0 ? 0u - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
}
bool addOverflows(const int64_t& a, const int64_t& b);
bool subOverflows(const int64_t& a, const int64_t& b);
bool mulOverflows(const int64_t& a, const int64_t& b);
bool divOverflows(const int64_t& a, const int64_t& b);

int64_t checkedAdd(const int64_t& a, const int64_t& b);
int64_t checkedSub(const int64_t& a, const int64_t& b);
int64_t checkedMul(const int64_t& a, const int64_t& b);
int64_t checkedNeg(const int64_t& a);
int64_t checkedGcd(const int64_t& a, const int64_t& b);
int64_t checkedLcm(const int64_t& a, const int64_t& b);

// Terms of the continued fraction of |x|, at most 15, each at most sqrt(2^63).
void continuedFractionTerms(std::vector<int64_t>& terms, const double& x);

// A fraction of two signed 64-bit parts. A zero denominator marks "not a number".
// The normal form keeps each part's sign where it is (6/-4 becomes 3/-2).
class RationalValue {
public:
    RationalValue() = default;
    RationalValue(const int64_t& numerator, const int64_t& denominator) : numerator(numerator), denominator(denominator)
    {
    }

    int64_t getNumerator() const { return numerator; }
    int64_t getDenominator() const { return denominator; }

    void normalize();
    RationalValue negate() const;
    RationalValue reciprocal() const;

    // Each throws OverflowException where a part would leave the 64-bit range
    // (and for a zero divisor), leaving the target unchanged.
    RationalValue& operator+=(const RationalValue& other);
    RationalValue& operator-=(const RationalValue& other);
    RationalValue& operator*=(const RationalValue& other);
    RationalValue& operator/=(const RationalValue& other);

    bool isZero() const;
    bool isInteger() const;
    double toDouble() const;
    static RationalValue fromDouble(const double& x);

private:
    int64_t numerator = 0;
    int64_t denominator = 0;
};

RationalValue operator+(const RationalValue& a, const RationalValue& b);
RationalValue operator-(const RationalValue& a, const RationalValue& b);
RationalValue operator*(const RationalValue& a, const RationalValue& b);
RationalValue operator/(const RationalValue& a, const RationalValue& b);
RationalValue operator+(const RationalValue& a, const int64_t& b);
RationalValue operator-(const RationalValue& a, const int64_t& b);
RationalValue operator*(const RationalValue& a, const int64_t& b);
RationalValue operator/(const RationalValue& a, const int64_t& b);
RationalValue operator+(const int64_t& a, const RationalValue& b);
RationalValue operator-(const int64_t& a, const RationalValue& b);
RationalValue operator*(const int64_t& a, const RationalValue& b);
RationalValue operator/(const int64_t& a, const RationalValue& b);

// The same reduction and operations without an exception, for a caller that
// goes on another way where the exact value overflows: the value the
// operators give, or nothing where they throw.
std::optional<RationalValue> normalizedWithoutOverflow(const RationalValue& x);
std::optional<RationalValue> sumWithoutOverflow(const RationalValue& a, const RationalValue& b);
std::optional<RationalValue> differenceWithoutOverflow(const RationalValue& a, const RationalValue& b);
std::optional<RationalValue> productWithoutOverflow(const RationalValue& a, const RationalValue& b);
std::optional<RationalValue> quotientWithoutOverflow(const RationalValue& a, const RationalValue& b);
