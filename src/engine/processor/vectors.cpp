#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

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

}  // namespace

GeneralProcessor::Ptr GeneralProcessor::innerProduct(const Ptr& a, const Ptr& b)
{
    constexpr const char* context = PROCESSOR_CONTEXT(innerProduct);
    support::requireOperands(context, a, b);
    const ETuple& left = requireTuple(context, a);
    const ETuple& right = requireTuple(context, b);
    if (left.getSize() != right.getSize() || left.getSize() == 0) throw BadArgument("BAD_TSIZ", context);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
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
    if (x->isType(ElementType::ETuple)) return sqrt(innerProduct(x, x));
    support::rejectType(context);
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
    if (x->isType(ElementType::ETuple)) return innerProduct(x, x);
    support::rejectType(context);
}

GeneralProcessor::Ptr GeneralProcessor::lpNorm(const Ptr& t, const Ptr& p)
{
    constexpr const char* context = PROCESSOR_CONTEXT(lpNorm);
    support::requireOperands(context, t, p);
    const ETuple& tuple = requireTuple(context, t);
    if (!p->isType(ElementType::Integer)) support::rejectType(context);
    if (as<Integer>(p).getValue() < 1) throw BadArgument("BAD_VAL", context);
    Ptr sum = support::makeInteger(0);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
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
