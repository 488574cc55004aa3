/*
 * Renders the real elements (Integer, Floating, Rational) as text for StringEngine, following the
 * floating display mode, the rational display code and the fraction style. Each element entry
 * point reads its value first and, while euler is set, hands the element to realToEulerString;
 * otherwise it goes to a text helper. Integers and rationals go through floatingText in every mode
 * but Std. argumentText writes angles, both for complex arguments and for the straight angles of
 * the Euler form.
 */
#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

#include "engine/processor/arithmetic/polar_parts.h"
#include "text/number_format.h"
#include "text/render_support.h"
#include "text/string_engine.h"

namespace engine {

using render::typed;

namespace {

// Integer, Floating and Rational angles become a double; a null angle or any other type throws
// TechnicalError under the complexArgumentToString context.
double angleValue(const ElementPtr& angle)
{
    if (angle) {
        switch (angle->type()) {
            case ElementType::Integer: return static_cast<double>(as<Integer>(angle).getValue());
            case ElementType::Floating: return as<Floating>(angle).getValue();
            case ElementType::Rational: return as<Rational>(angle).getValue().toDouble();
            default: break;
        }
    }
    throw TechnicalError("Unexpected type!", STRING_ENGINE_CONTEXT(complexArgumentToString));
}

}  // namespace

std::string StringEngine::integerToString(const int32_t& angleMode, const ElementPtr& element)
{
    // The value is read before euler is tested, so a wrong element type is reported even in Euler
    // mode.
    const int64_t n = typed<Integer>(element, STRING_ENGINE_CONTEXT(integerToString)).getValue();
    if (euler) return realToEulerString(angleMode, element);
    return integerText(n);
}

std::string StringEngine::integerText(const int64_t& n) const
{
    // Only Std mode writes the exact integer digits; the other modes show the value as a double,
    // which cannot hold every int64 beyond 2^53 exactly.
    if (floating.mode() == FloatingMode::Std) return std::to_string(n);
    return floatingText(static_cast<double>(n));
}

// Infinities and not-a-number arrive only by direct calls: as elements they are
// invalid, and elementToString never passes them on.
std::string StringEngine::floatingToString(const int32_t& angleMode, const ElementPtr& element)
{
    const double x = typed<Floating>(element, STRING_ENGINE_CONTEXT(floatingToString)).getValue();
    if (euler) return realToEulerString(angleMode, element);
    return floatingText(x);
}

std::string StringEngine::floatingText(const double& x) const
{
    // Infinities and NaN are caught before the mode switch, so no formatter ever sees them.
    if (std::isinf(x)) return x < 0 ? "-INFINITY" : "+INFINITY";
    if (std::isnan(x)) return "ERROR (NaN)";
    switch (floating.mode()) {
        case FloatingMode::Std: return formatStandard(x, floating.standardDigits());
        case FloatingMode::Fix: return formatFixed(x, floating.fixedDigits());
        case FloatingMode::Sci: return formatScientific(x, floating.scientificDigits());
        case FloatingMode::Eng: return formatEngineering(x, floating.engineeringDigits());
        default: throw TechnicalError("Unknown floating display mode", STRING_ENGINE_CONTEXT(floatingToString));
    }
}

std::string StringEngine::rationalToString(const int32_t& angleMode, const ElementPtr& element)
{
    const RationalValue value = typed<Rational>(element, STRING_ENGINE_CONTEXT(rationalToString)).getValue();
    if (euler) return realToEulerString(angleMode, element);
    return rationalText(value);
}

std::string StringEngine::rationalText(const RationalValue& value) const
{
    // Outside Std a rational is always shown as a decimal. AutoDecimal shows 1/4 (denominator 4 =
    // 2·2) as a decimal and 1/3 as a fraction.
    if (floating.mode() != FloatingMode::Std) return floatingText(value.toDouble());
    switch (rationalDisplayCode) {
        case RationalDisplay::AutoDecimal:
            return hasTerminatingDecimal(value) ? floatingText(value.toDouble()) : fractionText(value);
        case RationalDisplay::ForceDecimal: return floatingText(value.toDouble());
        default: return fractionText(value);
    }
}

std::string StringEngine::plainNumberText(const PlainNumber& x) const
{
    switch (x.getLevel()) {
        case PlainNumber::Level::Integer: return integerText(x.getInteger());
        case PlainNumber::Level::Rational: return rationalText(x.exactValue());
        default: return floatingText(x.getFloating());
    }
}

// Mixed style splits off the whole part: 7/2 is "3.1/2", -7/2 "-3.1/2". The
// magnitude is unsigned, so that the most negative numerator has one too.
std::string StringEngine::fractionText(const RationalValue& value) const
{
    const int64_t q = value.getDenominator();
    const uint64_t magnitude = magnitudeOf(value.getNumerator());
    // A proper fraction such as 1/2 has no whole part and keeps the plain form. For 7/2: 7 / 2 = 3
    // and 7 % 2 = 1, giving "3.1/2".
    if (fractionStyleCode == FractionStyle::Mixed && q > 0 && magnitude >= static_cast<uint64_t>(q)) {
        const uint64_t denominator = static_cast<uint64_t>(q);
        return (value.getNumerator() < 0 ? "-" : "") + std::to_string(magnitude / denominator) + "." +
               std::to_string(magnitude % denominator) + "/" + std::to_string(denominator);
    }
    // The classic locale keeps digit grouping out of the numerator and denominator.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// A real number x as |x| exp(+i angle), the angle 0 or a straight angle. Zero
// has no angle and is written in Re/Im form with the imaginary part Integer 0.
std::string StringEngine::realToEulerString(const int32_t& angleMode, const ElementPtr& x)
{
    // euler is held false through plainParts while the parts below are formatted.
    const render::FlagSwitch plainParts(euler, false);
    const PlainNumber value = PlainNumber::of(x);
    // The Integer 0 shows a minus sign as the imaginary part, as every exact zero does.
    if (value.isZero()) {
        // An Integer zero gives "-i0"; a Floating zero in Std mode gives "0. - i0", since
        // formatStandard adds the point.
        if (value.isIntegerZero()) return "-i" + integerText(0);
        return plainNumberText(value) + " - i" + integerText(0);
    }
    // A negative value takes the straight angle: 180 in degrees, 200 in grads, and in radians
    // either "1 Pi" or kHalfTurnInRadians.
    const bool negative = showsMinusSign(value);
    std::string angle;
    switch (angleMode) {
        case AngleMode::Degree: angle = argumentText(angleMode, negative ? 180 : 0) + "d"; break;
        case AngleMode::Grad: angle = argumentText(angleMode, negative ? 200 : 0) + "g"; break;
        case AngleMode::Radian:
            if (!negative) {
                angle = argumentText(angleMode, 0.0) + (piRadian ? " Pi" : "");
            } else if (piRadian) {
                angle = argumentText(angleMode, 1.0) + " Pi";
            } else {
                angle = argumentText(angleMode, kHalfTurnInRadians);
            }
            break;
        default: throw TechnicalError("Unknown angle mode", STRING_ENGINE_CONTEXT(realToEulerString));
    }
    // The magnitude comes from absoluteOf and is written with the same mode rules as any plain
    // number.
    return plainNumberText(absoluteOf(value)) + " exp(+i" + angle + ")";
}

// Outside radian mode the angle is right-aligned on three integer places and
// shows two decimals fewer than the mode's digits, so that angles up to 400
// take the same width.
std::string StringEngine::complexArgumentToString(const int32_t& angleMode, const ElementPtr& angle)
{
    return argumentText(angleMode, angleValue(angle));
}

std::string StringEngine::argumentText(const int32_t& angleMode, const double& a) const
{
    // Std, Sci and Eng give their digit count minus one as decimals, and Fix gives its own count.
    // An unknown mode leaves zero decimals.
    int64_t decimals = 0;
    switch (floating.mode()) {
        case FloatingMode::Std: decimals = static_cast<int64_t>(floating.standardDigits()) - 1; break;
        case FloatingMode::Fix: decimals = floating.fixedDigits(); break;
        case FloatingMode::Sci: decimals = static_cast<int64_t>(floating.scientificDigits()) - 1; break;
        case FloatingMode::Eng: decimals = static_cast<int64_t>(floating.engineeringDigits()) - 1; break;
        default: break;
    }
    const bool aligned = angleMode != AngleMode::Radian;
    std::string text;
    // Two spaces pad a zero angle to three integer places, and two decimals are dropped. In Std
    // mode with 12 digits, a degree zero shows 9 decimals. With fewer than one decimal left, the
    // text is "0" plus a point.
    if (a == 0) {
        if (aligned) {
            text = "  ";
            decimals -= 2;
        }
        if (decimals >= 1) return text + formatFixed(0, static_cast<int32_t>(decimals));
        return text + formatFixed(0, 0) + ".";
    }
    if (aligned) {
        // The exponent is taken after rounding, so 99.9996 rounding up to 100 counts as three
        // places. For example, 5 gets two spaces, 45 gets one and 180 none.
        const int64_t significant = std::max<int64_t>(decimals, 2);
        const int32_t b = roundToSignificantDigits(a, static_cast<int32_t>(significant)).exponent;
        if (b >= 0 && b < 2) text.append(static_cast<size_t>(2 - b), ' ');
        decimals -= 2;
    }
    // The decimal count is clamped at zero, since formatFixed refuses a negative one.
    return text + formatFixed(a, static_cast<int32_t>(std::max<int64_t>(decimals, 0)));
}

}  // namespace engine
