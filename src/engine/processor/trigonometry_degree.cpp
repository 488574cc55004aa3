/*
 * Sine, cosine, tangent, their inverses, arctangent and argument of a complex value, in degrees
 * and in grads, for GeneralProcessor. An Integer angle is reduced modulo the full turn and folded
 * into the first quadrant. There, a multiple of the special step takes an exact radical value from
 * its scale's table, and the quadrant's sign is applied afterwards. Other Integer angles, and
 * Floating or Rational ones, go through the radian functions by way of the scale's conversions.
 * The public methods only pick a context, a circular function and a scale, and pass them to the
 * shared helpers.
 */
#include <array>
#include <cstdint>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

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
    // The tangent at the quarter turn; exactValue gives no value for it and throws BAD_VAL
    // instead.
    Pole,
};

// Unscoped, so Sine, Cosine and Tangent convert to 0, 1 and 2, the row indices into the
// exact-value tables.
enum Circular { Sine, Cosine, Tangent };

// What tells degrees and grads apart: the full turn, the step between the
// special angles of the first quadrant, their exact values per function, and
// the conversions to and from radians.
struct AngleScale {
    // Must be divisible by 4, since circularInScale splits it into half and quarter turns.
    int64_t fullTurn;
    // Must divide the quarter turn, so that column quarter/step exists in each row.
    int64_t specialStep;
    const ExactValue* exactValues;  // one row per Circular, entries 0, step, ... quarter turn
    // quarter / specialStep + 1 columns: 90 / 15 + 1 = 7 for degrees, 100 / 50 + 1 = 3 for grads.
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

// The radian function of each circular function and the quadrants in which
// folding the angle into the first quadrant negates its value.
struct CircularFunction {
    Circular row;
    RadianFunction radian;
    // Indexed by the quadrant 0 to 3 of the reduced angle; sine is negative in the third and
    // fourth.
    std::array<bool, 4> negatedInQuadrant;
};

constexpr CircularFunction sine{Sine, &GeneralProcessor::sinRadian, {false, false, true, true}};
constexpr CircularFunction cosine{Cosine, &GeneralProcessor::cosRadian, {false, true, true, false}};
constexpr CircularFunction tangent{Tangent, &GeneralProcessor::tanRadian, {false, true, false, true}};

Ptr integer(int64_t value) { return support::makeInteger(value); }

Ptr exactValue(GeneralProcessor& p, ExactValue value, const char* context)
{
    // Each exact value is built from processor square roots of small integers, so its form follows
    // p.sqrt and p.div.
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
            // Binding root(2) first fixes its place before root(6), since C++ leaves the order of
            // function arguments unspecified.
            const Ptr rootTwo = root(2);
            return p.div(p.sub(root(6), rootTwo), integer(4));
        }
        case E::CosineOf15: {
            const Ptr rootTwo = root(2);
            return p.div(p.add(root(6), rootTwo), integer(4));
        }
        case E::Pole: break;
    }
    // Reached only by Pole, as every other enumerator returns above.
    throw BadArgument("BAD_VAL", context);
}

// An Integer angle is reduced exactly and folded into the first quadrant,
// where the special angles have exact values; every other angle is converted
// to radians.
Ptr circularInScale(GeneralProcessor& p, const char* context, const Ptr& x, const CircularFunction& function,
                    const AngleScale& scale, bool tooLargeIsInvalidValue)
{
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer: {
            const int64_t full = scale.fullTurn;
            const int64_t half = full / 2;
            // The C++ remainder keeps the sign of the angle, so a negative remainder is shifted by
            // a full turn. Example: -30 % 360 = -30, then 330.
            int64_t r = as<Integer>(x).getValue() % full;
            if (r < 0) r += full;
            // r lies in [0, full), so the quadrant is 0 to 3. 330 / 90 gives quadrant 3, which
            // folds to 360 - 330 = 30.
            const int64_t quadrant = r / (full / 4);
            // Each branch maps its quadrant onto [0, quarter]. Example: 210 degrees is quadrant 2,
            // folded to 30, so sine gives -1/2 and tangent gives √3/3 unsigned.
            const int64_t folded = quadrant == 0 ? r : quadrant == 1 ? half - r : quadrant == 2 ? r - half : full - r;
            Ptr result;
            // Off the step, only the folded angle is converted, so the radian function sees a
            // value within the first quadrant.
            if (folded % scale.specialStep == 0) {
                const int64_t column = folded / scale.specialStep;
                // The row is the function and the column is the step count. Example: tangent at 45
                // degrees is 2 * 7 + 3 = 17, E::One.
                result = exactValue(p, scale.exactValues[function.row * scale.rowLength + column], context);
            } else {
                result = (p.*function.radian)((p.*scale.toRadian)(integer(folded)));
            }
            // The sign comes after the exact value, so a Pole throws before any negation. Cosine
            // at 90 degrees negates an Integer 0.
            return function.negatedInQuadrant[quadrant] ? p.neg(result) : result;
        }
        case ElementType::Floating:
        case ElementType::Rational: {
            const Ptr angle = (p.*scale.toRadian)(x);
            // The converted angle must pass isInEpsilonInverse. The flag only chooses whether
            // InvalidValue or BadArgument reports TOO_LRGE.
            if (!p.isInEpsilonInverse(angle)) {
                if (tooLargeIsInvalidValue) throw InvalidValue("TOO_LRGE", context);
                throw BadArgument("TOO_LRGE", context);
            }
            return (p.*function.radian)(angle);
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
    const double v = support::realToDouble(x);
    // Written as a negated range test so that a NaN also fails and throws BAD_RNG.
    if (!(v >= -1.0 && v <= 1.0)) throw BadArgument("BAD_RNG", context);
    // The radian inverse gets the original x, not the double v, which served only for the range
    // test.
    return (p.*scale.fromRadian)((p.*radian)(x));
}

Ptr atanInScale(GeneralProcessor& p, const char* context, const Ptr& x, const AngleScale& scale)
{
    support::requireOperands(context, x);
    const int64_t quarter = scale.fullTurn / 4;
    switch (x->type()) {
        case ElementType::EInfinity: {
            const int32_t sign = as<EInfinity>(x).getSign();
            // An infinity without a sign has no arctangent; the result is an IND error element,
            // not a throw.
            if (sign == 0) return support::makeError(p, "IND");
            return integer(sign > 0 ? quarter : -quarter);
        }
        case ElementType::Integer:
            // Only the Integer 1 has an exact answer here, half the quarter turn (45 or 50). Every
            // other Integer, 0 and -1 included, goes through atanRadian.
            if (as<Integer>(x).getValue() == 1) return integer(quarter / 2);
            [[fallthrough]];
        case ElementType::Floating:
        case ElementType::Rational: return (p.*scale.fromRadian)(p.atanRadian(x));
        default: support::rejectType(context);
    }
}

// Exact Integer turn constants for the argument functions, ignoring the processor they are passed.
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

// sinGrade and tanGrade pass true, so their too-large angles throw InvalidValue. cosGrade and the
// degree functions throw BadArgument.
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
    // The unit pairs the half and quarter turns in degrees with atanDegree for argumentIn.
    static constexpr support::TurnUnit unit{halfTurnInDegrees, quarterTurnInDegrees, &GeneralProcessor::atanDegree};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argDegree), x, unit);
}

GeneralProcessor::Ptr GeneralProcessor::argGrade(const Ptr& x)
{
    static constexpr support::TurnUnit unit{halfTurnInGrads, quarterTurnInGrads, &GeneralProcessor::atanGrade};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argGrade), x, unit);
}

}  // namespace engine
