#include "engine/processor/matrices/matrix_kernels.h"

#include <cmath>
#include <limits>

#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

namespace {

bool isRationalInLowestTerms(const PlainNumber& x)
{
    return x.getLevel() != PlainNumber::Level::Rational || x.exactValue().getDenominator() >= 2;
}

bool isFiniteNumber(const PlainNumber& x)
{
    return x.getLevel() != PlainNumber::Level::Floating || std::isfinite(x.getFloating());
}

}  // namespace

double ElementArithmetic::magnitude(const ElementPtr& x)
{
    // A number that is not finite outranks every finite one; an element of
    // another kind ranks below them.
    return MatrixScaling::magnitudeOf(x).value_or(
        support::isNumberOrInfinity(x) ? std::numeric_limits<double>::infinity() : 0.0);
}

ElementPtr ElementArithmetic::timesPowerOfTwo(const ElementPtr& x, int64_t exponent)
{
    if (exponent == 0 || !support::isNumber(x) || processor.isZero(x)) return x;
    const auto part = [&](const ElementPtr& v) {
        if (!support::isReal(v) || support::isIntegerZero(v)) return v;
        return floating(support::scaledBy(support::realToDouble(v), exponent));
    };
    if (support::isReal(x)) return part(x);
    const auto& z = as<Complex>(x);
    return support::setComplex(processor, part(z.getReal()), part(z.getImaginary()));
}

PlainNumber PlainArithmetic::timesPowerOfTwo(const PlainNumber& x, int64_t exponent)
{
    if (exponent == 0 || x.isZero()) return x;
    return PlainNumber::ofFloating(support::scaledBy(x.toDouble(), exponent));
}

bool PlainArithmetic::canStandIn(const GeneralProcessor& processor)
{
    const int32_t trapMask = processor.getTrapMask();
    return (trapMask & ~FLT_OF) == 0 && (processor.getFlags() & trapMask) == 0;
}

PlainNumber PlainArithmetic::entry(const ElementPtr& x)
{
    switch (x->type()) {
        case ElementType::Integer: return PlainNumber::ofInteger(as<Integer>(x).getValue());
        case ElementType::Rational: {
            // A Rational element is in lowest terms; one with the denominator 1
            // or a negative one would come out of a step in another form.
            const RationalValue value = as<Rational>(x).getValue();
            if (value.getDenominator() < 2) return giveUp();
            return PlainNumber::ofRational(value);
        }
        case ElementType::Floating: {
            const double value = as<Floating>(x).getValue();
            if (!std::isfinite(value)) return giveUp();
            return PlainNumber::ofFloating(value);
        }
        default: return giveUp();
    }
}

PlainNumber PlainArithmetic::neg(const PlainNumber& x)
{
    if (x.getLevel() != PlainNumber::Level::Integer || isInt64Min(x.getInteger())) return giveUp();
    return PlainNumber::ofInteger(-x.getInteger());
}

void PlainArithmetic::raiseFlags()
{
    const int32_t flags = heldFlags;
    heldFlags = 0;
    if (flags != 0) processor.setFlag(flags);
}

PlainNumber PlainArithmetic::accept(const TowerResult& step)
{
    heldFlags |= step.overflowFlag;
    if (!isFiniteNumber(step.value) || !isRationalInLowestTerms(step.value)) return leavePlainNumbers(step.value);
    return step.value;
}

PlainNumber PlainArithmetic::leavePlainNumbers(const PlainNumber& x)
{
    // After giving up the steps run on values that mean nothing, until the
    // kernel's next check: they neither raise nor trap.
    if (!gaveUp && x.getLevel() == PlainNumber::Level::Floating && std::isinf(x.getFloating()) &&
        (processor.getTrapMask() & FLT_OF) != 0) {
        // The element path raises the flags up to this step, then FLT_OF for
        // the infinity, which the trap turns into its exception.
        raiseFlags();
        support::makeFloating(processor, x.getFloating());
    }
    return giveUp();
}

PlainComplexArithmetic::Value PlainComplexArithmetic::entry(const ElementPtr& x)
{
    if (x->type() != ElementType::Complex) return Value::ofReal(steps.parts.entry(x));
    if (x->isInvalid()) return Value::ofReal(steps.parts.giveUp());
    const auto& z = as<Complex>(x);
    const PlainNumber real = steps.parts.entry(z.getReal());
    const PlainNumber imaginary = steps.parts.entry(z.getImaginary());
    // setComplex makes no Complex of an imaginary Integer 0; one made
    // otherwise would come out of a step as a real.
    if (imaginary.isIntegerZero()) return Value::ofReal(steps.parts.giveUp());
    return {real, imaginary, true};
}

PlainComplexArithmetic::Value PlainComplexArithmetic::sumOnParts(const Value& a, const Value& b)
{
    return steps.sum(a, b);
}

PlainComplexArithmetic::Value PlainComplexArithmetic::differenceOnParts(const Value& a, const Value& b)
{
    return steps.difference(a, b);
}

PlainComplexArithmetic::Value PlainComplexArithmetic::productOnParts(const Value& a, const Value& b)
{
    return steps.product(a, b);
}

PlainComplexArithmetic::Value PlainComplexArithmetic::quotientOnParts(const Value& a, const Value& b)
{
    return steps.quotient(a, b);
}

PlainComplexArithmetic::Value PlainComplexArithmetic::timesPowerOfTwo(const Value& x, int64_t exponent)
{
    if (exponent == 0 || isZero(x)) return x;
    const auto part = [&](const PlainNumber& v) {
        if (v.isIntegerZero()) return v;
        return steps.parts.acceptFloating(support::scaledBy(v.toDouble(), exponent));
    };
    const PlainNumber real = part(x.real);
    if (!x.isComplex) return Value::ofReal(real);
    return Value::of(real, part(x.imaginary));
}

}  // namespace engine::kernels
