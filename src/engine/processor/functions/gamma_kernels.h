#pragma once

// The pieces of the gamma function that the beta function shares with it,
// each to about twice the double precision; they live with the gamma function
// (gamma.cpp) and are no part of the processor's interface.

#include <cstdint>
#include <optional>

#include "engine/processor/scaled/accurate_reals.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::support {

inline constexpr DoubleDouble kLnPi{0x1.250d048e7a1bdp+0, 0x1.7abf2ad8d5088p-57};

// The poles of gamma are the whole numbers up to 0. A Floating 0 is none: both
// double zeros reach the infinity of their sign.
inline bool isGammaPole(bool whole, double value, bool floating)
{
    return whole && (floating ? value < 0 : value <= 0);
}

// A Rational p/q as its nearest whole number and the exact rest, rounded
// once: value = nearest + distance, |distance| <= 1/2. Empty where the
// Rational holds no number.
struct NearestWhole {
    int64_t nearest;
    DoubleDouble distance;
};

std::optional<NearestWhole> nearestWholeOf(const RationalValue& r);

// 1 / gamma(1 + t) for |t| <= 1/2.
DoubleDouble reciprocalGammaOfOnePlus(const DoubleDouble& t);

// 1 / gamma(-n + e) for n >= 0 and 0 < |e| <= 1/2, from the recurrence
// gamma(-n + e) = gamma(1 + e) / (e (e - 1)...(e - n)), its sign in the
// mantissa.
ScaledDoubleDouble reciprocalGammaByRecurrence(int64_t n, const DoubleDouble& e);

// sin(pi e) for |e| <= 1/2.
DoubleDouble sineOfPiTimes(const DoubleDouble& e);

}  // namespace engine::support
