/*
 * Computes sine, cosine, tangent, their inverses, arctangent and the argument of a number, all in
 * radians. Real operands go to the C library on doubles, while complex operands are built from
 * identities using the processor's own arithmetic. Inverse sine and cosine share one dispatcher
 * driven by an InverseCircular table of function pointers. argRadian passes support::argumentIn a
 * TurnUnit of pi, pi/2 and atanRadian, so argumentIn's quadrant logic names no unit itself.
 */
#include <cfloat>
#include <cmath>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

// The double nearest pi, used only by atanRadian to return plus or minus pi/2 as a plain Floating
// for a signed infinity.
constexpr double kPi = 3.141592653589793;

// i and -i, built afresh for every formula that needs them.
Ptr imaginaryUnit(int64_t sign)
{
    return std::make_shared<Complex>(support::makeInteger(0), support::makeInteger(sign));
}

// Only an Integer 0 counts, so sin of Integer 0 gives Integer 0 while sin of 0.0 or of a Rational
// takes the Floating path.
bool isExactZero(const Ptr& x) { return x->isType(ElementType::Integer) && as<Integer>(x).getValue() == 0; }

// From 2^52 on, neighbouring doubles lie further apart than a full turn.
template <typename Failure>
void guardRange(GeneralProcessor& processor, const char* context, const Ptr& x)
{
    // The caller picks the exception type: sine and cosine throw BadArgument, tangent throws
    // InvalidValue, both with "TOO_LRGE".
    if (!processor.isInEpsilonInverse(x)) throw Failure("TOO_LRGE", context);
}

// -i ln(iz + sqrt(1 - z^2))
Ptr complexArcsine(GeneralProcessor& p, const Ptr& z)
{
    // z is Complex here, and the branch of the result is whatever p.sqrt and p.loge choose.
    const Ptr s = p.square(z);
    const Ptr t = p.sub(support::makeInteger(1), s);
    const Ptr r = p.sqrt(t);
    const Ptr u = p.mul(imaginaryUnit(1), z);
    const Ptr w = p.add(r, u);
    const Ptr l = p.loge(w);
    return p.mul(imaginaryUnit(-1), l);
}

// -i ln(z + i sqrt(1 - z^2))
Ptr complexArccosine(GeneralProcessor& p, const Ptr& z)
{
    const Ptr s = p.square(z);
    const Ptr t = p.sub(support::makeInteger(1), s);
    const Ptr r = p.sqrt(t);
    // Differs from the arcsine only in where i goes: here it multiplies the root and z stays bare.
    const Ptr u = p.mul(imaginaryUnit(1), r);
    const Ptr w = p.add(z, u);
    const Ptr l = p.loge(w);
    return p.mul(imaginaryUnit(-1), l);
}

// Beyond [-1, 1] a real operand has the principal values
// asin x = sign(x) (pi/2 - i acosh |x|) and acos x = pi/2 - asin x. Taken through
// acosh they avoid the logarithmic formula, whose x - sqrt(x^2 - 1) cancels.
Ptr realArcsineBeyondUnit(GeneralProcessor& p, double v, const support::UnitDistances& x)
{
    // For example, x = 2 gives pi/2 - 1.3170i and x = -2 gives -pi/2 + 1.3170i, since acosh 2 is
    // about 1.3170.
    const Ptr a = support::makeFloating(p, support::acoshOfMagnitude(x));
    if (v > 0) return support::setComplex(p, p.makeHalfPi(), p.neg(a));
    return support::setComplex(p, p.neg(p.makeHalfPi()), a);
}

Ptr realArccosineBeyondUnit(GeneralProcessor& p, double v, const support::UnitDistances& x)
{
    const Ptr a = support::makeFloating(p, support::acoshOfMagnitude(x));
    // With acos x = pi/2 - asin x, x = 2 gives 0 + 1.3170i and x = -2 gives pi - 1.3170i.
    if (v > 0) return support::setComplex(p, support::makeInteger(0), a);
    return support::setComplex(p, p.makePi(), p.neg(a));
}

// One inverse circular function: its real path, its complex formula and its
// values for real operands beyond [-1, 1].
struct InverseCircular {
    // Names the function in the errors thrown by requireOperands and rejectType.
    const char* context;
    double (*real)(const support::UnitDistances&);
    Ptr (*complexForm)(GeneralProcessor&, const Ptr&);
    // Takes the operand's double only to choose the sign of the result.
    Ptr (*beyondUnit)(GeneralProcessor&, double, const support::UnitDistances&);
};

// The shared protocol of the inverse sine and cosine. Within [-1, 1] they stay
// real; outside they continue in complex numbers.
Ptr inverseCircular(GeneralProcessor& p, const InverseCircular& function, const Ptr& x)
{
    support::requireOperands(function.context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: {
            // v decides the branch, while the real path receives the distances. A Rational just
            // above 1 whose double rounds to 1.0 therefore stays on the real path.
            const double v = support::realToDouble(x);
            const support::UnitDistances distances = support::unitDistances(x);
            // Both bounds are inclusive, so 1 and -1 stay real, while 3/2 (v = 1.5) goes to
            // beyondUnit and turns complex.
            if (v >= -1.0 && v <= 1.0) return support::makeFloating(p, function.real(distances));
            return function.beyondUnit(p, v, distances);
        }
        case ElementType::Complex: return function.complexForm(p, x);
        default: support::rejectType(function.context);
    }
}

// These wrappers give realCircular a plain double(*)(double), which the overloaded std::sin and
// std::cos cannot provide without a cast.
double librarySin(double v) { return std::sin(v); }
double libraryCos(double v) { return std::cos(v); }

// The real path of sine and cosine, guarded; an exact 0 has an exact value.
Ptr realCircular(GeneralProcessor& p, const char* context, const Ptr& x, double (*real)(double), int64_t atZero)
{
    // The guard runs before the zero test, so the range check covers every operand and an exact 0
    // then skips the library.
    guardRange<BadArgument>(p, context, x);
    if (isExactZero(x)) return support::makeInteger(atZero);
    return support::makeFloating(p, real(support::realToDouble(x)));
}

// A Floating or Rational angle within 10 eps of an odd multiple of pi/2. Near
// such a multiple the cosine is the distance to it, and the library reduces the
// angle with pi to far more digits than a double holds, so the test stays sharp
// up to the range guard, where a multiple of pi/2 formed in doubles would drift.
bool isTangentPole(double v) { return std::fabs(std::cos(v)) < 10 * DBL_EPSILON; }

// The half and quarter turn that argumentIn returns or adds for operands off the positive real
// axis.
Ptr halfTurnInRadians(GeneralProcessor& p) { return p.makePi(); }
Ptr quarterTurnInRadians(GeneralProcessor& p) { return p.makeHalfPi(); }

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::sinRadian(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(sinRadian);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: return realCircular(*this, context, x, librarySin, 0);
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            // sin(a+bi) = sin a cosh b + i cos a sinh b; the parts go back into sinRadian and
            // cosRadian. For z = i this gives sin 0 times cosh 1, plus i times cos 0 times sinh 1,
            // about 1.1752i.
            const Ptr coshB = cosh(z.getImaginary());
            const Ptr real = mulScalar(sinRadian(z.getReal()), coshB);
            const Ptr sinhB = sinh(z.getImaginary());
            const Ptr imaginary = mulScalar(cosRadian(z.getReal()), sinhB);
            return support::setComplex(*this, real, imaginary);
        }
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::cosRadian(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(cosRadian);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: return realCircular(*this, context, x, libraryCos, 1);
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            const Ptr coshB = cosh(z.getImaginary());
            const Ptr real = mulScalar(cosRadian(z.getReal()), coshB);
            const Ptr sinhB = sinh(z.getImaginary());
            // cos(a+bi) = cos a cosh b - i sin a sinh b, so the whole imaginary product is
            // negated.
            const Ptr imaginary = neg(mulScalar(sinRadian(z.getReal()), sinhB));
            return support::setComplex(*this, real, imaginary);
        }
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::tanRadian(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(tanRadian);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Integer:
            // Integers take the range guard but no pole test.
            guardRange<InvalidValue>(*this, context, x);
            if (isExactZero(x)) return support::makeInteger(0);
            return support::makeFloating(*this, std::tan(support::realToDouble(x)));
        case ElementType::Floating:
        case ElementType::Rational: {
            guardRange<InvalidValue>(*this, context, x);
            const double v = support::realToDouble(x);
            // A Floating pole throws InvalidValue and a Rational pole throws BadArgument, both
            // "BAD_VAL". For example, the double nearest pi/2 has a cosine of about 6.1e-17, which
            // is below 10 eps (about 2.2e-15).
            if (isTangentPole(v)) {
                if (x->isType(ElementType::Floating)) throw InvalidValue("BAD_VAL", context);
                throw BadArgument("BAD_VAL", context);
            }
            return support::makeFloating(*this, std::tan(v));
        }
        case ElementType::Complex: {
            // tan z = (sin 2a + i sinh 2b) / (2 (cos^2 a + sinh^2 b))
            const auto& z = as<Complex>(x);
            const Ptr c = cosRadian(z.getReal());
            const Ptr s = sinh(z.getImaginary());
            const Ptr s2 = mul(s, s);
            const Ptr c2 = mul(c, c);
            // For z = i, c = 1 and s is about 1.1752, so d is about 4.7622, the real part is sin 0
            // / d = 0, and the imaginary part is sinh 2 / d, about 0.7616, which is tanh 1.
            const Ptr d = mulScalar(support::makeInteger(2), add(c2, s2));
            const Ptr real = div(sinRadian(mul(support::makeInteger(2), z.getReal())), d);
            const Ptr imaginary = div(sinh(mul(support::makeInteger(2), z.getImaginary())), d);
            return support::setComplex(*this, real, imaginary);
        }
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::asinRadian(const Ptr& x)
{
    // The static table is built once and holds only function pointers and the context text.
    static constexpr InverseCircular arcsine{PROCESSOR_CONTEXT(asinRadian), support::arcsine, complexArcsine,
                                             realArcsineBeyondUnit};
    return inverseCircular(*this, arcsine, x);
}

GeneralProcessor::Ptr GeneralProcessor::acosRadian(const Ptr& x)
{
    static constexpr InverseCircular arccosine{PROCESSOR_CONTEXT(acosRadian), support::arccosine, complexArccosine,
                                               realArccosineBeyondUnit};
    return inverseCircular(*this, arccosine, x);
}

GeneralProcessor::Ptr GeneralProcessor::atanRadian(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(atanRadian);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::EInfinity: {
            const int32_t sign = as<EInfinity>(x).getSign();
            // An unsigned infinity yields an "IND" error element, which is returned rather than
            // thrown.
            if (sign == 0) return support::makeError(*this, "IND");
            return std::make_shared<Floating>(sign > 0 ? kPi / 2.0 : -kPi / 2.0);
        }
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational:
            // Arctangent is bounded, so no range guard is needed. Only an exact 0 stays Integer;
            // every other real goes through std::atan.
            if (isExactZero(x)) return support::makeInteger(0);
            return support::makeFloating(*this, std::atan(support::realToDouble(x)));
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            // At z = i the divisor i - z vanishes, and at z = -i the quotient is 0 and the
            // logarithm is undefined, so both are refused before any arithmetic.
            if (isZero(z.getReal()) && support::isUnitMagnitude(z.getImaginary()))
                throw InvalidValue("BAD_VAL", context);
            // (i/2) ln((i + z) / (i - z))
            const Ptr p = sub(imaginaryUnit(1), x);
            const Ptr q = add(imaginaryUnit(1), x);
            // One logarithm of the quotient is taken, so the branch is that of loge on (i + z) /
            // (i - z).
            const Ptr w = div(q, p);
            const Ptr l = loge(w);
            const Ptr h = div(imaginaryUnit(1), support::makeInteger(2));
            return mul(l, h);
        }
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::argRadian(const Ptr& x)
{
    // The order matches TurnUnit: half turn, quarter turn, then the arctangent member.
    static constexpr support::TurnUnit radians{halfTurnInRadians, quarterTurnInRadians, &GeneralProcessor::atanRadian};
    return support::argumentIn(*this, PROCESSOR_CONTEXT(argRadian), x, radians);
}

namespace support {

ElementPtr argumentIn(GeneralProcessor& p, const char* context, const ElementPtr& x, const TurnUnit& unit)
{
    requireOperands(context, x);
    // Calls the unit's arctangent through its member pointer on p.
    const auto atan = [&](const ElementPtr& value) { return (p.*unit.atan)(value); };
    if (x->isType(ElementType::Complex)) {
        // A complex zero has no direction and returns an "IND" element, while a real zero further
        // down throws BadArgument.
        if (p.isZero(x)) return support::makeError(p, "IND");
        const auto& z = as<Complex>(x);
        const ElementPtr a = z.getReal();
        const ElementPtr b = z.getImaginary();
        if (p.isPositive(a)) return atan(p.divScalar(b, a));
        // isZero(x) failed above, so b is nonzero when a is zero and the sign of b picks plus or
        // minus a quarter turn.
        if (p.isZero(a)) return p.isPositive(b) ? unit.quarterTurn(p) : p.neg(unit.quarterTurn(p));
        if (p.isZero(b)) return unit.halfTurn(p);
        // With a negative, atan(b/a) lands in the wrong half-plane and is shifted by a half turn.
        // For -1+i, atan(-1) = -pi/4 plus pi gives 3pi/4; for -1-i, atan(1) = pi/4 minus pi gives
        // -3pi/4.
        if (p.isPositive(b)) return p.addScalar(unit.halfTurn(p), atan(p.divScalar(b, a)));
        return p.subScalar(atan(p.divScalar(b, a)), unit.halfTurn(p));
    }
    if (!isReal(x)) rejectType(context);
    if (p.isZero(x)) throw BadArgument("BAD_VAL", context);
    // A positive real has argument Integer 0 and a negative real has the half turn.
    if (p.isPositive(x)) return makeInteger(0);
    return unit.halfTurn(p);
}

}  // namespace support

}  // namespace engine
