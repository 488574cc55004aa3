#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/processor/accurate_reals.h"
#include "engine/processor/complex_function_parts.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scalar_function.h"
#include "engine/processor/scaled_numbers.h"

namespace engine {

namespace {

// The real cube root of v, exact where v is the cube of a double: the library's
// root, which may miss by a unit in the last place, takes one Newton step
// against the residual v - r^3, formed without rounding error. v is first scaled
// by a power of 8 so that the cube and its error terms stay normal doubles.
double cubeRoot(double v)
{
    if (v == 0.0 || !std::isfinite(v)) return std::cbrt(v);
    const auto shift = static_cast<int>(support::binaryExponentOf(v) / 3);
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
    const int64_t exponent = support::binaryExponentOf(v);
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

using Ptr = GeneralProcessor::Ptr;

// A negative real radicand has the principal complex root, for odd and even
// indices alike: the real negative root is never chosen.
support::Domain positiveOrComplex(GeneralProcessor& p, const char*, const Ptr& x, const Ptr&)
{
    return support::isReal(x) && p.isNegative(x) ? support::Domain::Beyond : support::Domain::Inside;
}

Ptr principalRootOfNegative(GeneralProcessor& p, const Ptr& x, const Ptr& n)
{
    const Ptr radicand = makeElement<Complex>(x, support::makeInteger(0));
    return p.powComplex(radicand, p.inv(n));
}

// |z|^(1/index) for a modulus held as a scaled real: the root of a modulus
// beyond the double range, or below the normal range, is an ordinary double.
support::ScaledReal rootOfModulus(const support::ScaledReal& modulus, int64_t index)
{
    // Past 2^62 every root of a modulus between 2^-1100 and 2^1100 is 1 to
    // within a unit in the last place.
    constexpr uint64_t kLargestIndex = uint64_t{1} << 62;
    const uint64_t magnitude = index < 0 ? 0 - static_cast<uint64_t>(index) : static_cast<uint64_t>(index);
    const support::ScaledReal root =
        magnitude == 1 ? modulus
                       : support::ScaledReal::of(support::positiveRootOf(modulus, std::min(magnitude, kLargestIndex)));
    return index < 0 ? root.reciprocal() : root;
}

// The root of the modulus at the argument divided by the index; a modulus the
// doubles cannot hold (see needsScaledModulus) stays scaled until it
// multiplies the cosine and sine.
Ptr complexRoot(GeneralProcessor& p, const Ptr& x, const Ptr& n)
{
    const Ptr angle = p.div(p.argRadian(x), n);
    if (const auto modulus = support::modulusBeyondDoubles(x)) {
        const support::ScaledReal root = rootOfModulus(*modulus, as<Integer>(n).getValue());
        const auto part = [&](const Ptr& unitPart) {
            if (support::isIntegerZero(unitPart)) return unitPart;
            return support::makeFloating(
                p, support::scaledBy(root.mantissa * support::realToDouble(unitPart), root.exponent));
        };
        const Ptr real = part(p.cosRadian(angle));
        return support::setComplex(p, real, part(p.sinRadian(angle)));
    }
    const Ptr modulus = p.nthRoot(p.abs(x), n);
    const Ptr real = p.mul(modulus, p.cosRadian(angle));
    const Ptr imaginary = p.mul(modulus, p.sinRadian(angle));
    return support::setComplex(p, real, imaginary);
}

// The root of a positive real radicand, exact where it can be; a negative index
// inverts the root of its magnitude.
Ptr realRoot(GeneralProcessor& p, const Ptr& x, const Ptr& n)
{
    const int64_t index = as<Integer>(n).getValue();
    // The most negative index has no 64-bit magnitude: its root is taken on
    // doubles, inverted by the negative exponent itself.
    if (isInt64Min(index)) {
        return support::makeFloating(p, std::pow(support::realToDouble(x), 1.0 / static_cast<double>(index)));
    }
    const int64_t magnitude = index < 0 ? -index : index;
    Ptr root;
    switch (x->type()) {
        case ElementType::Integer:
            root = integerRoot(p, as<Integer>(x).getValue(), static_cast<uint64_t>(magnitude));
            break;
        case ElementType::Floating:
            root = support::makeFloating(p, positiveRoot(as<Floating>(x).getValue(), static_cast<uint64_t>(magnitude)));
            break;
        default: {
            const RationalValue value = as<Rational>(x).getValue();
            const Ptr m = support::makeInteger(magnitude);
            const Ptr denominatorRoot = p.nthRoot(support::makeInteger(value.getDenominator()), m);
            const Ptr numeratorRoot = p.nthRoot(support::makeInteger(value.getNumerator()), m);
            root = keepsQuotientOfRoots(value, numeratorRoot, denominatorRoot)
                       ? p.div(numeratorRoot, denominatorRoot)
                       : support::makeFloating(p, rationalRoot(value, magnitude));
            break;
        }
    }
    return index < 0 ? p.inv(root) : root;
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::nthRoot(const Ptr& x, const Ptr& n)
{
    constexpr const char* context = PROCESSOR_CONTEXT(nthRoot);
    static constexpr support::ScalarFunction<Ptr> root{context, realRoot, complexRoot, positiveOrComplex,
                                                       principalRootOfNegative};
    support::requireOperands(context, x, n);
    if (!n->isType(ElementType::Integer)) support::rejectType(context);
    if (as<Integer>(n).getValue() == 0) throw BadArgument("DIV_ZERO", context);
    if (isZero(x)) {
        if (isNegative(n)) throw InvalidValue("ZPOWN", context);
        return x->clone();
    }
    return support::realOrComplex(*this, root, x, n);
}

GeneralProcessor::Ptr GeneralProcessor::sqrt(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(sqrt), x);
    // A positive Floating has the real root that the way through nthRoot comes to.
    if (x->isType(ElementType::Floating) && as<Floating>(x).getValue() > 0)
        return support::makeFloating(*this, positiveRoot(as<Floating>(x).getValue(), 2));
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
