#include <array>
#include <cmath>
#include <cstdint>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;
using RadianFunction = Ptr (GeneralProcessor::*)(const Ptr&);

// The exact values of the circular functions at the special angles.
enum class ExactValue {
    Zero,
    One,
    Half,
    HalfRootTwo,
    HalfRootThree,
    ThirdRootThree,
    RootThree,
    TwoMinusRootThree,
    TwoPlusRootThree,
    SineOf15,    // (sqrt 6 - sqrt 2) / 4
    CosineOf15,  // (sqrt 6 + sqrt 2) / 4
    Pole,
};

enum Circular { Sine, Cosine, Tangent };

// What tells degrees and grads apart: the full turn, the step between the
// special angles of the first quadrant, their exact values per function, and
// the conversions to and from radians.
struct AngleScale {
    int64_t fullTurn;
    int64_t specialStep;
    const ExactValue* exactValues;  // one row per Circular, entries 0, step, ... quarter turn
    int64_t rowLength;
    RadianFunction toRadian;
    RadianFunction fromRadian;
};

using E = ExactValue;

// Rows sine, cosine, tangent; columns 0, 15, 30, 45, 60, 75 and 90 degrees.
constexpr ExactValue degreeExactValues[] = {
    E::Zero, E::SineOf15,          E::Half,           E::HalfRootTwo, E::HalfRootThree, E::CosineOf15,       E::One,
    E::One,  E::CosineOf15,        E::HalfRootThree,  E::HalfRootTwo, E::Half,          E::SineOf15,         E::Zero,
    E::Zero, E::TwoMinusRootThree, E::ThirdRootThree, E::One,         E::RootThree,     E::TwoPlusRootThree, E::Pole,
};

// Columns 0, 50 and 100 grads.
constexpr ExactValue gradExactValues[] = {
    E::Zero, E::HalfRootTwo, E::One,   // sine
    E::One,  E::HalfRootTwo, E::Zero,  // cosine
    E::Zero, E::One,         E::Pole,  // tangent
};

constexpr AngleScale degrees{
    360, 15, degreeExactValues, 7, &GeneralProcessor::degreeToRadian, &GeneralProcessor::radianToDegree};
constexpr AngleScale grads{
    400, 50, gradExactValues, 3, &GeneralProcessor::gradeToRadian, &GeneralProcessor::radianToGrade};

// The radian function of each circular function, the quadrants in which
// folding the angle into the first quadrant negates its value, whether it is odd
// (a negative angle negates it), and the radian function of its cofunction: the
// function of the complementary angle that gives the same value (for the
// tangent that is the cotangent, the inverse of the tangent itself).
struct CircularFunction {
    Circular row;
    RadianFunction radian;
    std::array<bool, 4> negatedInQuadrant;
    bool odd;
    RadianFunction cofunction;
};

constexpr CircularFunction sine{
    Sine, &GeneralProcessor::sinRadian, {false, false, true, true}, true, &GeneralProcessor::cosRadian};
constexpr CircularFunction cosine{
    Cosine, &GeneralProcessor::cosRadian, {false, true, true, false}, false, &GeneralProcessor::sinRadian};
constexpr CircularFunction tangent{
    Tangent, &GeneralProcessor::tanRadian, {false, true, false, true}, true, &GeneralProcessor::tanRadian};

Ptr integer(int64_t value) { return support::makeInteger(value); }

Ptr exactValue(GeneralProcessor& p, ExactValue value, const char* context)
{
    const auto root = [&p](int64_t k) { return p.sqrt(integer(k)); };
    switch (value) {
        case E::Zero: return integer(0);
        case E::One: return integer(1);
        case E::Half: return support::makeFraction(p, 1, 2);
        case E::HalfRootTwo: return p.div(root(2), integer(2));
        case E::HalfRootThree: return p.div(root(3), integer(2));
        case E::ThirdRootThree: return p.div(root(3), integer(3));
        case E::RootThree: return root(3);
        case E::TwoMinusRootThree: return p.sub(integer(2), root(3));
        case E::TwoPlusRootThree: return p.add(integer(2), root(3));
        case E::SineOf15: {
            const Ptr rootTwo = root(2);
            return p.div(p.sub(root(6), rootTwo), integer(4));
        }
        case E::CosineOf15: {
            const Ptr rootTwo = root(2);
            return p.div(p.add(root(6), rootTwo), integer(4));
        }
        case E::Pole: break;
    }
    throw BadArgument("BAD_VAL", context);
}

// A non-negative Rational angle held exactly as a whole number of units and a
// fraction numerator / denominator in [0, 1), so that reducing and folding it
// never rounds; only the folded angle becomes a double.
struct ExactAngle {
    int64_t whole;
    uint64_t numerator;
    uint64_t denominator;
};

// The boundaries of the quadrants and octants are whole numbers of units.
bool operator<(const ExactAngle& a, int64_t bound) { return a.whole < bound; }
bool operator<(int64_t bound, const ExactAngle& a) { return bound < a.whole || (bound == a.whole && a.numerator != 0); }

ExactAngle operator-(int64_t c, const ExactAngle& a)
{
    if (a.numerator == 0) return {c - a.whole, 0, a.denominator};
    return {c - a.whole - 1, a.denominator - a.numerator, a.denominator};
}

ExactAngle operator-(const ExactAngle& a, int64_t c) { return {a.whole - c, a.numerator, a.denominator}; }

double valueOf(double a) { return a; }
double valueOf(int64_t a) { return static_cast<double>(a); }
double valueOf(const ExactAngle& a)
{
    return static_cast<double>(a.whole) + static_cast<double>(a.numerator) / static_cast<double>(a.denominator);
}

template <typename Angle>
struct FoldedAngle {
    int64_t quadrant;
    Angle offset;  // in [0, quarter turn]
};

// An angle in [0, full turn) folded into the first quadrant. Every step is exact
// for doubles too: each difference is of two numbers within a factor of two of
// each other.
template <typename Angle>
FoldedAngle<Angle> foldIntoFirstQuadrant(const Angle& r, const AngleScale& scale)
{
    const int64_t half = scale.fullTurn / 2;
    const int64_t quarter = scale.fullTurn / 4;
    if (r < quarter) return {0, r};
    if (r < half) return {1, half - r};
    if (r < half + quarter) return {2, r - half};
    return {3, scale.fullTurn - r};
}

Ptr circularOfRadians(GeneralProcessor& p, RadianFunction radian, const AngleScale& scale, double angle)
{
    return (p.*radian)((p.*scale.toRadian)(support::makeFloating(p, angle)));
}

// The function of a folded angle that is not a special one. Past the octant the
// cofunction of the complementary angle is taken, so that the radian function
// always sees an angle of at most pi/4, where its value is as accurate as the
// angle: near the quarter turn the angle itself would lose the digits that tell
// it from the pole.
template <typename Angle>
Ptr inexactCircular(GeneralProcessor& p, const CircularFunction& function, const AngleScale& scale, const Angle& offset)
{
    const int64_t quarter = scale.fullTurn / 4;
    if (!(quarter / 2 < offset)) return circularOfRadians(p, function.radian, scale, valueOf(offset));
    const double complement = valueOf(quarter - offset);
    if (function.row != Tangent) return circularOfRadians(p, function.cofunction, scale, complement);
    // The quarter turn itself is the pole, refused by the tangent of radians.
    if (complement == 0.0) return circularOfRadians(p, function.radian, scale, static_cast<double>(quarter));
    return p.inv(circularOfRadians(p, function.cofunction, scale, complement));
}

Ptr withSign(GeneralProcessor& p, const Ptr& value, bool negate)
{
    return negate && !p.isZero(value) ? p.neg(value) : value;
}

// Every angle is reduced exactly modulo the full turn and folded into the first
// quadrant. An Integer angle has exact values at the special angles; every other
// angle is converted to radians only once it is folded, since the conversion
// rounds and the rounding error of a large angle is no smaller than the angle's
// distance from the nearest zero or pole.
Ptr circularInScale(GeneralProcessor& p, const char* context, const Ptr& x, const CircularFunction& function,
                    const AngleScale& scale, bool tooLargeIsInvalidValue)
{
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer: {
            int64_t r = as<Integer>(x).getValue() % scale.fullTurn;
            if (r < 0) r += scale.fullTurn;
            const auto folded = foldIntoFirstQuadrant(r, scale);
            const bool negate = function.negatedInQuadrant[folded.quadrant];
            if (folded.offset % scale.specialStep != 0)
                return withSign(p, inexactCircular(p, function, scale, folded.offset), negate);
            const int64_t column = folded.offset / scale.specialStep;
            const Ptr value = exactValue(p, scale.exactValues[function.row * scale.rowLength + column], context);
            return negate ? p.neg(value) : value;
        }
        case ElementType::Floating:
        case ElementType::Rational: {
            if (!p.isInEpsilonInverse((p.*scale.toRadian)(x))) {
                if (tooLargeIsInvalidValue) throw InvalidValue("TOO_LRGE", context);
                throw BadArgument("TOO_LRGE", context);
            }
            // The value decides, not the numerator: a Rational may keep its sign below.
            const bool negativeAngle = support::realToDouble(x) < 0.0;
            const auto inQuadrant = [&](const auto& folded) {
                const bool negate = function.negatedInQuadrant[folded.quadrant] != (negativeAngle && function.odd);
                return withSign(p, inexactCircular(p, function, scale, folded.offset), negate);
            };
            if (x->isType(ElementType::Floating)) {
                const double r = std::fmod(std::fabs(as<Floating>(x).getValue()), valueOf(scale.fullTurn));
                return inQuadrant(foldIntoFirstQuadrant(r, scale));
            }
            const RationalValue value = as<Rational>(x).getValue();
            const uint64_t numerator = magnitudeOf(value.getNumerator());
            const uint64_t denominator = magnitudeOf(value.getDenominator());
            const auto whole = static_cast<int64_t>(numerator / denominator % static_cast<uint64_t>(scale.fullTurn));
            return inQuadrant(foldIntoFirstQuadrant(ExactAngle{whole, numerator % denominator, denominator}, scale));
        }
        default: support::rejectType(context);
    }
}

// The inverse sine and cosine accept only the real domain [-1, 1] here.
Ptr inverseInScale(GeneralProcessor& p, const char* context, const Ptr& x, RadianFunction radian,
                   const AngleScale& scale)
{
    support::requireOperands(context, x);
    if (!support::isReal(x)) support::rejectType(context);
    if (!support::isWithinUnit(x)) throw BadArgument("BAD_RNG", context);
    return (p.*scale.fromRadian)((p.*radian)(x));
}

Ptr atanInScale(GeneralProcessor& p, const char* context, const Ptr& x, const AngleScale& scale)
{
    support::requireOperands(context, x);
    const int64_t quarter = scale.fullTurn / 4;
    switch (x->type()) {
        case ElementType::EInfinity: {
            const int32_t sign = as<EInfinity>(x).getSign();
            if (sign == 0) return support::makeError(p, "IND");
            return integer(sign > 0 ? quarter : -quarter);
        }
        case ElementType::Integer:
            if (as<Integer>(x).getValue() == 1) return integer(quarter / 2);
            [[fallthrough]];
        case ElementType::Floating:
        case ElementType::Rational: return (p.*scale.fromRadian)(p.atanRadian(x));
        default: support::rejectType(context);
    }
}

Ptr halfTurnInDegrees(GeneralProcessor&) { return integer(180); }
Ptr quarterTurnInDegrees(GeneralProcessor&) { return integer(90); }
Ptr halfTurnInGrads(GeneralProcessor&) { return integer(200); }
Ptr quarterTurnInGrads(GeneralProcessor&) { return integer(100); }

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::sinDegree(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(sinDegree), x, sine, degrees, false);
}

GeneralProcessor::Ptr GeneralProcessor::cosDegree(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(cosDegree), x, cosine, degrees, false);
}

GeneralProcessor::Ptr GeneralProcessor::tanDegree(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(tanDegree), x, tangent, degrees, false);
}

GeneralProcessor::Ptr GeneralProcessor::sinGrade(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(sinGrade), x, sine, grads, true);
}

GeneralProcessor::Ptr GeneralProcessor::cosGrade(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(cosGrade), x, cosine, grads, false);
}

GeneralProcessor::Ptr GeneralProcessor::tanGrade(const Ptr& x)
{
    return circularInScale(*this, PROCESSOR_CONTEXT(tanGrade), x, tangent, grads, true);
}

GeneralProcessor::Ptr GeneralProcessor::asinDegree(const Ptr& x)
{
    return inverseInScale(*this, PROCESSOR_CONTEXT(asinDegree), x, &GeneralProcessor::asinRadian, degrees);
}

GeneralProcessor::Ptr GeneralProcessor::acosDegree(const Ptr& x)
{
    return inverseInScale(*this, PROCESSOR_CONTEXT(acosDegree), x, &GeneralProcessor::acosRadian, degrees);
}

GeneralProcessor::Ptr GeneralProcessor::asinGrade(const Ptr& x)
{
    return inverseInScale(*this, PROCESSOR_CONTEXT(asinGrade), x, &GeneralProcessor::asinRadian, grads);
}

GeneralProcessor::Ptr GeneralProcessor::acosGrade(const Ptr& x)
{
    return inverseInScale(*this, PROCESSOR_CONTEXT(acosGrade), x, &GeneralProcessor::acosRadian, grads);
}

GeneralProcessor::Ptr GeneralProcessor::atanDegree(const Ptr& x)
{
    return atanInScale(*this, PROCESSOR_CONTEXT(atanDegree), x, degrees);
}

GeneralProcessor::Ptr GeneralProcessor::atanGrade(const Ptr& x)
{
    return atanInScale(*this, PROCESSOR_CONTEXT(atanGrade), x, grads);
}

GeneralProcessor::Ptr GeneralProcessor::argDegree(const Ptr& x)
{
    static constexpr support::TurnUnit unit{halfTurnInDegrees, quarterTurnInDegrees, &GeneralProcessor::atanDegree};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argDegree), x, unit);
}

GeneralProcessor::Ptr GeneralProcessor::argGrade(const Ptr& x)
{
    static constexpr support::TurnUnit unit{halfTurnInGrads, quarterTurnInGrads, &GeneralProcessor::atanGrade};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argGrade), x, unit);
}

}  // namespace engine
