#include <cmath>
#include <optional>
#include <vector>

#include "engine/processor/floating_scaling.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

const ETuple& requireTuple(const char* context, const ElementPtr& x)
{
    if (!x->isType(ElementType::ETuple)) support::rejectType(context);
    return as<ETuple>(x);
}

// The magnitude that an element contributes to a p-norm: its absolute value, a
// Complex its modulus. An infinity enters as it is, for nthPow to refuse (its
// absolute value would be an Error with ERR_CALC raised).
ElementPtr magnitudeOfElement(GeneralProcessor& p, const ElementPtr& x)
{
    if (x->isType(ElementType::EInfinity)) return x;
    return p.abs(x);
}

// The Floating road of the products and norms. A tuple of numbers with a
// Floating value among them has a Floating result; where, besides, a square,
// product or power in the sum would leave the double range, the sum is formed
// on the doubles scaled by powers of two. Exact tuples keep the exact sums.
enum class ComplexElements { Refused, AsParts, AsModulus };

struct FloatingTuple {
    std::vector<double> values;
    bool floating = false;         // a value is Floating, or a part of one
    bool complexFloating = false;  // a Complex element has a Floating part
};

// The values of a tuple whose elements are all numbers with finite values: a
// Complex element refused, or as its two parts, or as its modulus. Nothing for
// any other tuple, which the plain road takes.
std::optional<FloatingTuple> floatingTuple(const ETuple& tuple, ComplexElements complexes)
{
    FloatingTuple result;
    result.values.reserve(static_cast<std::size_t>(tuple.getSize()) * (complexes == ComplexElements::AsParts ? 2 : 1));
    const auto read = [&](const ElementPtr& x) {
        if (x->isType(ElementType::Floating)) result.floating = true;
        return support::realToDouble(x);
    };
    for (uint64_t i = 0; i < tuple.getSize(); ++i) {
        const ElementPtr x = tuple.getElement(i);
        if (support::isReal(x)) {
            result.values.push_back(read(x));
        } else if (x->isType(ElementType::Complex) && complexes != ComplexElements::Refused && !x->isInvalid()) {
            const auto& z = as<Complex>(x);
            const double re = read(z.getReal());
            const double im = read(z.getImaginary());
            if (z.getReal()->isType(ElementType::Floating) || z.getImaginary()->isType(ElementType::Floating))
                result.complexFloating = true;
            if (complexes == ComplexElements::AsParts) {
                result.values.push_back(re);
                result.values.push_back(im);
            } else {
                result.values.push_back(std::hypot(re, im));
            }
        } else {
            return std::nullopt;
        }
        if (!std::isfinite(result.values.back())) return std::nullopt;
    }
    return result;
}

// The sum of the squared moduli of a tuple's elements, or its root, on the
// Floating road: a Complex with the imaginary part 0.0 where a Complex element
// has a Floating part, as the sum of products of such an element with its
// conjugate is, else a Floating. A value beyond the range is refused as the
// inner product refuses its overflow.
Ptr shapedAsSquaredModuli(GeneralProcessor& p, const FloatingTuple& tuple, double value)
{
    return support::underOverflowTrap<InvalidValue>(p, PROCESSOR_CONTEXT(innerProduct), [&] {
        const Ptr real = support::makeFloating(p, value);
        return tuple.complexFloating ? support::setComplex(p, real, support::makeFloating(p, 0.0)) : real;
    });
}

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::innerProduct(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(innerProduct);
    support::requireOperands(context, a, b);
    const ETuple& left = requireTuple(context, a);
    const ETuple& right = requireTuple(context, b);
    if (left.getSize() != right.getSize() || left.getSize() == 0) throw BadArgument("BAD_TSIZ", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        const auto x = floatingTuple(left, ComplexElements::Refused);
        const auto y = x ? floatingTuple(right, ComplexElements::Refused) : std::nullopt;
        if (y && (x->floating || y->floating) && support::dotProductLeavesRange(x->values, y->values))
            return support::makeFloating(*this, support::scaledDotProduct(x->values, y->values));
        return support::sumOfTerms(*this, left.getSize(), [&](uint64_t i) {
            // Only numbers have a conjugate; any other right element enters as it is.
            Ptr factor = right.getElement(i);
            try {
                factor = conj(factor);
            } catch (const BadArgument&) {
            }
            return mul(left.getElement(i), factor);
        });
    });
}

GeneralProcessor::Ptr GeneralProcessor::outerProduct(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(outerProduct);
    support::requireOperands(context, a, b);
    const ETuple& left = requireTuple(context, a);
    const ETuple& right = requireTuple(context, b);
    if (left.getSize() != 3 || right.getSize() != 3 || left.getOrientation() != right.getOrientation())
        throw BadArgument("BAD_TSIZ", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        const ElementVector x = left.getElements();
        const ElementVector y = right.getElements();
        // Each component is the second product minus the first, the first formed first.
        const auto component = [this](const Ptr& f1, const Ptr& f2, const Ptr& s1, const Ptr& s2) {
            const Ptr first = mul(f1, f2);
            const Ptr second = mul(s1, s2);
            return sub(second, first);
        };
        const ElementVector components{component(y[1], x[2], x[1], y[2]), component(x[0], y[2], y[0], x[2]),
                                       component(y[0], x[1], x[0], y[1])};
        return Ptr(makeElement<ETuple>(components, left.getOrientation()));
    });
}

GeneralProcessor::Ptr GeneralProcessor::norm(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(norm);
    support::requireOperands(context, x);
    if (x->isType(ElementType::Complex)) return abs(x);
    if (!x->isType(ElementType::ETuple)) support::rejectType(context);
    const auto parts = floatingTuple(as<ETuple>(x), ComplexElements::AsParts);
    if (parts && parts->floating && support::powerSumLeavesRange(parts->values, 2))
        return shapedAsSquaredModuli(*this, *parts, support::scaledPowerNorm(parts->values, 2));
    return sqrt(innerProduct(x, x));
}

GeneralProcessor::Ptr GeneralProcessor::normSq(const Ptr& x)
{
    constexpr const char* context = PROCESSOR_CONTEXT(normSq);
    support::requireOperands(context, x);
    if (x->isType(ElementType::Complex)) {
        const auto& z = as<Complex>(x);
        const Ptr imaginarySquare = mul(z.getImaginary(), z.getImaginary());
        const Ptr realSquare = mul(z.getReal(), z.getReal());
        return add(realSquare, imaginarySquare);
    }
    if (!x->isType(ElementType::ETuple)) support::rejectType(context);
    const auto parts = floatingTuple(as<ETuple>(x), ComplexElements::AsParts);
    if (parts && parts->floating && support::dotProductLeavesRange(parts->values, parts->values))
        return shapedAsSquaredModuli(*this, *parts, support::scaledDotProduct(parts->values, parts->values));
    return innerProduct(x, x);
}

GeneralProcessor::Ptr GeneralProcessor::lpNorm(const Ptr& t, const Ptr& p)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lpNorm);
    support::requireOperands(context, t, p);
    const ETuple& tuple = requireTuple(context, t);
    if (!p->isType(ElementType::Integer)) support::rejectType(context);
    if (as<Integer>(p).getValue() < 1) throw BadArgument("BAD_VAL", context);
    const auto exponent = static_cast<uint64_t>(as<Integer>(p).getValue());
    Ptr sum = support::makeInteger(0);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        const auto magnitudes = floatingTuple(tuple, ComplexElements::AsModulus);
        if (magnitudes && magnitudes->floating && support::powerSumLeavesRange(magnitudes->values, exponent))
            return support::makeFloating(*this, support::scaledPowerNorm(magnitudes->values, exponent));
        // Each element counts by its magnitude (a Complex by its modulus), so that
        // the norm of a real or complex vector is never negative or complex.
        for (uint64_t i = 0; i < tuple.getSize(); ++i)
            sum = add(sum, nthPow(magnitudeOfElement(*this, tuple.getElement(i)), p));
        return nthRoot(sum, p);
    });
}

GeneralProcessor::Ptr GeneralProcessor::maxNorm(const Ptr& t)
{
    constexpr const char* context = PROCESSOR_CONTEXT(maxNorm);
    support::requireOperands(context, t);
    const ETuple& tuple = requireTuple(context, t);
    // Only a strictly larger magnitude replaces the best one, so the first of
    // equal magnitudes stays; an infinity's magnitude is an Error and never wins.
    Ptr best = support::makeInteger(-1);
    for (uint64_t i = 0; i < tuple.getSize(); ++i) {
        Ptr magnitude = abs(tuple.getElement(i));
        if (isNegative(sub(best, magnitude))) best = std::move(magnitude);
    }
    return best;
}

}  // namespace engine
