/*
 * Reads the flags a plain number or pair would raise as an element, and builds that element part
 * by part.
 */
#include "engine/processor/arithmetic/plain_complex.h"

#include "engine/processor/processor_support.h"

namespace engine::support {

int32_t flagsOfElement(const PlainNumber& x)
{
    // Integers, Rationals and finite Floatings raise nothing.
    if (!x.isFloating() || std::isfinite(x.getFloating())) return 0;
    return std::isnan(x.getFloating()) ? ERR_CALC : FLT_OF;
}

int32_t flagsOfElement(const PlainComplex& x)
{
    // The imaginary part counts only for a Complex pair.
    return flagsOfElement(x.real) | (x.isComplex ? flagsOfElement(x.imaginary) : 0);
}

}  // namespace engine::support

namespace engine {

ElementPtr elementOf(GeneralProcessor& p, const support::PlainComplex& z)
{
    const ElementPtr real = elementOf(p, z.real);
    if (!z.isComplex) return real;
    return support::setComplex(p, real, elementOf(p, z.imaginary));
}

}  // namespace engine
