#pragma once

// Parts of the complex elementary functions that more than one of them forms:
// the modulus of the roots and logarithms where it leaves the double range,
// the exponential factor of exp, sinh and cosh where it alone passes the
// range, and the quotient of the tangents.

#include <optional>

#include "engine/processor/general_processor.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::support {

// The modulus of a Complex x as a scaled real where the doubles cannot hold it
// (see needsScaledModulus); nothing for any other x, whose modulus the plain
// road forms.
std::optional<ScaledReal> modulusBeyondDoubles(const ElementPtr& x);

// A power whose exponent is the reciprocal of a whole number 1/n (-1/n) as
// the principal n-th (-n-th) root, the form that keeps every part of the
// root; the index decides, not the exponent's type, so a Floating 1/2 (-1/2)
// takes the square root's form too, its parts then made Floating. Nothing for
// any other exponent.
std::optional<ElementPtr> principalRootForm(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent);

// scale * factor * e^a for a real factor, an exact zero factor kept as it is.
ElementPtr timesExponential(GeneralProcessor& p, const ElementPtr& factor, double a, double scale = 1.0);

// tan(t + id) = (sin t cos t + i sinh d cosh d) / (cos^2 t + sinh^2 d), and
// tanh(d + it) the same two parts the other way round. The denominator is a
// sum of two squares, so nothing cancels near a pole (cos t near 0, d near 0),
// and no angle is doubled, so the angle t reaches the range guard of the sine
// and cosine only where t itself does. The circular part is sin t cos t over
// the denominator, the hyperbolic one sinh d cosh d over it.
struct TangentParts {
    ElementPtr circular;
    ElementPtr hyperbolic;
};
TangentParts tangentQuotient(GeneralProcessor& p, const ElementPtr& angle, const ElementPtr& distance);

}  // namespace engine::support
