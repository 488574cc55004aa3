/*
 * Holds the one shared processor, the make methods that wrap raw values into elements, and its
 * zero and sign predicates. A value that cannot be held becomes another element and raises a flag:
 * an infinite double becomes an EInfinity with FLT_OF set, and a NaN or a zero denominator becomes
 * an Error "NAN" with ERR_CALC set. The predicates read the value, or a Rational's numerator, and
 * answer false for types they do not handle.
 */
#include <cfloat>
#include <cmath>

#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

// instance() hands out this one object, so every caller shares it and the flags its methods set.
GeneralProcessor processor;

GeneralProcessor& GeneralProcessor::instance() { return processor; }

// The upper bound is open and the lower closed, as the int64 range is: -2^63 passes, while 2^63 is
// caught.
bool exceedsInt64(const double& v)
{
    // Written so that NaN and the out-of-range values are caught without a cast.
    return !(v >= -0x1p63 && v < 0x1p63);
}

void GeneralProcessor::makeError(Ptr& result, const char* const& text)
{
    // makeFloating's NaN and makeRational's zero denominator both come through here, so each of
    // them raises ERR_CALC.
    setFlag(ERR_CALC);
    result = makeElement<Error>(text);
}

void GeneralProcessor::makeInteger(Ptr& result, const int64_t& value) { result = makeElement<Integer>(value); }

void GeneralProcessor::makeFloating(Ptr& result, const double& value)
{
    // An infinity keeps only its sign: +inf gives EInfinity(1) and -inf gives EInfinity(-1). A NaN
    // is not infinite, so it falls to the next test.
    if (std::isinf(value)) {
        setFlag(FLT_OF);
        result = makeElement<EInfinity>(value > 0 ? 1 : -1);
    } else if (std::isnan(value)) {
        makeError(result, "NAN");
    } else {
        result = makeElement<Floating>(value);
    }
}

void GeneralProcessor::makeRational(Ptr& result, const RationalValue& value)
{
    // A denominator of 1 yields an Integer, so 6/1 never stays a Rational.
    if (value.getDenominator() == 0)
        makeError(result, "NAN");
    else if (value.getDenominator() == 1)
        result = makeElement<Integer>(value.getNumerator());
    else
        result = makeElement<Rational>(value);
}

void GeneralProcessor::makeFraction(Ptr& result, const int64_t& numerator, const int64_t& denominator)
{
    result = elementOf(*this, plainFraction(numerator, denominator));
}

void GeneralProcessor::makeInfinity(Ptr& result, const int32_t& sign) { result = makeElement<EInfinity>(sign); }

void GeneralProcessor::setComplex(Ptr& result, const Ptr& real, const Ptr& imaginary)
{
    support::requireOperands(PROCESSOR_CONTEXT(setComplex), real, imaginary);
    // The Error test comes first, so an Error paired with an infinity gives an Error; unlike
    // makeError, this path sets no flag. An infinity in either part gives an EInfinity of sign 0.
    if (real->isType(ElementType::Error) || imaginary->isType(ElementType::Error)) {
        result = makeElement<Error>("NAN");
    } else if (real->isType(ElementType::EInfinity) || imaginary->isType(ElementType::EInfinity)) {
        result = makeElement<EInfinity>(0);
    } else if (imaginary->isType(ElementType::Integer) && as<Integer>(imaginary).getValue() == 0) {
        result = real;
    } else {
        result = makeElement<Complex>(real, imaginary);
    }
}

GeneralProcessor::Ptr GeneralProcessor::makePi() { return makeElement<Floating>(3.141592653589793); }

GeneralProcessor::Ptr GeneralProcessor::makeHalfPi() { return makeElement<Floating>(1.5707963267948966); }

namespace {

// Sign and zero tests shared by the predicates: a Floating decides with its
// value, every exact number with its value or numerator.
enum class Sign { None, Negative, Zero, Positive };

// A NaN is neither below nor above zero, so it comes out as Zero.
template <typename T>
Sign signOf(const T& value)
{
    if (value < 0) return Sign::Negative;
    if (value > 0) return Sign::Positive;
    return Sign::Zero;
}

}  // namespace

bool GeneralProcessor::isZero(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isZero), x);
    switch (x->type()) {
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            return isZero(z.getReal()) && isZero(z.getImaginary());
        }
        case ElementType::Integer: return as<Integer>(x).getValue() == 0;
        case ElementType::Floating: return as<Floating>(x).getValue() == 0.0;
        case ElementType::Rational: return as<Rational>(x).getValue().getNumerator() == 0;
        case ElementType::Binary8:
        case ElementType::Binary16:
        case ElementType::Binary32:
        case ElementType::Binary64: return readBinaryWord(x)->bits == 0;
        default: return false;
    }
}

bool GeneralProcessor::isPositiveZero(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isPositiveZero), x);
    if (x->isType(ElementType::Floating)) {
        const double v = as<Floating>(x).getValue();
        return v == 0.0 && !std::signbit(v);
    }
    // Any value that is not Floating goes to isZero, so an Integer 0 counts as a positive zero
    // here and as a negative zero in isNegativeZero.
    return isZero(x);
}

bool GeneralProcessor::isNegativeZero(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isNegativeZero), x);
    if (x->isType(ElementType::Floating)) {
        const double v = as<Floating>(x).getValue();
        return v == 0.0 && std::signbit(v);
    }
    return isZero(x);
}

namespace {

// A Complex, or any other type that is not real, gives None, which makes both isPositive and
// isNegative false; an infinity of sign 0 counts as Zero.
Sign realSign(const ElementPtr& x)
{
    switch (x->type()) {
        case ElementType::Integer: return signOf(as<Integer>(x).getValue());
        case ElementType::Floating: return signOf(as<Floating>(x).getValue());
        case ElementType::Rational: return signOf(as<Rational>(x).getValue().getNumerator());
        case ElementType::EInfinity: return signOf(as<EInfinity>(x).getSign());
        default: return Sign::None;
    }
}

}  // namespace

bool GeneralProcessor::isPositive(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isPositive), x);
    return realSign(x) == Sign::Positive;
}

bool GeneralProcessor::isNegative(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isNegative), x);
    return realSign(x) == Sign::Negative;
}

bool GeneralProcessor::isInEpsilonInverse(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(isInEpsilonInverse), x);
    constexpr double bound = 1.0 / DBL_EPSILON;  // 2^52
    // Only a number or an infinity has an absolute value (an infinity's is
    // Error "NAN", which answers false below).
    if (!support::isNumberOrInfinity(x)) return false;
    // Integer -5 gives 5, below 2^52, so the answer is true; Integer 2^52 converts exactly to the
    // bound, which is not below it, so the answer is false.
    const Ptr a = abs(x);
    switch (a->type()) {
        case ElementType::Integer: return static_cast<double>(as<Integer>(a).getValue()) < bound;
        case ElementType::Floating: return as<Floating>(a).getValue() < bound;
        case ElementType::Rational: return as<Rational>(a).getValue().toDouble() < bound;
        default: return false;
    }
}

}  // namespace engine
