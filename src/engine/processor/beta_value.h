#pragma once

// The beta function of real operands, for the beta operator.

#include <optional>

#include "engine/elements/element.h"

namespace engine::support {

// B(y, x) = gamma(y) gamma(x) / gamma(y + x) for two real operands (Integer,
// Floating or Rational), within about one unit in the last place: the sum is
// kept exact and each gamma value is formed to about twice the double
// precision, also where it leaves the double range. Empty where y, x or their
// exact sum is a pole of gamma (0 included) or no finite number.
std::optional<double> betaOfReals(const ElementPtr& y, const ElementPtr& x);

}  // namespace engine::support
