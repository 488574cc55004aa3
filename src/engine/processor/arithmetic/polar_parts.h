#pragma once

#include <cstdint>
#include <optional>

#include "engine/elements/element.h"
#include "engine/processor/arithmetic/plain_number.h"

namespace engine {

// Pi as the processor holds it, the half turn in radians.
inline constexpr double kHalfTurnInRadians = 3.141592653589793;

// The angle units of an argument, numbered as the console numbers its angle modes.
enum class PolarUnit : int32_t { Degree = 0, Radian = 1, Grad = 2 };

// A complex number's modulus and argument (in the unit) as abs and the arg
// functions give them, each at the level they give it (an Integer, a
// Rational or a double): the text of the modulus and the sign of a zero
// argument depend on it.
struct PolarParts {
    PlainNumber modulus;
    PlainNumber argument;
};

// abs z and arg z taken step by step on plain numbers, with the values the
// elements would have, so that no element is made. Nothing for zero, which has
// no argument, and for a z whose modulus or argument leaves the doubles (where
// abs or arg raises FLT_OF).
std::optional<PolarParts> polarPartsOf(const Complex& z, const PolarUnit& unit);

// Whether a number shows a minus sign as the imaginary part or the argument
// of a complex number: a negative one, and every zero but a positive
// Floating zero (as isNegative or isNegativeZero).
bool showsMinusSign(const PlainNumber& x);

// abs of a real plain number: -2^63 has its magnitude only as a double.
PlainNumber absoluteOf(const PlainNumber& x);

}  // namespace engine
