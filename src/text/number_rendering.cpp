#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

#include "engine/processor/general_processor.h"
#include "text/number_format.h"
#include "text/render_support.h"
#include "text/string_engine.h"

namespace engine {

using render::typed;

namespace {

ElementPtr integerAngle(const int64_t& degrees) { return makeElement<Integer>(degrees); }
ElementPtr floatingAngle(const double& radians) { return makeElement<Floating>(radians); }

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
    const int64_t n = typed<Integer>(element, STRING_ENGINE_CONTEXT(integerToString)).getValue();
    if (euler) return realToEulerString(angleMode, element);
    if (floating.mode() == FloatingMode::Std) return std::to_string(n);
    return floatingToString(angleMode, makeElement<Floating>(static_cast<double>(n)));
}

// Infinities and not-a-number arrive only by direct calls: as elements they are
// invalid, and elementToString never passes them on.
std::string StringEngine::floatingToString(const int32_t& angleMode, const ElementPtr& element)
{
    const double x = typed<Floating>(element, STRING_ENGINE_CONTEXT(floatingToString)).getValue();
    if (euler) return realToEulerString(angleMode, element);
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
    if (floating.mode() != FloatingMode::Std) return decimalRational(angleMode, value);
    switch (rationalDisplayCode) {
        case RationalDisplay::AutoDecimal:
            return hasTerminatingDecimal(value) ? decimalRational(angleMode, value) : fractionText(value);
        case RationalDisplay::ForceDecimal: return decimalRational(angleMode, value);
        default: return fractionText(value);
    }
}

std::string StringEngine::decimalRational(const int32_t& angleMode, const RationalValue& value)
{
    return floatingToString(angleMode, makeElement<Floating>(value.toDouble()));
}

// Mixed style splits off the whole part: 7/2 is "3.1/2", -7/2 "-3.1/2". The
// magnitude is unsigned, so that the most negative numerator has one too.
std::string StringEngine::fractionText(const RationalValue& value) const
{
    const int64_t q = value.getDenominator();
    const uint64_t magnitude = magnitudeOf(value.getNumerator());
    if (fractionStyleCode == FractionStyle::Mixed && q > 0 && magnitude >= static_cast<uint64_t>(q)) {
        const uint64_t denominator = static_cast<uint64_t>(q);
        return (value.getNumerator() < 0 ? "-" : "") + std::to_string(magnitude / denominator) + "." +
               std::to_string(magnitude % denominator) + "/" + std::to_string(denominator);
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// A real number x as |x| exp(+i angle), the angle 0 or a straight angle. Zero
// has no angle and is written in Re/Im form.
std::string StringEngine::realToEulerString(const int32_t& angleMode, const ElementPtr& x)
{
    const render::FlagSwitch plainParts(euler, false);
    GeneralProcessor local;
    if (local.isZero(x)) return complexToReImString(angleMode, makeElement<Complex>(x, integerAngle(0)));
    const bool negative = local.isNegative(x);
    std::string angle;
    switch (angleMode) {
        case AngleMode::Degree:
            angle = complexArgumentToString(angleMode, integerAngle(negative ? 180 : 0)) + "d";
            break;
        case AngleMode::Grad: angle = complexArgumentToString(angleMode, integerAngle(negative ? 200 : 0)) + "g"; break;
        case AngleMode::Radian:
            if (!negative) {
                angle = complexArgumentToString(angleMode, floatingAngle(0.0)) + (piRadian ? " Pi" : "");
            } else if (piRadian) {
                angle = complexArgumentToString(angleMode, floatingAngle(1.0)) + " Pi";
            } else {
                angle = complexArgumentToString(angleMode, local.makePi());
            }
            break;
        default: throw TechnicalError("Unknown angle mode", STRING_ENGINE_CONTEXT(realToEulerString));
    }
    return elementToString(angleMode, local.abs(x)) + " exp(+i" + angle + ")";
}

// Outside radian mode the angle is right-aligned on three integer places and
// shows two decimals fewer than the mode's digits, so that angles up to 400
// take the same width.
std::string StringEngine::complexArgumentToString(const int32_t& angleMode, const ElementPtr& angle)
{
    const double a = angleValue(angle);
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
    if (a == 0) {
        if (aligned) {
            text = "  ";
            decimals -= 2;
        }
        if (decimals >= 1) return text + formatFixed(0, static_cast<int32_t>(decimals));
        return text + formatFixed(0, 0) + ".";
    }
    if (aligned) {
        const int64_t significant = std::max<int64_t>(decimals, 2);
        const int32_t b = roundToSignificantDigits(a, static_cast<int32_t>(significant)).exponent;
        if (b >= 0 && b < 2) text.append(static_cast<size_t>(2 - b), ' ');
        decimals -= 2;
    }
    return text + formatFixed(a, static_cast<int32_t>(std::max<int64_t>(decimals, 0)));
}

}  // namespace engine
