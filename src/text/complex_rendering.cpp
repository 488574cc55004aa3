/*
 * Renders a Complex element as text in one of two forms: Re/Im ("3 + i4") or Euler, modulus and
 * argument ("5 exp(+i 53.130102d)"). Each public *String method gathers, with no length limit,
 * what its matching write* method appends to a TextPieces. writeComplex picks the form from the
 * euler flag. The Euler writer falls back to Re/Im for zero and for a modulus it cannot form. The
 * angle mode picks the argument's unit and its suffix letter.
 */
#include <cmath>

#include "engine/processor/arithmetic/polar_parts.h"
#include "text/render_support.h"
#include "text/string_engine.h"

namespace engine {

using render::gatheredText;
using render::isIntegerEqualTo;
using render::typed;

namespace {

// Only the three known angle modes map to a PolarUnit; any other value throws, reported under the
// Euler context since only the Euler writer calls this.
PolarUnit polarUnitOf(const int32_t& angleMode)
{
    switch (angleMode) {
        case AngleMode::Degree: return PolarUnit::Degree;
        case AngleMode::Radian: return PolarUnit::Radian;
        case AngleMode::Grad: return PolarUnit::Grad;
        default: throw TechnicalError("Unknown angle mode", STRING_ENGINE_CONTEXT(complexToEulerString));
    }
}

// A part of a Complex as a plain number; a valid Complex has real parts only.
PlainNumber plainPart(const ElementPtr& part, const char* context)
{
    // A null part or one that is not Integer, Rational or Floating throws here, before
    // PlainNumber::of sees it.
    if (!part || !(part->isType(ElementType::Integer) || part->isType(ElementType::Rational) ||
                   part->isType(ElementType::Floating)))
        throw TechnicalError("Unexpected type!", context);
    return PlainNumber::of(part);
}

}  // namespace

std::string StringEngine::complexToString(const int32_t& angleMode, const ElementPtr& element)
{
    return gatheredText(unlimited, [&](TextPieces& out) { writeComplex(out, angleMode, element); });
}

void StringEngine::writeComplex(TextPieces& out, const int32_t& angleMode, const ElementPtr& element)
{
    // The euler member decides the form; the Re/Im and Euler methods can also be called directly
    // to force one.
    if (euler)
        writeComplexEuler(out, angleMode, element);
    else
        writeComplexReIm(out, angleMode, element);
}

std::string StringEngine::complexToReImString(const int32_t& angleMode, const ElementPtr& element)
{
    return gatheredText(unlimited, [&](TextPieces& out) { writeComplexReIm(out, angleMode, element); });
}

// "3 + i4", "3 - i", "i2", "-i". Every zero but a positive Floating zero counts
// as negative for the sign of the imaginary part.
void StringEngine::writeComplexReIm(TextPieces& out, const int32_t& angleMode, const ElementPtr& element)
{
    const auto& z = typed<Complex>(element, STRING_ENGINE_CONTEXT(complexToReImString));
    const ElementPtr re = z.getReal();
    const ElementPtr im = z.getImaginary();
    const PlainNumber imaginary = plainPart(im, STRING_ENGINE_CONTEXT(complexToReImString));
    // The real part is left out only when it is an Integer equal to 0; a Rational or Floating zero
    // is still written before the imaginary part.
    const bool realHidden = isIntegerEqualTo(re, 0);
    if (!realHidden) out.append(elementToString(angleMode, re));
    if (showsMinusSign(imaginary)) {
        out.append(realHidden ? "-i" : " - i");
    } else {
        out.append(realHidden ? "i" : " + i");
    }
    // An imaginary part of Integer 1 or -1 drops its digit only in Std mode, giving "3 + i" or
    // "-i"; Fix, Sci and Eng still write the magnitude after the i.
    if (isIntegerEqualTo(im, 1) || isIntegerEqualTo(im, -1)) {
        switch (floating.mode()) {
            case FloatingMode::Std: return;
            case FloatingMode::Fix:
            case FloatingMode::Sci:
            case FloatingMode::Eng: break;
            default: throw TechnicalError("Unknown floating display mode", STRING_ENGINE_CONTEXT(complexToReImString));
        }
    }
    // The sign is already written, so only the magnitude follows.
    out.append(plainNumberText(absoluteOf(imaginary)));
}

std::string StringEngine::complexToEulerString(const int32_t& angleMode, const ElementPtr& element)
{
    return gatheredText(unlimited, [&](TextPieces& out) { writeComplexEuler(out, angleMode, element); });
}

// "5 exp(+i 53.130102d)". Zero, which has no argument, and a modulus beyond the
// floating range stay in Re/Im form. Their parts are shown plainly: each part in
// Euler form would read as a sum of four terms ("0. - i0 + i0. - i0" for 0).
void StringEngine::writeComplexEuler(TextPieces& out, const int32_t& angleMode, const ElementPtr& element)
{
    const auto& z = typed<Complex>(element, STRING_ENGINE_CONTEXT(complexToEulerString));
    // Switches euler off for this call, so the parts written below and the Re/Im fallbacks print
    // plainly rather than nesting Euler forms.
    const render::FlagSwitch plainParts(euler, false);
    constexpr const char* context = STRING_ENGINE_CONTEXT(complexToEulerString);
    if (plainPart(z.getReal(), context).isZero() && plainPart(z.getImaginary(), context).isZero())
        return writeComplexReIm(out, angleMode, element);
    const std::optional<PolarParts> polar = polarPartsOf(z, polarUnitOf(angleMode));
    // An empty result from polarPartsOf, such as a modulus out of floating range, also falls back
    // to Re/Im.
    if (!polar) return writeComplexReIm(out, angleMode, element);

    out.append(plainNumberText(polar->modulus));
    out.append(showsMinusSign(polar->argument) ? " exp(-i" : " exp(+i");
    // The sign went into "exp(-i" or "exp(+i", so the argument is written as its absolute value.
    const double argument = std::fabs(polar->argument.toDouble());
    switch (angleMode) {
        case AngleMode::Degree:
            out.append(argumentText(angleMode, argument));
            out.append("d");
            break;
        case AngleMode::Grad:
            out.append(argumentText(angleMode, argument));
            out.append("g");
            break;
        default:
            if (piRadian) {
                // With piRadian set, the argument is written as a multiple of a half turn: an
                // argument of pi/2 radians gives 0.5 and then " Pi". Plain radians get no suffix.
                out.append(argumentText(angleMode, argument / kHalfTurnInRadians));
                out.append(" Pi");
            } else {
                out.append(argumentText(angleMode, argument));
            }
            break;
    }
    out.append(")");
}

}  // namespace engine
