#include <memory>

#include "engine/processor/general_processor.h"
#include "text/render_support.h"
#include "text/string_engine.h"

namespace engine {

using render::gatheredText;
using render::isIntegerEqualTo;
using render::typed;

namespace {

ElementPtr argumentInUnit(GeneralProcessor& local, const int32_t& angleMode, const ElementPtr& z)
{
    switch (angleMode) {
        case AngleMode::Degree: return local.argDegree(z);
        case AngleMode::Radian: return local.argRadian(z);
        case AngleMode::Grad: return local.argGrade(z);
        default: throw TechnicalError("Unknown angle mode", STRING_ENGINE_CONTEXT(complexToEulerString));
    }
}

bool hasNegativeSign(GeneralProcessor& local, const ElementPtr& x)
{
    return local.isNegative(x) || local.isNegativeZero(x);
}

}  // namespace

std::string StringEngine::complexToString(const int32_t& angleMode, const ElementPtr& element)
{
    return gatheredText(unlimited, [&](TextPieces& out) { writeComplex(out, angleMode, element); });
}

void StringEngine::writeComplex(TextPieces& out, const int32_t& angleMode, const ElementPtr& element)
{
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
    GeneralProcessor local;
    const bool realHidden = isIntegerEqualTo(re, 0);
    if (!realHidden) out.append(elementToString(angleMode, re));
    if (hasNegativeSign(local, im)) {
        out.append(realHidden ? "-i" : " - i");
    } else {
        out.append(realHidden ? "i" : " + i");
    }
    if (isIntegerEqualTo(im, 1) || isIntegerEqualTo(im, -1)) {
        switch (floating.mode()) {
            case FloatingMode::Std: return;
            case FloatingMode::Fix:
            case FloatingMode::Sci:
            case FloatingMode::Eng: break;
            default: throw TechnicalError("Unknown floating display mode", STRING_ENGINE_CONTEXT(complexToReImString));
        }
    }
    out.append(elementToString(angleMode, local.abs(im)));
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
    typed<Complex>(element, STRING_ENGINE_CONTEXT(complexToEulerString));
    const render::FlagSwitch plainParts(euler, false);
    GeneralProcessor local;
    if (local.isZero(element)) return writeComplexReIm(out, angleMode, element);
    local.clearFlags();
    const ElementPtr modulus = local.abs(element);
    const ElementPtr argument = argumentInUnit(local, angleMode, element);
    if (local.hasFlag(FLT_OF)) return writeComplexReIm(out, angleMode, element);

    out.append(elementToString(angleMode, modulus));
    out.append(hasNegativeSign(local, argument) ? " exp(-i" : " exp(+i");
    switch (angleMode) {
        case AngleMode::Degree:
            out.append(complexArgumentToString(angleMode, local.abs(argument)));
            out.append("d");
            break;
        case AngleMode::Grad:
            out.append(complexArgumentToString(angleMode, local.abs(argument)));
            out.append("g");
            break;
        default:
            if (piRadian) {
                out.append(complexArgumentToString(angleMode, local.abs(local.div(argument, local.makePi()))));
                out.append(" Pi");
            } else {
                out.append(complexArgumentToString(angleMode, local.abs(argument)));
            }
            break;
    }
    out.append(")");
}

}  // namespace engine
