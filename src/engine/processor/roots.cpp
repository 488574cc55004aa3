#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// The real cube root of v, exact where v is the cube of a double: the library's
// root, which may miss by a unit in the last place, takes one Newton step
// against the residual v - r^3, formed without rounding error. v is first scaled
// by a power of 8 so that the cube and its error terms stay normal doubles.
double cubeRoot(double v)
{
    if (v == 0.0 || !std::isfinite(v)) return std::cbrt(v);
    int exponent = 0;
    std::frexp(v, &exponent);
    const int shift = exponent / 3;
    const double scaled = std::ldexp(v, -3 * shift);
    const double root = std::cbrt(scaled);
    const double square = root * root;
    const double squareError = std::fma(root, root, -square);
    const double cube = square * root;
    const double cubeError = std::fma(square, root, -cube);
    const double residual = ((scaled - cube) - cubeError) - squareError * root;
    return std::ldexp(root + residual / (3.0 * square), shift);
}

// The m-th root of a positive double. The library's square and cube roots are
// as accurate as a double allows. Other indices start from pow(v, 1/m), whose
// exponent 1/m is rounded, an error that the logarithm of v magnifies; one Newton
// step removes it. v is first scaled by a power of 2^m so that the m-th power of
// the estimate stays a normal double.
double positiveRoot(double v, uint64_t index)
{
    if (index == 2) return std::sqrt(v);
    if (index == 3) return cubeRoot(v);
    const auto m = static_cast<double>(index);
    int exponent = 0;
    std::frexp(v, &exponent);
    const int64_t shift = exponent / static_cast<int64_t>(index);  // |shift * index| <= |exponent|
    const double scaled = std::ldexp(v, static_cast<int>(-shift * static_cast<int64_t>(index)));
    const double estimate = std::pow(scaled, 1.0 / m);
    const double power = std::pow(estimate, m);
    const double root = std::isnormal(power) ? estimate - estimate * ((power / scaled - 1.0) / m) : estimate;
    return std::ldexp(root, static_cast<int>(shift));
}

// The positive m-th root of a positive Integer: exact when the rounded double
// root raised to m gives the radicand back.
GeneralProcessor::Ptr integerRoot(GeneralProcessor& processor, int64_t radicand, uint64_t index)
{
    const double estimate = positiveRoot(static_cast<double>(radicand), index);
    const double rounded = std::round(estimate);
    if (!exceedsInt64(rounded)) {
        const auto root = static_cast<int64_t>(rounded);
        const auto power = support::int64Power(root, index);
        if (power && *power == radicand) return support::makeInteger(root);
    }
    return support::makeFloating(processor, estimate);
}

// The quotient of the roots of numerator and denominator stands where both
// roots are exact, or where a part is not positive (the roots of those parts
// decide what the quotient is).
bool keepsQuotientOfRoots(const RationalValue& value, const GeneralProcessor::Ptr& numeratorRoot,
                          const GeneralProcessor::Ptr& denominatorRoot)
{
    if (value.getNumerator() <= 0 || value.getDenominator() <= 0) return true;
    return numeratorRoot->isType(ElementType::Integer) && denominatorRoot->isType(ElementType::Integer);
}

// The m-th root of a positive p/q that is not exact, from p/q itself: a quotient
// of two rounded roots would round three times.
double rationalRoot(const RationalValue& value, int64_t index)
{
    return support::accuratePower(support::quotientOf(value.getNumerator(), value.getDenominator()),
                                  support::quotientOf(1, index));
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::nthRoot(const Ptr& x, const Ptr& n)
{
    constexpr const char* context = PROCESSOR_CONTEXT(nthRoot);
    support::requireOperands(context, x, n);
    if (!n->isType(ElementType::Integer)) support::rejectType(context);
    const int64_t index = as<Integer>(n).getValue();
    if (index == 0) throw BadArgument("DIV_ZERO", context);
    if (isZero(x)) {
        if (index < 0) throw InvalidValue("ZPOWN", context);
        return x->clone();
    }
    if (support::isReal(x) && isNegative(x)) {
        const Ptr radicand = std::make_shared<Complex>(x, support::makeInteger(0));
        return powComplex(radicand, inv(n));
    }
    if (x->isType(ElementType::Complex)) {
        const Ptr angle = div(argRadian(x), n);
        const Ptr modulus = nthRoot(abs(x), n);
        const Ptr real = mul(modulus, cosRadian(angle));
        const Ptr imaginary = mul(modulus, sinRadian(angle));
        return support::setComplex(*this, real, imaginary);
    }
    if (!support::isReal(x)) support::rejectType(context);

    // The most negative index has no 64-bit magnitude: its root is taken on
    // doubles, inverted by the negative exponent itself.
    if (isInt64Min(index)) {
        return support::makeFloating(*this, std::pow(support::realToDouble(x), 1.0 / static_cast<double>(index)));
    }
    const int64_t magnitude = index < 0 ? -index : index;
    Ptr root;
    switch (x->type()) {
        case ElementType::Integer:
            root = integerRoot(*this, as<Integer>(x).getValue(), static_cast<uint64_t>(magnitude));
            break;
        case ElementType::Floating:
            root = support::makeFloating(*this,
                                         positiveRoot(as<Floating>(x).getValue(), static_cast<uint64_t>(magnitude)));
            break;
        default: {
            const RationalValue value = as<Rational>(x).getValue();
            const Ptr m = support::makeInteger(magnitude);
            const Ptr denominatorRoot = nthRoot(support::makeInteger(value.getDenominator()), m);
            const Ptr numeratorRoot = nthRoot(support::makeInteger(value.getNumerator()), m);
            root = keepsQuotientOfRoots(value, numeratorRoot, denominatorRoot)
                       ? div(numeratorRoot, denominatorRoot)
                       : support::makeFloating(*this, rationalRoot(value, magnitude));
            break;
        }
    }
    return index < 0 ? inv(root) : root;
}

GeneralProcessor::Ptr GeneralProcessor::sqrt(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(sqrt), x);
    const Ptr two = support::makeInteger(2);
    if (isNegative(x)) return support::setComplex(*this, support::makeInteger(0), nthRoot(neg(x), two));
    return nthRoot(x, two);
}

GeneralProcessor::Ptr GeneralProcessor::cbrt(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(cbrt);
    support::requireOperands(context, x);
    switch (x->type()) {
        case ElementType::Complex:
        case ElementType::Integer:
        case ElementType::Rational: return nthRoot(x, support::makeInteger(3));
        // The real cube root keeps the sign of a negative Floating.
        case ElementType::Floating: return support::makeFloating(*this, cubeRoot(as<Floating>(x).getValue()));
        default: support::rejectType(context);
    }
}

GeneralProcessor::Ptr GeneralProcessor::hypot(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(hypot);
    support::requireOperands(context, a, b);
    if (!support::isReal(a) || !support::isReal(b)) support::rejectType(context);
    Ptr divisor = abs(b);
    Ptr dividend = abs(a);
    if (isZero(dividend) || isZero(divisor)) return add(dividend, divisor);
    // |b| is the divisor unless the squared quotient would overflow a double,
    // which would turn a perfectly finite modulus into an infinity. Only
    // Floating magnitudes can get there, and the test divides plain doubles so
    // that no flag is raised for it. A NaN or infinite Floating has no real
    // magnitude (its abs is an Error or an EInfinity) and is left to the
    // arithmetic.
    if (support::isReal(dividend) && support::isReal(divisor)) {
        const double quotient = support::realToDouble(dividend) / support::realToDouble(divisor);
        if (std::isinf(quotient * quotient)) std::swap(dividend, divisor);
    }
    const Ptr ratio = div(dividend, divisor);
    const Ptr radicand = add(support::makeInteger(1), square(ratio));
    return mul(divisor, sqrt(radicand));
}

}  // namespace engine
