#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/elements/rational_value.h"

// The four floating display modes, each with its digit count. The callers pass
// finite values. A count below the mode's minimum gives "PRECISION ERROR".
std::string formatStandard(const double& x, const int32_t& digits);
std::string formatFixed(const double& x, const int32_t& digits);
std::string formatScientific(const double& x, const int32_t& digits);
std::string formatEngineering(const double& x, const int32_t& digits);

// 10^k by repeated squaring of 10, or of 0.1 for negative k.
double powerOfTen(const int32_t& k);

// True when the rational (normal form) has a finite decimal expansion.
bool hasTerminatingDecimal(const RationalValue& r);

// A positive value's exact decimal expansion rounded to a number of significant
// digits, halves away from zero: the digits (the first one not 0) and the
// decimal exponent of the first, raised by one where the rounding carried.
struct SignificantDigits {
    std::string digits;
    int32_t exponent;
};
SignificantDigits roundToSignificantDigits(const double& v, const int32_t& digits);

// "p/q", "p" when q divides p, "ERROR" for a zero denominator.
std::ostream& operator<<(std::ostream& out, const RationalValue& r);
