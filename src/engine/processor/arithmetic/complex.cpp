#include <cmath>
#include <optional>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

struct Parts {
    Ptr re;
    Ptr im;
};

Parts partsOf(const Ptr& z)
{
    const auto& complex = as<Complex>(z);
    return {complex.getReal(), complex.getImaginary()};
}

bool isComplex(const Ptr& x) { return x->isType(ElementType::Complex); }

// The pairing that chooses among the three forms of a complex operation.
enum class Pairing { Both, LeftOnly, RightOnly };

Pairing pairingOf(const char* context, const Ptr& a, const Ptr& b)
{
    support::requireReadable(context, a, b);
    if (isComplex(a)) return isComplex(b) ? Pairing::Both : Pairing::LeftOnly;
    if (isComplex(b)) return Pairing::RightOnly;
    support::rejectType(context);
}

using support::isFloating;

// An Integer or Rational of value zero.
bool isExactZero(const Ptr& x) { return !isFloating(x) && support::realToDouble(x) == 0.0; }

// The Floating road of the product and quotient: where a Floating part is so
// large or small that a product in the formula would leave the double range,
// the formula runs on the doubles scaled by powers of two (every part of the
// result Floating, since each is formed from every part of both operands).
// Exact parts keep the formulas below, which are exact.
bool takesScaledRoad(const Parts& x, const Parts& y)
{
    support::ScaledRoadTest test;
    for (const Ptr* part : {&x.re, &x.im, &y.re, &y.im})
        if (isFloating(*part)) test.addFloatingPart(as<Floating>(*part).getValue());
    return test.taken();
}

support::ScaledComplex scaledOf(const Ptr& z) { return support::ScaledComplex::of(support::complexValueOf(z)); }

// b.re^2 + b.im^2, the square of the imaginary part formed first.
Ptr squaredModulus(GeneralProcessor& p, const Parts& b)
{
    const Ptr imaginarySquare = p.mulScalar(b.im, b.im);
    return p.addScalar(p.mulScalar(b.re, b.re), imaginarySquare);
}

enum class Sign { Plus, Minus };

// a + b or a - b, part by part with the scalar form of the sign. A real operand
// meets the real part alone; the imaginary part of the other operand is copied,
// or negated where it is subtracted.
Ptr sumOrDifference(GeneralProcessor& p, const char* context, const Ptr& a, const Ptr& b, Sign sign)
{
    const auto combine = [&](const Ptr& x, const Ptr& y) {
        return sign == Sign::Plus ? p.addScalar(x, y) : p.subScalar(x, y);
    };
    switch (pairingOf(context, a, b)) {
        case Pairing::Both: {
            const Parts x = partsOf(a);
            const Parts y = partsOf(b);
            const Ptr real = combine(x.re, y.re);
            return support::setComplex(p, real, combine(x.im, y.im));
        }
        case Pairing::LeftOnly: {
            const Parts x = partsOf(a);
            const Ptr real = combine(x.re, b);
            return support::setComplex(p, real, x.im->clone());
        }
        default: {
            const Parts y = partsOf(b);
            const Ptr real = combine(a, y.re);
            return support::setComplex(p, real, sign == Sign::Plus ? y.im->clone() : p.neg(y.im));
        }
    }
}

}  // namespace

namespace support {

ComplexValue complexValueOf(const ElementPtr& z)
{
    const auto& complex = as<Complex>(z);
    return {realToDouble(complex.getReal()), realToDouble(complex.getImaginary())};
}

ElementPtr floatingComplexOf(GeneralProcessor& p, const ComplexValue& z)
{
    const ElementPtr real = makeFloating(p, z.real);
    return setComplex(p, real, makeFloating(p, z.imaginary));
}

// x/z as x times the reciprocal kernel's 1/z, each part rounded once more, so
// that it agrees with z inv x * to the last bit; on scaled parts, so that
// nothing leaves the range on the way. Where x is exact and a part of z an
// exact zero, that part of the quotient is the exact zero the product of the
// exact factors is; a Floating x makes every part Floating.
std::optional<ElementPtr> realOverComplexBeyondRange(GeneralProcessor& p, const ElementPtr& x, const ElementPtr& z)
{
    if (!isReal(x)) return std::nullopt;
    const bool floatingDividend = isFloating(x) && std::isfinite(realToDouble(x));
    if (!hasFiniteFloatingPart(z) && !floatingDividend) return std::nullopt;
    const ComplexValue divisor = complexValueOf(z);
    if (!std::isfinite(divisor.real) || !std::isfinite(divisor.imaginary)) return std::nullopt;
    const Parts y = partsOf(z);
    const ComplexValue quotient = realOverComplexOnScaledParts(realToDouble(x), divisor);
    const auto part = [&](const Ptr& divisorPart, double value) {
        if (!isFloating(x) && isExactZero(divisorPart)) return makeInteger(0);
        return makeFloating(p, value);
    };
    const Ptr real = part(y.re, quotient.real);
    return setComplex(p, real, part(y.im, quotient.imaginary));
}

ComplexValue realOverComplexOnScaledParts(double x, const ComplexValue& z)
{
    const ScaledComplex reciprocal = scaledReciprocalOfPower(ScaledComplex::of(z), 1);
    const ScaledReal factor = ScaledReal::of(x);
    return {factor.times(reciprocal.real).toDouble(), factor.times(reciprocal.imaginary).toDouble()};
}

bool hasFiniteFloatingPart(const ElementPtr& z)
{
    if (!isComplex(z) || !hasFloatingPart(z)) return false;
    const ComplexValue value = complexValueOf(z);
    return std::isfinite(value.real) && std::isfinite(value.imaginary);
}

ElementPtr floatingReciprocalOfPower(GeneralProcessor& p, const ElementPtr& z, uint64_t k)
{
    const ComplexValue reciprocal = reciprocalOfPower(complexValueOf(z), k);
    const Parts parts = partsOf(z);
    const bool imaginaryAxis = isIntegerZero(parts.re);
    if (isIntegerZero(parts.im) || (imaginaryAxis && (k & 1) == 0)) return makeFloating(p, reciprocal.real);
    if (imaginaryAxis) return setComplex(p, makeInteger(0), makeFloating(p, reciprocal.imaginary));
    return floatingComplexOf(p, reciprocal);
}

}  // namespace support

Ptr GeneralProcessor::re(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(re), x);
    if (!isComplex(x)) support::rejectType(PROCESSOR_CONTEXT(re));
    return partsOf(x).re;
}

Ptr GeneralProcessor::im(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(im), x);
    if (!isComplex(x)) support::rejectType(PROCESSOR_CONTEXT(im));
    return partsOf(x).im;
}

Ptr GeneralProcessor::conj(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(conj), x);
    if (support::isReal(x)) return x;
    if (!isComplex(x)) support::rejectType(PROCESSOR_CONTEXT(conj));
    const Parts z = partsOf(x);
    return support::setComplex(*this, z.re, neg(z.im));
}

Ptr GeneralProcessor::addComplex(const Ptr& a, const Ptr& b)
{
    return sumOrDifference(*this, PROCESSOR_CONTEXT(addComplex), a, b, Sign::Plus);
}

Ptr GeneralProcessor::subComplex(const Ptr& a, const Ptr& b)
{
    return sumOrDifference(*this, PROCESSOR_CONTEXT(subComplex), a, b, Sign::Minus);
}

Ptr GeneralProcessor::mulComplex(const Ptr& a, const Ptr& b)
{
    switch (pairingOf(PROCESSOR_CONTEXT(mulComplex), a, b)) {
        case Pairing::Both: {
            const Parts x = partsOf(a);
            const Parts y = partsOf(b);
            if (takesScaledRoad(x, y))
                return support::floatingComplexOf(*this, scaledOf(a).times(scaledOf(b)).toValue());
            const Ptr imIm = mulScalar(x.im, y.im);
            const Ptr real = subScalar(mulScalar(x.re, y.re), imIm);
            const Ptr imRe = mulScalar(x.im, y.re);
            const Ptr imaginary = addScalar(mulScalar(x.re, y.im), imRe);
            return support::setComplex(*this, real, imaginary);
        }
        case Pairing::LeftOnly: {
            const Parts x = partsOf(a);
            const Ptr real = mulScalar(x.re, b);
            return support::setComplex(*this, real, mulScalar(x.im, b));
        }
        default: {
            const Parts y = partsOf(b);
            const Ptr real = mulScalar(a, y.re);
            return support::setComplex(*this, real, mulScalar(a, y.im));
        }
    }
}

Ptr GeneralProcessor::divComplex(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(divComplex);
    support::requireReadable(context, a, b);
    if (isZero(b)) throw InvalidValue("DIV_ZERO", context);
    if (isZero(a)) return a;
    switch (pairingOf(context, a, b)) {
        case Pairing::Both: {
            const Parts x = partsOf(a);
            const Parts y = partsOf(b);
            if (takesScaledRoad(x, y))
                return support::floatingComplexOf(*this, scaledOf(a).dividedBy(scaledOf(b)).toValue());
            const Ptr s = squaredModulus(*this, y);
            const Ptr imIm = mulScalar(x.im, y.im);
            const Ptr real = divScalar(addScalar(mulScalar(x.re, y.re), imIm), s);
            const Ptr reIm = mulScalar(x.re, y.im);
            const Ptr imaginary = divScalar(subScalar(mulScalar(x.im, y.re), reIm), s);
            return support::setComplex(*this, real, imaginary);
        }
        case Pairing::LeftOnly: {
            const Parts x = partsOf(a);
            const Ptr real = divScalar(x.re, b);
            return support::setComplex(*this, real, divScalar(x.im, b));
        }
        default: {
            if (auto quotient = support::realOverComplexBeyondRange(*this, a, b)) return *quotient;
            const Parts y = partsOf(b);
            const Ptr s = squaredModulus(*this, y);
            const Ptr real = divScalar(mulScalar(a, y.re), s);
            return support::setComplex(*this, real, neg(divScalar(mulScalar(a, y.im), s)));
        }
    }
}

}  // namespace engine
