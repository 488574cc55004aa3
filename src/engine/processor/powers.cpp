#include <cmath>
#include <optional>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/complex_function_parts.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scalar_function.h"

namespace engine {

namespace {

bool isErrorElement(const ElementPtr& x) { return x->isType(ElementType::Error); }

// The real power of a zero base: 0^0 and 0 to a negative power have no value.
void rejectZeroBase(const char* context, double exponent)
{
    if (exponent == 0.0) throw InvalidValue("ZPOWZ", context);
    if (exponent < 0.0) throw InvalidValue("ZPOWN", context);
}

// A positive real base to a Rational exponent, or an exact base to any real
// exponent, from the exact values of both: the double of p/q, or of the base,
// rounded, would otherwise be multiplied by the logarithm of the base or by the
// exponent.
GeneralProcessor::Ptr accurateRealPower(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    const support::DoubleDouble y = support::splitValue(exponent);
    if (base->isType(ElementType::Floating))
        return support::makeFloating(p, support::accuratePower(support::splitValue(base), y));
    return support::makeFloating(p, support::powerOfExactBase(base, y));
}

// A negative real base to a Floating or Rational power: the principal value
// through the polar form, with an exponent whose imaginary part is an exact
// zero.
GeneralProcessor::Ptr principalPowerOfNegative(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    if (const auto root = support::principalRootForm(p, base, exponent)) return *root;
    const ElementPtr zero = support::makeInteger(0);
    const ElementPtr theta = p.isPositive(base) ? support::makeInteger(0) : p.makePi();
    const ElementPtr magnitude = p.abs(base);
    const ElementPtr logarithm = p.loge(magnitude);
    const ElementPtr u = p.mulScalar(zero, logarithm);
    const ElementPtr t = p.mulScalar(exponent, theta);
    const ElementPtr angle = p.addScalar(t, u);
    const ElementPtr scale = p.exp(p.mulScalar(p.neg(zero), theta));
    const ElementPtr power = p.pow(magnitude, exponent);
    const ElementPtr modulus = p.mulScalar(power, scale);
    const ElementPtr real = p.mul(modulus, p.cosRadian(angle));
    const ElementPtr imaginary = p.mul(modulus, p.sinRadian(angle));
    return support::setComplex(p, real, imaginary);
}

// The pairs powScalar takes: a real base to a Floating or Rational exponent,
// and every pair of an infinity with a real (or, for an infinite base, a
// Complex) or with another infinity.
bool takesRealPower(const ElementPtr& base, const ElementPtr& exponent)
{
    const bool infiniteExponent = exponent->isType(ElementType::EInfinity);
    if (base->isType(ElementType::EInfinity))
        return infiniteExponent || support::isReal(exponent) || exponent->isType(ElementType::Complex);
    if (!support::isReal(base)) return false;
    return infiniteExponent || exponent->isType(ElementType::Floating) || exponent->isType(ElementType::Rational);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::pow(const Ptr& base, const Ptr& exponent)
{
    support::requireOperands(PROCESSOR_CONTEXT(pow), base, exponent);
    const bool integerExponent = exponent->isType(ElementType::Integer);
    if (integerExponent || takesRealPower(base, exponent)) {
        try {
            return integerExponent ? nthPow(base, exponent) : powScalar(base, exponent);
        } catch (const InvalidValue&) {
            throw;
        } catch (const BadArgument&) {
            // Refused further down (a base no product takes, an angle beyond
            // the sine): answered below as the complex form refuses the pair.
        }
    }
    if (isErrorElement(base) || isErrorElement(exponent)) return support::makeError(*this, "ERROR");
    return powComplex(base, exponent);
}

GeneralProcessor::Ptr GeneralProcessor::powScalar(const Ptr& base, const Ptr& exponent)
{
    constexpr const char* context = PROCESSOR_CONTEXT(powScalar);
    support::requireOperands(context, base, exponent);
    if (base->isType(ElementType::EInfinity) || exponent->isType(ElementType::EInfinity))
        return powInfinity(base, exponent);
    if (!support::isReal(base)) support::rejectType(context);
    if (!exponent->isType(ElementType::Floating) && !exponent->isType(ElementType::Rational))
        support::rejectType(context);

    // An exact base with a Rational exponent p/q is the p-th power of the q-th root.
    if (!base->isType(ElementType::Floating) && exponent->isType(ElementType::Rational)) {
        const RationalValue p = as<Rational>(exponent).getValue();
        if (isZero(base)) {
            rejectZeroBase(context, static_cast<double>(p.getNumerator()));
            return support::makeInteger(0);
        }
        if (isNegative(base)) return principalPowerOfNegative(*this, base, exponent);
        const Ptr root = nthRoot(base, support::makeInteger(p.getDenominator()));
        // An inexact root raised to the p-th power would multiply its rounding
        // by p: the power is taken from the exact base and exponent instead.
        // (A zero exponent, 0/q, gives nthPow's exact 1.)
        if (root->isType(ElementType::Floating) && p.getNumerator() != 0)
            return accurateRealPower(*this, base, exponent);
        return nthPow(root, support::makeInteger(p.getNumerator()));
    }

    const double x = support::realToDouble(base);
    const double y = support::realToDouble(exponent);
    if (x == 0.0) {
        rejectZeroBase(context, y);
        if (base->isType(ElementType::Integer)) return support::makeInteger(0);
        return support::makeFloating(*this, 0.0);
    }
    if (x < 0.0) return principalPowerOfNegative(*this, base, exponent);
    // An exact base keeps the bits its double rounds away, which a large
    // exponent magnifies (near 1 they are the whole distance from 1).
    if (exponent->isType(ElementType::Rational) || !base->isType(ElementType::Floating))
        return accurateRealPower(*this, base, exponent);
    return support::makeFloating(*this, std::pow(x, y));
}

namespace {

using Ptr = GeneralProcessor::Ptr;
using Form = Ptr (GeneralProcessor::*)(const Ptr&, const Ptr&);

// cos + i sin of a phase held as high + low: the high part reduced by the
// sine and cosine themselves (and refused at their range guard), the low part,
// below half a unit in the last place of the high one but not below 1 there,
// entering by the angle-sum formulas.
struct UnitParts {
    Ptr cosine;
    Ptr sine;
};

UnitParts unitPartsOf(GeneralProcessor& p, const Ptr& high, double low)
{
    const Ptr cosine = p.cosRadian(high);
    const Ptr sine = p.sinRadian(high);
    if (low == 0.0) return {cosine, sine};
    const double c = support::realToDouble(cosine);
    const double s = support::realToDouble(sine);
    const double cl = std::cos(low);
    const double sl = std::sin(low);
    return {support::makeFloating(p, std::fma(c, cl, -s * sl)), support::makeFloating(p, std::fma(s, cl, c * sl))};
}

// The modulus of a polar power, r^c e^a (a none where the factor is 1).
struct PolarModulus {
    Ptr r;
    Ptr c;
    std::optional<Ptr> a;
};

// r^c as a scaled real, from r^(c/2) squared where r^c itself passes the
// largest double; nothing where r^(c/2) does too (every part of the power
// overflows then, as one of cos and sin is at least 1/2 in magnitude).
std::optional<support::ScaledReal> scaledPower(GeneralProcessor& p, const Ptr& r, const Ptr& c, const Ptr& power)
{
    if (!power->isType(ElementType::EInfinity)) return support::ScaledReal::of(support::realToDouble(power));
    const Ptr half = p.pow(r, p.div(c, support::makeInteger(2)));
    if (!support::isReal(half)) return std::nullopt;
    const auto root = support::ScaledReal::of(support::realToDouble(half));
    return root.times(root);
}

// modulus * (cosine + i sine). Where the modulus's power and exponential are
// within the double range, the product of the elements (exact parts stay
// exact); where one passes it, each part is formed from the scaled modulus, so
// that it overflows only where it does itself, and no part is 0 x infinity.
Ptr polarParts(GeneralProcessor& p, const PolarModulus& modulus, const UnitParts& unit, Form multiply)
{
    const int32_t flagsBefore = p.getFlags();
    const Ptr power = p.pow(modulus.r, modulus.c);
    const Ptr scale = modulus.a ? p.exp(*modulus.a) : support::makeInteger(1);
    if (!power->isType(ElementType::EInfinity) && !scale->isType(ElementType::EInfinity)) {
        const Ptr m = (p.*multiply)(power, scale);
        const Ptr real = (p.*multiply)(m, unit.cosine);
        return support::setComplex(p, real, (p.*multiply)(m, unit.sine));
    }
    // The overflows that made the elements' infinity, and those of the power
    // taken again, are no result of their own: the parts report their own.
    const auto scaledModulus = scaledPower(p, modulus.r, modulus.c, power);
    p.clearFlags();
    p.setFlag(flagsBefore);
    if (!scaledModulus) {
        const Ptr infinity = support::makeFloating(p, HUGE_VAL);
        return support::setComplex(p, infinity, infinity);
    }
    const support::ScaledReal m =
        modulus.a ? scaledModulus->times(support::scaledExponentialOf(support::realToDouble(*modulus.a)))
                  : *scaledModulus;
    const auto part = [&](const Ptr& factor) {
        if (support::isIntegerZero(factor)) return factor;
        return support::makeFloating(p, m.times(support::ScaledReal::of(support::realToDouble(factor))).toDouble());
    };
    const Ptr real = part(unit.cosine);
    return support::setComplex(p, real, part(unit.sine));
}

// r e^(i theta) to the power c + id, by the polar form:
// modulus r^c e^(-d theta), angle c theta + d ln r. A complex base multiplies
// and adds its real parts with the scalar forms, any other base with the
// generic ones.
Ptr polarPower(GeneralProcessor& p, const Ptr& r, const Ptr& theta, const Complex& exponent, Form multiply,
               Form addition)
{
    const Ptr c = exponent.getReal();
    const Ptr d = exponent.getImaginary();
    const Ptr dL = (p.*multiply)(d, p.loge(r));
    const Ptr angle = (p.*addition)((p.*multiply)(c, theta), dL);
    const UnitParts unit{p.cosRadian(angle), p.sinRadian(angle)};
    return polarParts(p, {r, c, (p.*multiply)(p.neg(d), theta)}, unit, multiply);
}

// A real base b to the power c + id: modulus |b|^c (times e^(-d pi) for a
// negative b), phase d ln |b| (plus c pi), the phase formed to twice the
// working precision: d may be large enough to magnify the rounding of ln |b|
// and of the product beyond the whole angle.
Ptr realPowerOfComplex(GeneralProcessor& p, const Ptr& base, const Complex& exponent)
{
    const Ptr c = exponent.getReal();
    const Ptr d = exponent.getImaginary();
    const Ptr r = p.abs(base);
    // A zero base is refused as its logarithm is.
    if (p.isZero(r)) return p.loge(r);
    const bool negative = !p.isPositive(base);
    const support::DoubleDouble lnR = support::logarithmOf(support::splitValue(r));
    support::DoubleDouble phase = support::productOf(support::splitValue(d), lnR);
    if (negative) phase = support::sumOf(phase, support::productOf(support::splitValue(c), support::kPi));
    // An exact zero angle (a positive base or a zero c, and a base of exactly 1)
    // keeps the exact cosine and sine, 1 and 0.
    const bool exactZeroAngle =
        r->isType(ElementType::Integer) && as<Integer>(r).getValue() == 1 && (!negative || support::isIntegerZero(c));
    const Ptr high = exactZeroAngle ? support::makeInteger(0) : support::makeFloating(p, phase.high);
    const UnitParts unit = unitPartsOf(p, high, phase.low);
    std::optional<Ptr> a;
    if (negative) a = p.mul(p.neg(d), p.makePi());
    return polarParts(p, {r, c, a}, unit, &GeneralProcessor::mul);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::powComplex(const Ptr& base, const Ptr& exponent)
{
    support::requireReadable(PROCESSOR_CONTEXT(powComplex), base, exponent);
    const bool complexBase = base->isType(ElementType::Complex);
    const bool complexExponent = exponent->isType(ElementType::Complex);
    if (complexBase && complexExponent)
        return polarPower(*this, abs(base), argRadian(base), as<Complex>(exponent), &GeneralProcessor::mulScalar,
                          &GeneralProcessor::addScalar);
    if (complexBase) {
        if (const auto root = support::principalRootForm(*this, base, exponent)) return *root;
        const Ptr r = abs(base);
        const Ptr angle = mul(exponent, argRadian(base));
        return polarParts(*this, {r, exponent, std::nullopt}, {cosRadian(angle), sinRadian(angle)},
                          &GeneralProcessor::mul);
    }
    // An invalid operand (a Complex without parts, a Floating that is no
    // finite number) takes the generic road below, which answers it.
    if (complexExponent && support::isReal(base) && !base->isInvalid() && !exponent->isInvalid())
        return realPowerOfComplex(*this, base, as<Complex>(exponent));
    if (complexExponent) {
        const Ptr theta = isPositive(base) ? support::makeInteger(0) : makePi();
        return polarPower(*this, abs(base), theta, as<Complex>(exponent), &GeneralProcessor::mul,
                          &GeneralProcessor::add);
    }
    support::rejectType(PROCESSOR_CONTEXT(powComplex));
}

namespace support {

std::optional<ElementPtr> principalRootForm(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    if (!exponent->isType(ElementType::Rational)) return std::nullopt;
    const RationalValue value = as<Rational>(exponent).getValue();
    const int64_t numerator = value.getNumerator();
    if (numerator != 1 && numerator != -1) return std::nullopt;
    return p.nthRoot(base, makeInteger(numerator * value.getDenominator()));
}

std::optional<ScaledReal> modulusBeyondDoubles(const ElementPtr& x)
{
    if (!x->isType(ElementType::Complex)) return std::nullopt;
    const auto& z = as<Complex>(x);
    const double a = realToDouble(z.getReal());
    const double b = realToDouble(z.getImaginary());
    if (!needsScaledModulus(a, b)) return std::nullopt;
    return modulusOf(a, b);
}

ElementPtr timesExponential(GeneralProcessor& p, const ElementPtr& factor, double a, double scale)
{
    if (isIntegerZero(factor)) return factor;
    return makeFloating(p, exponentialTimes(scale * realToDouble(factor), a));
}

}  // namespace support

namespace {

// e^(a + ib) = (cos b + i sin b) e^a; where e^a alone passes the largest
// double each part is formed scaled, and overflows only where it does itself.
GeneralProcessor::Ptr complexExponential(GeneralProcessor& p, const GeneralProcessor::Ptr& x)
{
    const auto& z = as<Complex>(x);
    const GeneralProcessor::Ptr sine = p.sinRadian(z.getImaginary());
    const GeneralProcessor::Ptr cosine = p.cosRadian(z.getImaginary());
    const double a = support::realToDouble(z.getReal());
    if (support::exponentialOverflows(a)) {
        const GeneralProcessor::Ptr real = support::timesExponential(p, cosine, a);
        return support::setComplex(p, real, support::timesExponential(p, sine, a));
    }
    const GeneralProcessor::Ptr unit = support::setComplex(p, cosine, sine);
    return p.mul(unit, p.exp(z.getReal()));
}

double libraryExp(double v) { return std::exp(v); }

constexpr support::ScalarFunction<> exponential{PROCESSOR_CONTEXT(exp), support::libraryValueExactAtZero<libraryExp, 1>,
                                                complexExponential};

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::exp(const Ptr& x) { return support::realOrComplex(*this, exponential, x); }

GeneralProcessor::Ptr GeneralProcessor::binaryPower(const Ptr& x) { return pow(support::makeInteger(2), x); }

GeneralProcessor::Ptr GeneralProcessor::powerOfTen(const Ptr& x) { return pow(support::makeInteger(10), x); }

namespace {

// One logarithm: its context, its real function, the natural logarithm of its
// base as the divisor of its complex results (none for the natural one), and
// the reciprocal of that logarithm as a double and its rest, by which the
// natural logarithm near 1 is scaled.
struct LogarithmBase {
    const char* context;
    double (*real)(double);
    double baseValue;
    support::DoubleDouble reciprocalOfLogBase;
};

double naturalLog(double v) { return std::log(v); }
double decimalLog(double v) { return std::log10(v); }
double binaryLog(double v) { return std::log2(v); }

constexpr LogarithmBase naturalBase{PROCESSOR_CONTEXT(loge), naturalLog, 0.0, {1.0, 0.0}};
constexpr LogarithmBase decimalBase{
    PROCESSOR_CONTEXT(log10), decimalLog, 10.0, {0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57}};
constexpr LogarithmBase binaryBase{
    PROCESSOR_CONTEXT(log2), binaryLog, 2.0, {0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56}};

// Zero has no logarithm; a negative real continues in complex numbers.
support::Domain positiveOrComplex(GeneralProcessor& p, const char* context, const ElementPtr& x, const LogarithmBase&)
{
    if (p.isZero(x)) throw InvalidValue("BAD_VAL", context);
    return p.isNegative(x) ? support::Domain::Beyond : support::Domain::Inside;
}

// Integer 1 gives an exact 0.
ElementPtr realLogarithm(GeneralProcessor& p, const ElementPtr& x, const LogarithmBase& base)
{
    if (x->isType(ElementType::Integer) && as<Integer>(x).getValue() == 1) return support::makeInteger(0);
    return support::makeFloating(p, support::logarithm(support::unitDistances(x), base.real, base.reciprocalOfLogBase));
}

// ln |x| of a Complex or negative real x; a modulus the doubles cannot hold
// gives its logarithm from its scaled form.
ElementPtr logarithmOfModulus(GeneralProcessor& p, const ElementPtr& x)
{
    if (const auto modulus = support::modulusBeyondDoubles(x))
        return support::makeFloating(p, support::naturalLogarithmOf(*modulus));
    return p.loge(p.abs(x));
}

// ln |z| of a Complex near |z| = 1, in the base itself, from the parts;
// nothing elsewhere and for a negative real. Exact parts on the unit circle
// have the exact logarithm 0.
std::optional<ElementPtr> logarithmOfModulusNearOne(GeneralProcessor& p, const ElementPtr& x, const LogarithmBase& base)
{
    if (!x->isType(ElementType::Complex) || !support::isModulusNearOne(x)) return std::nullopt;
    const support::DoubleDouble excess = support::excessOfSquaredModulus(x);
    if (excess.high == 0.0 && !support::hasFloatingPart(x)) return support::makeInteger(0);
    return support::makeFloating(p, support::logarithmOfModulusNearOne(excess, base.reciprocalOfLogBase));
}

// ln |z| + i arg z, divided by the natural logarithm of the base. Near |z| = 1
// the real part comes from the parts themselves, in the base itself.
ElementPtr complexLogarithm(GeneralProcessor& p, const ElementPtr& x, const LogarithmBase& base)
{
    if (const auto realPart = logarithmOfModulusNearOne(p, x, base)) {
        const ElementPtr angle = p.argRadian(x);
        if (base.baseValue == 0.0) return support::setComplex(p, *realPart, angle);
        return support::setComplex(p, *realPart, p.divScalar(angle, makeElement<Floating>(std::log(base.baseValue))));
    }
    const ElementPtr realPart = logarithmOfModulus(p, x);
    const ElementPtr natural = support::setComplex(p, realPart, p.argRadian(x));
    if (base.baseValue == 0.0) return natural;
    return p.div(natural, makeElement<Floating>(std::log(base.baseValue)));
}

ElementPtr logarithm(GeneralProcessor& p, const ElementPtr& x, const LogarithmBase& base)
{
    const support::ScalarFunction<LogarithmBase> function{base.context, realLogarithm, complexLogarithm,
                                                          positiveOrComplex};
    return support::realOrComplex(p, function, x, base);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::loge(const Ptr& x) { return logarithm(*this, x, naturalBase); }

GeneralProcessor::Ptr GeneralProcessor::log10(const Ptr& x) { return logarithm(*this, x, decimalBase); }

GeneralProcessor::Ptr GeneralProcessor::log2(const Ptr& x) { return logarithm(*this, x, binaryBase); }

}  // namespace engine
