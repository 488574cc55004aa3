#include <cmath>
#include <optional>

#include "engine/processor/arithmetic/polar_parts.h"
#include "engine/processor/functions/complex_function_parts.h"
#include "engine/processor/functions/scalar_function.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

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

// y pi, the angle of a negative base to the power y.
ElementPtr angleOfNegativePower(GeneralProcessor& p, const ElementPtr& exponent)
{
    return p.mulScalar(exponent, p.makePi());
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
    const ElementPtr t = angleOfNegativePower(p, exponent);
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

// The bases that nthPow answers to an Integer power n: not a matrix that is
// not square for n of 2 or more (multiplied by itself), nor an Error for a
// negative n (whose reciprocal is refused while the Error is the answer).
bool takesIntegerPower(const ElementPtr& base, const ElementPtr& exponent)
{
    const int64_t n = as<Integer>(exponent).getValue();
    if (base->isType(ElementType::Matrix)) return n < 2 || as<Matrix>(base).isSquare();
    if (isErrorElement(base)) return n >= 0;
    return true;
}

// A negative real base to a finite real power whose angle y pi lies beyond
// the range that the sine and cosine reduce.
bool isNegativePowerBeyondSine(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    if (!support::isReal(base) || !support::isReal(exponent) || support::realToDouble(base) >= 0.0) return false;
    return !p.isInEpsilonInverse(angleOfNegativePower(p, exponent));
}

// The pairs that the real forms (nthPow for an Integer exponent, powScalar)
// answer, with a value or with a refusal of their own; the others are
// answered as the complex form answers them: a non-square matrix to a power
// and a negative base whose angle the sine cannot reduce have no real power,
// and are refused as the complex form refuses every pair of reals.
bool takesRealRoad(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    if (exponent->isType(ElementType::Integer)) return takesIntegerPower(base, exponent);
    return takesRealPower(base, exponent) && !isNegativePowerBeyondSine(p, base, exponent);
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::pow(const Ptr& base, const Ptr& exponent)
{
    support::requireOperands(PROCESSOR_CONTEXT(pow), base, exponent);
    if (takesRealRoad(*this, base, exponent))
        return exponent->isType(ElementType::Integer) ? nthPow(base, exponent) : powScalar(base, exponent);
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

// ln |b| + i arg b of a base, to twice the working precision, with the exact
// zeros its elements know: a modulus of exactly 1 (whose logarithm is the
// exact 0 that loge gives for the Integer 1) and a positive real base (the
// exact zero angle).
struct BaseLogarithm {
    support::DoubleDouble modulus;
    support::DoubleDouble argument;
    bool unitModulus;
    bool zeroArgument;
    // A Complex base, whose zero imaginary part may carry a sign to the power.
    bool complex;
};

BaseLogarithm logarithmOfBase(const Ptr& base)
{
    if (base->isType(ElementType::Complex)) {
        const auto& z = as<Complex>(base);
        const support::DoubleDouble re = support::splitValue(z.getReal());
        const support::DoubleDouble im = support::splitValue(z.getImaginary());
        const auto polar = polarPartsOf(z, PolarUnit::Radian);
        const bool unitModulus = polar && polar->modulus.isInteger() && polar->modulus.getInteger() == 1;
        const bool zeroArgument = polar && polar->argument.isIntegerZero();
        return {support::logarithmOfModulusOfParts(re, im), support::argumentOfParts(re, im), unitModulus, zeroArgument,
                true};
    }
    const support::DoubleDouble x = support::splitValue(base);
    const bool negative = x.high < 0;
    const support::DoubleDouble magnitude = negative ? support::negatedValue(x) : x;
    const bool unitModulus = !base->isType(ElementType::Floating) && support::isUnitMagnitude(base);
    return {support::logarithmOf(magnitude), negative ? support::kPi : support::DoubleDouble{0.0, 0.0}, unitModulus,
            !negative, false};
}

// An exponent c + id (d an exact zero for a real exponent) as high + low
// parts, with its exact zero parts and whether c is a Floating.
struct ExponentParts {
    support::DoubleDouble real;
    support::DoubleDouble imaginary;
    bool realIsZero;
    bool imaginaryIsZero;
    bool floatingReal;
};

ExponentParts partsOfExponent(const Ptr& exponent)
{
    const bool complex = exponent->isType(ElementType::Complex);
    const Ptr c = complex ? as<Complex>(exponent).getReal() : exponent;
    const Ptr d = complex ? as<Complex>(exponent).getImaginary() : support::makeInteger(0);
    return {support::splitValue(c), support::splitValue(d), support::isIntegerZero(c), support::isIntegerZero(d),
            c->isType(ElementType::Floating)};
}

// c arg b + d ln |b|. A zero phase of a Complex base has the sign of the
// plain products (the term of an exact zero d left out), which a zero
// imaginary part of the base carries to the power: (2 - 0i)^3.5 is
// 11.3... - 0i.
support::DoubleDouble phaseOf(const BaseLogarithm& b, const ExponentParts& w)
{
    const support::DoubleDouble phase =
        support::sumOf(support::productOf(w.real, b.argument), support::productOf(w.imaginary, b.modulus));
    if (phase.high != 0.0 || !b.complex) return phase;
    const double plain = w.real.high * b.argument.high;
    return {w.imaginaryIsZero ? plain : plain + w.imaginary.high * b.modulus.high, 0.0};
}

// b^w = e^(w ln b). The modulus e^(c ln |b| - d arg b) is formed once, one
// scaled real from its logarithm, so that it is 0 only below the subnormals
// and an infinity only above the largest double, whatever the sizes of the
// two terms; each part is that modulus times the cosine or sine of the phase
// c arg b + d ln |b|. Both logarithms are formed to twice the working
// precision: c and d may be large enough to magnify the rounding of a
// logarithm or of a product beyond the whole angle or a digit of the modulus.
// A part overflows only where it does itself. Where the elements know the
// phase to be an exact zero its cosine and sine are the exact 1 and 0, and
// where they know the modulus to be exactly 1 it is the exact 1 (the Floating
// 1 for a Floating c): 1^w and i^i keep the exact parts that the products of
// exact factors have.
Ptr powerFromLogarithm(GeneralProcessor& p, const BaseLogarithm& b, const ExponentParts& w)
{
    using support::productOf;
    using support::sumOf;
    const bool zeroPhase = (w.realIsZero || b.zeroArgument) && (w.imaginaryIsZero || b.unitModulus);
    const bool unitModulus = (w.realIsZero || b.unitModulus) && (w.imaginaryIsZero || b.zeroArgument);
    const support::DoubleDouble phase = phaseOf(b, w);
    const UnitParts unit = zeroPhase ? UnitParts{support::makeInteger(1), support::makeInteger(0)}
                                     : unitPartsOf(p, support::makeFloating(p, phase.high), phase.low);
    if (unitModulus) {
        const Ptr one = w.floatingReal ? support::makeFloating(p, 1.0) : support::makeInteger(1);
        const Ptr real = p.mul(one, unit.cosine);
        return support::setComplex(p, real, p.mul(one, unit.sine));
    }
    const support::ScaledDoubleDouble modulus = support::scaledExponentialOf(
        sumOf(productOf(w.real, b.modulus), support::negatedValue(productOf(w.imaginary, b.argument))));
    const auto part = [&](const Ptr& factor) {
        if (support::isIntegerZero(factor)) return factor;
        const auto value = modulus.times(support::ScaledDoubleDouble::of({support::realToDouble(factor), 0.0}));
        return support::makeFloating(p, value.toDouble());
    };
    const Ptr real = part(unit.cosine);
    return support::setComplex(p, real, part(unit.sine));
}

// A finite number: a real one, or a Complex whose parts are.
bool isFiniteNumber(const Ptr& x)
{
    if (x->isType(ElementType::Complex)) {
        const auto& z = as<Complex>(x);
        return !x->isInvalid() && isFiniteNumber(z.getReal()) && isFiniteNumber(z.getImaginary());
    }
    return support::isReal(x) && !x->isInvalid();
}

// The polar form on the elements themselves, for a zero base and operands that
// are no finite numbers, each of which is answered on the way (the logarithm
// of zero, an infinity, a part that is no number, a type no product takes):
// r e^(i theta) to the power c + id is r^c e^(-d theta) times the cosine and
// sine of c theta + d ln r, d none for a real exponent. The steps run in the
// order that decides which refusal comes first: ln r, the angle, its cosine
// and sine, then the modulus.
Ptr plainPolarPower(GeneralProcessor& p, const Ptr& r, const Ptr& theta, const Ptr& c, const std::optional<Ptr>& d)
{
    const std::optional<Ptr> dL = d ? std::optional<Ptr>(p.mul(*d, p.loge(r))) : std::nullopt;
    const Ptr angle = dL ? p.add(p.mul(c, theta), *dL) : p.mul(c, theta);
    const Ptr cosine = p.cosRadian(angle);
    const Ptr sine = p.sinRadian(angle);
    Ptr modulus = p.pow(r, c);
    if (d) modulus = p.mul(modulus, p.exp(p.mul(p.neg(*d), theta)));
    const Ptr real = p.mul(modulus, cosine);
    return support::setComplex(p, real, p.mul(modulus, sine));
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::powComplex(const Ptr& base, const Ptr& exponent)
{
    support::requireReadable(PROCESSOR_CONTEXT(powComplex), base, exponent);
    const bool complexBase = base->isType(ElementType::Complex);
    const bool complexExponent = exponent->isType(ElementType::Complex);
    if (!complexBase && !complexExponent) support::rejectType(PROCESSOR_CONTEXT(powComplex));
    if (!complexExponent) {
        if (const auto root = support::principalRootForm(*this, base, exponent)) return *root;
    }
    if (isFiniteNumber(base) && isFiniteNumber(exponent) && !isZero(base))
        return powerFromLogarithm(*this, logarithmOfBase(base), partsOfExponent(exponent));
    Ptr c = exponent;
    std::optional<Ptr> d;
    if (complexExponent) {
        c = as<Complex>(exponent).getReal();
        d = as<Complex>(exponent).getImaginary();
    }
    const Ptr theta = complexBase ? argRadian(base) : isPositive(base) ? support::makeInteger(0) : makePi();
    return plainPolarPower(*this, abs(base), theta, c, d);
}

namespace {

// The root index n that an exponent 1/n names: a Rational 1/q or -1/q, and a
// Floating 1/2 or -1/2 (the reciprocal of a Floating index 2 or -2); nothing
// for any other exponent.
std::optional<int64_t> rootIndexOf(const ElementPtr& exponent)
{
    if (exponent->isType(ElementType::Floating)) {
        const double y = as<Floating>(exponent).getValue();
        if (y == 0.5 || y == -0.5) return y > 0 ? 2 : -2;
        return std::nullopt;
    }
    if (!exponent->isType(ElementType::Rational)) return std::nullopt;
    const RationalValue value = as<Rational>(exponent).getValue();
    const int64_t numerator = value.getNumerator();
    if (numerator != 1 && numerator != -1) return std::nullopt;
    return numerator * value.getDenominator();
}

// x with each exact part (of a real x, x itself) as a Floating.
ElementPtr withFloatingParts(GeneralProcessor& p, const ElementPtr& x)
{
    if (support::isReal(x)) return p.toFloating(x);
    if (!x->isType(ElementType::Complex)) return x;
    const auto& z = as<Complex>(x);
    return makeElement<Complex>(withFloatingParts(p, z.getReal()), withFloatingParts(p, z.getImaginary()));
}

}  // namespace

namespace support {

std::optional<ElementPtr> principalRootForm(GeneralProcessor& p, const ElementPtr& base, const ElementPtr& exponent)
{
    const auto index = rootIndexOf(exponent);
    if (!index) return std::nullopt;
    const ElementPtr root = p.nthRoot(base, makeInteger(*index));
    // A Floating exponent gives a Floating result, as the polar form would.
    return exponent->isType(ElementType::Floating) ? withFloatingParts(p, root) : root;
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
