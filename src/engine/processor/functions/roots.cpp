#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/processor/functions/complex_function_parts.h"
#include "engine/processor/functions/scalar_function.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine {

namespace {

// The m-th root of a positive double.
double positiveRoot(double v, uint64_t index) { return support::positiveRootOf(support::ScaledReal::of(v), index); }

// The real cube root of v, of the sign of v.
double cubeRoot(double v)
{
    if (v == 0.0 || !std::isfinite(v)) return std::cbrt(v);
    return std::copysign(positiveRoot(std::fabs(v), 3), v);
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
    // The square root is i times the root of the magnitude, exact where that is.
    const int64_t index = as<Integer>(n).getValue();
    if (index == 2) return p.sqrt(x);
    if (index == -2) return p.inv(p.sqrt(x));
    const Ptr radicand = makeElement<Complex>(x, support::makeInteger(0));
    return p.powComplex(radicand, p.inv(n));
}

// The principal root of a Complex (or of a negative real read as one); a
// negative index inverts the root of its magnitude, through the reciprocal
// kernel so that each part keeps its digits.
Ptr complexRoot(GeneralProcessor& p, const Ptr& x, const Ptr& n)
{
    // Past 2^62 every root of a modulus between 2^-1100 and 2^1100 is 1 to
    // within a unit in the last place.
    constexpr uint64_t kLargestIndex = uint64_t{1} << 62;
    const int64_t index = as<Integer>(n).getValue();
    const uint64_t magnitude = index < 0 ? 0 - static_cast<uint64_t>(index) : static_cast<uint64_t>(index);
    const auto z = support::ScaledComplex::of(support::complexValueOf(x));
    // Off the real axis 1 / sqrt(z) is sqrt(1 / z): each part of 1 / z rounds
    // about once, and the square root keeps them, where the reciprocal of the
    // root would add the rounding of the root's modulus to each part.
    if (index == -2 && z.imaginary.mantissa != 0.0)
        return support::floatingComplexOf(
            p, support::principalSquareRootOf(support::scaledReciprocalOfPower(z, 1)).toValue());
    const support::ScaledComplex root =
        magnitude == 1 ? z : support::scaledPrincipalRootOf(z, std::min(magnitude, kLargestIndex));
    const support::ScaledComplex result = index < 0 ? support::scaledReciprocalOfPower(root, 1) : root;
    return support::floatingComplexOf(p, result.toValue());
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
