#include "engine/processor/matrix_kernels.h"

#include <cmath>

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

bool PlainArithmetic::canStandIn(const GeneralProcessor& processor)
{
    const int32_t trapMask = processor.getTrapMask();
    return (trapMask & ~FLT_OF) == 0 && (processor.getFlags() & trapMask) == 0;
}

PlainNumber PlainArithmetic::entry(const ElementPtr& x)
{
    if (!support::isReal(x)) throw NeedsElements{};
    // A Rational element is in lowest terms; one with the denominator 1 or a
    // negative one would come out of a step in another form.
    const PlainNumber number = PlainNumber::of(x);
    if (!isRationalInLowestTerms(number) || !isFiniteNumber(number)) throw NeedsElements{};
    return number;
}

PlainNumber PlainArithmetic::neg(const PlainNumber& x)
{
    if (x.getLevel() != PlainNumber::Level::Integer || isInt64Min(x.getInteger())) throw NeedsElements{};
    return PlainNumber::ofInteger(-x.getInteger());
}

PlainNumber PlainArithmetic::div(const PlainNumber& a, const PlainNumber& b)
{
    if (b.isZero()) throw NeedsElements{};
    if (a.isZero()) return a;
    return accept(towerQuotient(a, b));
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
    if (!isFiniteNumber(step.value) || !isRationalInLowestTerms(step.value)) leavePlainNumbers(step.value);
    return step.value;
}

void PlainArithmetic::leavePlainNumbers(const PlainNumber& x)
{
    if (x.getLevel() == PlainNumber::Level::Floating && std::isinf(x.getFloating()) &&
        (processor.getTrapMask() & FLT_OF) != 0) {
        // The element path raises the flags up to this step, then FLT_OF for
        // the infinity, which the trap turns into its exception.
        raiseFlags();
        support::makeFloating(processor, x.getFloating());
    }
    throw NeedsElements{};
}

}  // namespace engine::kernels
