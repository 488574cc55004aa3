/*
 * Works out sums, differences, products, quotients and powers where an operand is an EInfinity
 * element, first as an Outcome and then, through build, as an element. Each basic form is an
 * InfinityOperation: a 3x3 table for two infinities, plus one function for an infinity on the left
 * of a real and one for an infinity on the right. basicForm chooses among these by the operand
 * types. Powers use their own tables, and a finite base is first sorted into a BaseRange. Any
 * other pairing goes to rejectType under the form's context.
 */
#include <array>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

// What an infinity form decides, before it becomes an element.
enum class Outcome { PlusInfinity, MinusInfinity, UnsignedInfinity, NotANumber, Zero };

// NotANumber becomes the Error "NAN" and Zero the Integer 0; the infinities pass +1, -1 or 0 to
// makeInfinity.
Ptr build(GeneralProcessor& p, Outcome outcome)
{
    switch (outcome) {
        case Outcome::PlusInfinity: return support::makeInfinity(p, 1);
        case Outcome::MinusInfinity: return support::makeInfinity(p, -1);
        case Outcome::UnsignedInfinity: return support::makeInfinity(p, 0);
        case Outcome::NotANumber: return support::makeError(p, "NAN");
        default: return support::makeInteger(0);
    }
}

// The sign of an infinity as +1, -1 or 0, whatever value the element holds.
int signOf(const Ptr& infinity)
{
    const int32_t sign = as<EInfinity>(infinity).getSign();
    // Clamps any stored sign: 5 gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
    return (sign > 0) - (sign < 0);
}

Outcome infinityOf(int sign)
{
    if (sign > 0) return Outcome::PlusInfinity;
    if (sign < 0) return Outcome::MinusInfinity;
    return Outcome::UnsignedInfinity;
}

// Rows and columns in the order +inf, -inf, unsigned inf.
using InfinityTable = std::array<std::array<Outcome, 3>, 3>;

// Matches the row and column order of InfinityTable: + is 0, - is 1, unsigned is 2.
std::size_t indexOf(int sign) { return sign > 0 ? 0 : (sign < 0 ? 1 : 2); }

// context names the form for requireOperands and rejectType; withInfinity is indexed [left][right]
// through indexOf.
struct InfinityOperation {
    const char* context;
    InfinityTable withInfinity;
    Outcome (*infinityThenReal)(GeneralProcessor& p, int sign, const Ptr& real);
    Outcome (*realThenInfinity)(GeneralProcessor& p, const Ptr& real, int sign);
};

using enum Outcome;

constexpr InfinityOperation addition{
    PROCESSOR_CONTEXT(addInfinity),
    {{{PlusInfinity, NotANumber, UnsignedInfinity},
      {NotANumber, MinusInfinity, UnsignedInfinity},
      {UnsignedInfinity, UnsignedInfinity, UnsignedInfinity}}},
    [](GeneralProcessor&, int sign, const Ptr&) { return infinityOf(sign); },
    [](GeneralProcessor&, const Ptr&, int sign) { return infinityOf(sign); },
};

// realThenInfinity flips the sign, so 3 - (+inf) is -inf; the unsigned infinity stays unsigned
// because -0 is 0.
constexpr InfinityOperation subtraction{
    PROCESSOR_CONTEXT(subInfinity),
    {{{NotANumber, PlusInfinity, UnsignedInfinity},
      {MinusInfinity, NotANumber, UnsignedInfinity},
      {UnsignedInfinity, UnsignedInfinity, UnsignedInfinity}}},
    [](GeneralProcessor&, int sign, const Ptr&) { return infinityOf(sign); },
    [](GeneralProcessor&, const Ptr&, int sign) { return infinityOf(-sign); },
};

constexpr InfinityOperation multiplication{
    PROCESSOR_CONTEXT(mulInfinity),
    {{{PlusInfinity, MinusInfinity, UnsignedInfinity},
      {MinusInfinity, PlusInfinity, UnsignedInfinity},
      {UnsignedInfinity, UnsignedInfinity, UnsignedInfinity}}},
    [](GeneralProcessor& p, int sign, const Ptr& real) {
        // An unsigned infinity times zero is NAN, and times any other real it stays unsigned; a
        // signed infinity times a real that is neither positive nor negative falls through to NAN.
        if (sign == 0) return p.isZero(real) ? NotANumber : UnsignedInfinity;
        if (p.isPositive(real)) return infinityOf(sign);
        if (p.isNegative(real)) return infinityOf(-sign);
        return NotANumber;
    },
    // Unlike the other order, a zero times an infinity is the unsigned infinity.
    [](GeneralProcessor& p, const Ptr& real, int sign) {
        if (p.isPositive(real)) return infinityOf(sign);
        if (p.isNegative(real)) return infinityOf(-sign);
        return UnsignedInfinity;
    },
};

// Infinity over infinity is NAN in every cell, and any real over an infinity is the Integer 0.
constexpr InfinityOperation division{
    PROCESSOR_CONTEXT(divInfinity),
    {{{NotANumber, NotANumber, NotANumber},
      {NotANumber, NotANumber, NotANumber},
      {NotANumber, NotANumber, NotANumber}}},
    [](GeneralProcessor& p, int sign, const Ptr& real) {
        // A signed infinity over a negative real flips its sign (+inf / -2 is -inf); over a real
        // that is neither positive nor negative it gives the unsigned infinity.
        if (sign == 0) return UnsignedInfinity;
        if (p.isPositive(real)) return infinityOf(sign);
        if (p.isNegative(real)) return infinityOf(-sign);
        return UnsignedInfinity;
    },
    [](GeneralProcessor&, const Ptr&, int) { return Zero; },
};

Ptr basicForm(GeneralProcessor& p, const InfinityOperation& op, const Ptr& a, const Ptr& b)
{
    support::requireOperands(op.context, a, b);
    const bool leftInfinite = a->isType(ElementType::EInfinity);
    const bool rightInfinite = b->isType(ElementType::EInfinity);
    // Worked example: -inf + +inf reads withInfinity[1][0], which is NotANumber.
    if (leftInfinite && rightInfinite) return build(p, op.withInfinity[indexOf(signOf(a))][indexOf(signOf(b))]);
    if (leftInfinite && support::isReal(b)) return build(p, op.infinityThenReal(p, signOf(a), b));
    if (support::isReal(a) && rightInfinite) return build(p, op.realThenInfinity(p, a, signOf(b)));
    support::rejectType(op.context);
}

// Base +inf, -inf or unsigned inf raised to the power of an infinity.
constexpr InfinityTable infinityToInfinity{{{PlusInfinity, NotANumber, UnsignedInfinity},
                                            {NotANumber, NotANumber, NotANumber},
                                            {UnsignedInfinity, UnsignedInfinity, UnsignedInfinity}}};

// The unsigned base gives NAN for every real exponent. For example, +inf^-2 is 0, +inf^3 is +inf,
// -inf^-2 is 0 and -inf^3 is NAN.
Outcome infinityToReal(GeneralProcessor& p, int sign, const Ptr& exponent)
{
    if (p.isZero(exponent)) return NotANumber;
    if (sign > 0) return p.isNegative(exponent) ? Zero : PlusInfinity;
    if (sign < 0) return p.isNegative(exponent) ? Zero : NotANumber;
    return NotANumber;
}

// A finite base raised to +inf, -inf or unsigned inf, by where the base lies:
// beyond 1 (growing), below -1 (oscillating) or strictly between -1 and 1.
enum class BaseRange { AboveOne, BelowMinusOne, InsideUnit, Undecided };

// Rows follow the BaseRange order and columns the exponent sign. For example, 3^-inf is 0,
// 0.5^+inf is 0, 0.5^-inf is NAN, and an Undecided base is always NAN.
Outcome realToInfinity(BaseRange range, int sign)
{
    static constexpr std::array<std::array<Outcome, 3>, 4> table{{
        {PlusInfinity, Zero, UnsignedInfinity},
        {NotANumber, Zero, NotANumber},
        {Zero, NotANumber, NotANumber},
        {NotANumber, NotANumber, NotANumber},
    }};
    return table[static_cast<std::size_t>(range)][indexOf(sign)];
}

BaseRange rangeOfInteger(int64_t n)
{
    // An Integer is never InsideUnit, so 0, 1 and -1 raised to an infinity are all NAN.
    if (n >= 2) return BaseRange::AboveOne;
    if (n <= -2) return BaseRange::BelowMinusOne;
    return BaseRange::Undecided;  // -1, 0 and 1
}

BaseRange rangeOfDouble(double c)
{
    // NaN fails every comparison and so ends up Undecided.
    if (c > -1.0 && c < 1.0) return BaseRange::InsideUnit;
    if (c > 1.0) return BaseRange::AboveOne;
    if (c < -1.0) return BaseRange::BelowMinusOne;
    return BaseRange::Undecided;  // 1, -1 and NaN
}

}  // namespace

Ptr GeneralProcessor::addInfinity(const Ptr& a, const Ptr& b) { return basicForm(*this, addition, a, b); }

Ptr GeneralProcessor::subInfinity(const Ptr& a, const Ptr& b) { return basicForm(*this, subtraction, a, b); }

Ptr GeneralProcessor::mulInfinity(const Ptr& a, const Ptr& b) { return basicForm(*this, multiplication, a, b); }

Ptr GeneralProcessor::divInfinity(const Ptr& a, const Ptr& b) { return basicForm(*this, division, a, b); }

Ptr GeneralProcessor::powInfinity(const Ptr& base, const Ptr& exponent)
{
    constexpr const char* context = PROCESSOR_CONTEXT(powInfinity);
    support::requireOperands(context, base, exponent);
    const bool exponentInfinite = exponent->isType(ElementType::EInfinity);
    if (base->isType(ElementType::EInfinity)) {
        const int sign = signOf(base);
        // +inf^+inf reads [0][0] and gives +inf, while +inf^-inf reads [0][1] and gives NAN.
        if (exponentInfinite) return build(*this, infinityToInfinity[indexOf(sign)][indexOf(signOf(exponent))]);
        if (exponent->isType(ElementType::Complex)) return build(*this, UnsignedInfinity);
        if (support::isReal(exponent)) return build(*this, infinityToReal(*this, sign, exponent));
        support::rejectType(context);
    }
    if (!support::isReal(base) || !exponentInfinite) support::rejectType(context);
    // An Integer base is compared exactly; any other real is compared as a double, so 3/2 becomes
    // 1.5 and is AboveOne.
    const BaseRange range = base->isType(ElementType::Integer) ? rangeOfInteger(as<Integer>(base).getValue())
                                                               : rangeOfDouble(support::realToDouble(base));
    return build(*this, realToInfinity(range, signOf(exponent)));
}

}  // namespace engine
