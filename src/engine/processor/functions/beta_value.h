#pragma once

// The beta function of real operands, for the beta operator.

#include "engine/processor/general_processor.h"

namespace engine::support {

// B(y, x) = gamma(y) gamma(x) / gamma(y + x) for two real operands (Integer,
// Floating or Rational), whatever the size of the gamma values.
// - Integers whose sum is at most 21 give the exact Integer or Rational of
//   three factorials. Otherwise the value is Floating, within two units in the
//   last place (the sum kept exact, each gamma formed to about twice the double
//   precision, only the result rounded), with the Integer overflow reported
//   where an Integer argument's factorial (of y, x or their Integer sum) leaves
//   the 64-bit range; the floating overflow only where beta itself leaves the
//   double range (an infinity).
// - A Floating zero is no pole: beside it beta is the infinity of its sign;
//   a Floating zero sum gives the Integer 0; two zeros give no number.
// - Refused with "BAD_VAL" where y, x or their exact sum is a pole of gamma,
//   with "BAD_TYPE" where an operand is no finite real number; the sum's own
//   refusals (of operands that do not add) come first.
ElementPtr beta(GeneralProcessor& p, const ElementPtr& y, const ElementPtr& x);

}  // namespace engine::support
