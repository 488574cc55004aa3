#pragma once

// Complex numbers whose parts are plain numbers, and the steps of the
// processor's complex forms on them, written once for every loop that keeps
// its numbers plain (the matrix kernels, the folds): the textbook sum,
// product and quotient of the parts, the product and quotient on scaled parts
// where a Floating part lies beyond the moderate range, the reciprocal kernel
// for a real over a Complex with a Floating part, and conj(z)/|z|^2 for one
// with exact parts.

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::support {

// A plain complex number as an element holds it: two parts of the tower, or
// a real alone where the imaginary part is the Integer 0.
struct PlainComplex {
    PlainNumber real = PlainNumber::ofInteger(0);
    PlainNumber imaginary = PlainNumber::ofInteger(0);
    bool isComplex = false;

    static PlainComplex ofReal(const PlainNumber& x) { return {x, PlainNumber::ofInteger(0), false}; }
    // As the processor's setComplex: an imaginary Integer 0 leaves the real.
    static PlainComplex of(const PlainNumber& re, const PlainNumber& im)
    {
        return im.isIntegerZero() ? ofReal(re) : PlainComplex{re, im, true};
    }
    // Two Floating parts, which stay a Complex whatever their values.
    static PlainComplex ofFloatingParts(double re, double im)
    {
        return {PlainNumber::ofFloating(re), PlainNumber::ofFloating(im), true};
    }

    ComplexValue toValue() const { return {real.toDouble(), isComplex ? imaginary.toDouble() : 0.0}; }
    // The value of a pair of Floating parts (hasFloatingParts), read without the tower's conversions.
    ComplexValue floatingValue() const { return {real.getFloating(), imaginary.getFloating()}; }
    bool hasFloatingParts() const { return isComplex && real.isFloating() && imaginary.isFloating(); }
    bool hasFloatingPart() const { return real.isFloating() || (isComplex && imaginary.isFloating()); }
    bool isZero() const { return real.isZero() && (!isComplex || imaginary.isZero()); }
};

// Whether the product or quotient of two Complex takes the scaled road: a
// Floating part so large or small that a product in the textbook formula
// would leave the double range, and no Floating part that is not finite,
// which scaling cannot mend. Exact parts are always moderate.
class ScaledRoadTest {
public:
    void addFloatingPart(double v)
    {
        if (isModeratePart(v)) return;
        if (std::isfinite(v)) {
            beyond = true;
        } else {
            finite = false;
        }
    }
    bool taken() const { return beyond && finite; }

private:
    bool beyond = false;
    bool finite = true;
};

inline bool takesScaledRoad(const PlainComplex& a, const PlainComplex& b)
{
    ScaledRoadTest test;
    for (const PlainNumber* part : {&a.real, &a.imaginary, &b.real, &b.imaginary})
        if (part->isFloating()) test.addFloatingPart(part->getFloating());
    return test.taken();
}

// a b by the textbook formula on doubles, the imaginary parts' product formed
// first: the product of two Complex of Floating parts where every part is
// moderate.
inline ComplexValue textbookProduct(const ComplexValue& a, const ComplexValue& b)
{
    const double imIm = a.imaginary * b.imaginary;
    const double real = a.real * b.real - imIm;
    const double imRe = a.imaginary * b.real;
    return {real, a.real * b.imaginary + imRe};
}

// The steps of the complex forms on plain pairs. Every step on a part is a
// step of Parts, in the order the complex forms take them, so the values,
// the flags and any giving up are those of Parts. Parts gives add, sub, mul
// and div on plain numbers; acceptFloating, the part of a double that the
// scaled road or the reciprocal kernel gave; and negatedBeyondRange, the
// negation of an Integer -2^63 or a Rational whose numerator is -2^63, which
// has no 64-bit form.
template <typename Parts>
class PlainComplexSteps {
public:
    template <typename... Arguments>
    explicit PlainComplexSteps(Arguments&&... arguments) : parts(std::forward<Arguments>(arguments)...)
    {
    }

    // A real meets the real part alone.
    PlainComplex sum(const PlainComplex& a, const PlainComplex& b)
    {
        const PlainNumber re = parts.add(a.real, b.real);
        if (a.isComplex && b.isComplex) return PlainComplex::of(re, parts.add(a.imaginary, b.imaginary));
        return withImaginaryOf(re, a.isComplex ? a : b);
    }
    PlainComplex difference(const PlainComplex& a, const PlainComplex& b)
    {
        const PlainNumber re = parts.sub(a.real, b.real);
        if (a.isComplex && b.isComplex) return PlainComplex::of(re, parts.sub(a.imaginary, b.imaginary));
        if (b.isComplex) return PlainComplex::of(re, negated(b.imaginary));
        return withImaginaryOf(re, a);
    }
    PlainComplex product(const PlainComplex& a, const PlainComplex& b);
    // The divisor is not zero.
    PlainComplex quotient(const PlainComplex& a, const PlainComplex& b);
    // 1/z as inv gives it, for a Complex z other than zero.
    PlainComplex reciprocal(const PlainComplex& z) { return realOverComplex(PlainNumber::ofInteger(1), z); }
    // -x as neg gives it.
    PlainNumber negated(const PlainNumber& x);

    Parts parts;

private:
    static PlainComplex withImaginaryOf(const PlainNumber& real, const PlainComplex& other)
    {
        return other.isComplex ? PlainComplex::of(real, other.imaginary) : PlainComplex::ofReal(real);
    }
    PlainComplex floatingParts(const ComplexValue& z)
    {
        const PlainNumber real = parts.acceptFloating(z.real);
        return {real, parts.acceptFloating(z.imaginary), true};
    }
    PlainComplex realOverComplex(const PlainNumber& x, const PlainComplex& z);
    // The imaginary part's square first, as the complex quotient forms it.
    PlainNumber squaredModulus(const PlainComplex& z)
    {
        const PlainNumber imaginarySquare = parts.mul(z.imaginary, z.imaginary);
        return parts.add(parts.mul(z.real, z.real), imaginarySquare);
    }
};

template <typename Parts>
PlainComplex PlainComplexSteps<Parts>::product(const PlainComplex& a, const PlainComplex& b)
{
    if (a.isComplex && b.isComplex) {
        if (takesScaledRoad(a, b))
            return floatingParts(ScaledComplex::of(a.toValue()).times(ScaledComplex::of(b.toValue())).toValue());
        const PlainNumber imIm = parts.mul(a.imaginary, b.imaginary);
        const PlainNumber real = parts.sub(parts.mul(a.real, b.real), imIm);
        const PlainNumber imRe = parts.mul(a.imaginary, b.real);
        return PlainComplex::of(real, parts.add(parts.mul(a.real, b.imaginary), imRe));
    }
    const PlainNumber real = parts.mul(a.real, b.real);
    if (a.isComplex) return PlainComplex::of(real, parts.mul(a.imaginary, b.real));
    if (b.isComplex) return PlainComplex::of(real, parts.mul(a.real, b.imaginary));
    return PlainComplex::ofReal(real);
}

template <typename Parts>
PlainComplex PlainComplexSteps<Parts>::quotient(const PlainComplex& a, const PlainComplex& b)
{
    if (a.isComplex && b.isComplex) {
        if (takesScaledRoad(a, b))
            return floatingParts(ScaledComplex::of(a.toValue()).dividedBy(ScaledComplex::of(b.toValue())).toValue());
        const PlainNumber s = squaredModulus(b);
        const PlainNumber imIm = parts.mul(a.imaginary, b.imaginary);
        const PlainNumber real = parts.div(parts.add(parts.mul(a.real, b.real), imIm), s);
        const PlainNumber reIm = parts.mul(a.real, b.imaginary);
        return PlainComplex::of(real, parts.div(parts.sub(parts.mul(a.imaginary, b.real), reIm), s));
    }
    if (a.isComplex) {
        const PlainNumber real = parts.div(a.real, b.real);
        return PlainComplex::of(real, parts.div(a.imaginary, b.real));
    }
    if (!b.isComplex) return PlainComplex::ofReal(parts.div(a.real, b.real));
    return realOverComplex(a.real, b);
}

template <typename Parts>
PlainComplex PlainComplexSteps<Parts>::realOverComplex(const PlainNumber& x, const PlainComplex& z)
{
    // The parts are finite: a Floating on either side takes the reciprocal
    // kernel on scaled parts, where an exact zero part of z leaves an exact
    // zero part of the quotient unless x is Floating.
    if (x.isFloating() || z.hasFloatingPart()) {
        const ComplexValue quotient = realOverComplexOnScaledParts(x.toDouble(), z.toValue());
        const auto part = [&](const PlainNumber& divisorPart, double value) {
            if (!x.isFloating() && !divisorPart.isFloating() && divisorPart.isZero()) return PlainNumber::ofInteger(0);
            return parts.acceptFloating(value);
        };
        const PlainNumber real = part(z.real, quotient.real);
        return PlainComplex::of(real, part(z.imaginary, quotient.imaginary));
    }
    const PlainNumber s = squaredModulus(z);
    const PlainNumber real = parts.div(parts.mul(x, z.real), s);
    return PlainComplex::of(real, negated(parts.div(parts.mul(x, z.imaginary), s)));
}

template <typename Parts>
PlainNumber PlainComplexSteps<Parts>::negated(const PlainNumber& x)
{
    switch (x.getLevel()) {
        case PlainNumber::Level::Floating: return PlainNumber::ofFloating(-x.getFloating());
        case PlainNumber::Level::Integer:
            if (isInt64Min(x.getInteger())) return parts.negatedBeyondRange(x);
            return PlainNumber::ofInteger(-x.getInteger());
        default: {
            const RationalValue value = x.exactValue();
            if (isInt64Min(value.getNumerator())) return parts.negatedBeyondRange(x);
            return PlainNumber::ofRational(RationalValue(-value.getNumerator(), value.getDenominator()));
        }
    }
}

// The tower's steps, their values kept whatever they are (an infinity, a
// number that is not one) and their flags held back: the parts of a fold,
// which reads the flags of each value as it makes it.
struct HeldFlagsTower {
    int32_t flags = 0;

    PlainNumber add(const PlainNumber& a, const PlainNumber& b) { return held(towerSum(a, b)); }
    PlainNumber sub(const PlainNumber& a, const PlainNumber& b) { return held(towerDifference(a, b)); }
    PlainNumber mul(const PlainNumber& a, const PlainNumber& b) { return held(towerProduct(a, b)); }
    // As divScalar: a zero dividend is the result itself.
    PlainNumber div(const PlainNumber& a, const PlainNumber& b)
    {
        if (a.isZero()) return a;
        return held(towerQuotient(a, b));
    }
    static PlainNumber acceptFloating(double x) { return PlainNumber::ofFloating(x); }
    // 0 - x, which overflows to the double negation.
    PlainNumber negatedBeyondRange(const PlainNumber& x) { return sub(PlainNumber::ofInteger(0), x); }

private:
    PlainNumber held(const TowerResult& step)
    {
        flags |= step.overflowFlag;
        return step.value;
    }
};

// The flags the element of a plain number or pair raises: an infinity FLT_OF,
// a value that is not a number ERR_CALC.
int32_t flagsOfElement(const PlainNumber& x);
int32_t flagsOfElement(const PlainComplex& x);

}  // namespace engine::support

namespace engine {

// The element of a plain complex pair: its parts' elements, put together by
// setComplex.
ElementPtr elementOf(GeneralProcessor& p, const support::PlainComplex& z);

}  // namespace engine
