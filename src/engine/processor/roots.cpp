#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

// base^exponent for a non-negative base, or nothing when it leaves the 64-bit range.
std::optional<int64_t> exactPower(int64_t base, uint64_t exponent)
{
    int64_t result = 1;
    while (exponent != 0) {
        if ((exponent & 1) != 0) {
            if (mulOverflows(result, base)) return std::nullopt;
            result *= base;
        }
        exponent >>= 1;
        if (exponent != 0) {
            if (mulOverflows(base, base)) return std::nullopt;
            base *= base;
        }
    }
    return result;
}

// The positive m-th root of a positive Integer: exact when the rounded double
// root raised to m gives the radicand back.
GeneralProcessor::Ptr integerRoot(GeneralProcessor& processor, int64_t radicand, uint64_t index)
{
    const double estimate = std::pow(static_cast<double>(radicand), 1.0 / static_cast<double>(index));
    const double rounded = std::round(estimate);
    if (!exceedsInt64(rounded)) {
        const auto root = static_cast<int64_t>(rounded);
        const auto power = exactPower(root, index);
        if (power && *power == radicand) return support::makeInteger(root);
    }
    return support::makeFloating(processor, estimate);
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
                                         std::pow(as<Floating>(x).getValue(), 1.0 / static_cast<double>(magnitude)));
            break;
        default: {
            const RationalValue value = as<Rational>(x).getValue();
            const Ptr m = support::makeInteger(magnitude);
            const Ptr denominatorRoot = nthRoot(support::makeInteger(value.getDenominator()), m);
            const Ptr numeratorRoot = nthRoot(support::makeInteger(value.getNumerator()), m);
            root = div(numeratorRoot, denominatorRoot);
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
        case ElementType::Floating: return support::makeFloating(*this, std::cbrt(as<Floating>(x).getValue()));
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
