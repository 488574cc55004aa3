#include <cmath>
#include <optional>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_numbers.h"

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

// The sizes an inner product takes: equal and not zero.
void requireProductSizes(const ETuple& left, const ETuple& right)
{
    if (left.getSize() != right.getSize() || left.getSize() == 0)
        throw BadArgument("BAD_TSIZ", PROCESSOR_CONTEXT(innerProduct));
}

// The sum over i of a_i conj(b_i), element by element.
Ptr sumOfProducts(GeneralProcessor& p, const ETuple& left, const ETuple& right)
{
    return support::sumOfTerms(p, left.getSize(), [&](uint64_t i) {
        // Only numbers have a conjugate; any other right element enters as it is.
        const Ptr element = right.getElement(i);
        const Ptr factor = support::isNumber(element) ? p.conj(element) : element;
        return p.mul(left.getElement(i), factor);
    });
}

// The inner product of a tuple with itself, as innerProduct forms it.
Ptr sumOfSquaredModuli(GeneralProcessor& p, const ETuple& tuple)
{
    return support::underOverflowTrap<InvalidValue>(p, PROCESSOR_CONTEXT(innerProduct),
                                                    [&] { return sumOfProducts(p, tuple, tuple); });
}

// The Floating road of the products and norms. A tuple of numbers with a
// Floating value among them has a Floating result; where, besides, a square,
// product or power in the sum would leave the double range, the sum is formed
// on the doubles scaled by powers of two. Exact tuples keep the exact sums.
using support::hasFloatingPart;
using support::isFloating;
using support::isNumber;

enum class ComplexElements { AsParts, AsModulus };

// What reading the values of a tuple found.
struct TupleValues {
    bool numbers = true;           // every element an Integer, Floating, Rational or Complex
    bool floating = false;         // a value is Floating, or a part of one
    bool complexFloating = false;  // a Complex element has a Floating part
};

// Hands the values of a tuple's elements to use in order: a real element's
// value, a Complex element's two parts or its modulus. Stops at an element
// that is no number.
template <typename Use>
TupleValues readValues(const ETuple& tuple, ComplexElements complexes, Use&& use)
{
    TupleValues values;
    for (uint64_t i = 0; i < tuple.getSize(); ++i) {
        const ElementPtr x = tuple.getElement(i);
        if (support::isReal(x)) {
            values.floating = values.floating || isFloating(x);
            use(support::realToDouble(x));
        } else if (isNumber(x)) {
            const auto& z = as<Complex>(x);
            const bool floatingPart = hasFloatingPart(x);
            values.floating = values.floating || floatingPart;
            values.complexFloating = values.complexFloating || floatingPart;
            const double re = support::realToDouble(z.getReal());
            const double im = support::realToDouble(z.getImaginary());
            if (complexes == ComplexElements::AsParts) {
                use(re);
                use(im);
            } else {
                use(std::hypot(re, im));
            }
        } else {
            values.numbers = false;
            break;
        }
    }
    return values;
}

std::vector<double> valuesOf(const ETuple& tuple, ComplexElements complexes)
{
    std::vector<double> values;
    readValues(tuple, complexes, [&](double v) { values.push_back(v); });
    return values;
}

using support::complexValueOfNumber;

// The inner product of two tuples of numbers on the Floating road; nothing
// where the plain sum serves.
std::optional<Ptr> scaledInnerProduct(GeneralProcessor& p, const ETuple& left, const ETuple& right)
{
    support::TermRange products;
    bool floating = false;
    bool complex = false;
    for (uint64_t i = 0; i < left.getSize(); ++i) {
        const ElementPtr x = left.getElement(i);
        const ElementPtr y = right.getElement(i);
        if (support::isReal(x) && support::isReal(y)) {
            floating = floating || isFloating(x) || isFloating(y);
            products.addProduct(support::realToDouble(x), support::realToDouble(y));
            continue;
        }
        if (!isNumber(x) || !isNumber(y)) return std::nullopt;
        complex = true;
        floating = floating || hasFloatingPart(x) || hasFloatingPart(y);
        const support::ComplexValue a = complexValueOfNumber(x);
        const support::ComplexValue b = complexValueOfNumber(y);
        for (const double u : {a.real, a.imaginary})
            for (const double v : {b.real, b.imaginary}) products.addProduct(u, v);
    }
    if (!floating || !products.leaves()) return std::nullopt;
    if (complex) {
        std::vector<support::ComplexValue> x;
        std::vector<support::ComplexValue> y;
        for (uint64_t i = 0; i < left.getSize(); ++i) {
            x.push_back(complexValueOfNumber(left.getElement(i)));
            y.push_back(complexValueOfNumber(right.getElement(i)));
        }
        return support::floatingComplexOf(p, support::scaledComplexDotProduct(x, y));
    }
    const std::vector<double> x = valuesOf(left, ComplexElements::AsParts);
    const std::vector<double> y = valuesOf(right, ComplexElements::AsParts);
    return support::makeFloating(p, support::scaledDotProduct(x, y));
}

// The sum of the squared moduli of a tuple's elements, or its root, on the
// Floating road: a Complex whose imaginary part is a Floating zero where a
// Complex element has a Floating part, as the sum of products of such an element with its
// conjugate is, else a Floating. A value beyond the range is refused as the
// inner product refuses its overflow.
Ptr shapedAsSquaredModuli(GeneralProcessor& p, const TupleValues& tuple, double value)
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
    requireProductSizes(left, right);
    return support::underOverflowTrap<InvalidValue>(*this, context, [&] {
        if (auto scaled = scaledInnerProduct(*this, left, right)) return *scaled;
        return sumOfProducts(*this, left, right);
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
    const ETuple& tuple = requireTuple(context, x);
    requireProductSizes(tuple, tuple);
    support::PowerSumRange squares(2);
    const TupleValues values = readValues(tuple, ComplexElements::AsParts, [&](double v) { squares.add(v); });
    if (values.numbers && values.floating && squares.leaves()) {
        const double norm = support::scaledPowerNorm(valuesOf(tuple, ComplexElements::AsParts), 2);
        return shapedAsSquaredModuli(*this, values, norm);
    }
    return sqrt(sumOfSquaredModuli(*this, tuple));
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
    const ETuple& tuple = requireTuple(context, x);
    requireProductSizes(tuple, tuple);
    support::TermRange squares;
    const TupleValues values = readValues(tuple, ComplexElements::AsParts, [&](double v) { squares.addProduct(v, v); });
    if (values.numbers && values.floating && squares.leaves()) {
        const std::vector<double> parts = valuesOf(tuple, ComplexElements::AsParts);
        return shapedAsSquaredModuli(*this, values, support::scaledDotProduct(parts, parts));
    }
    return sumOfSquaredModuli(*this, tuple);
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
        support::PowerSumRange powers(exponent);
        const TupleValues values = readValues(tuple, ComplexElements::AsModulus, [&](double v) { powers.add(v); });
        // An exact tuple takes the Floating road too where its powers would
        // leave the range: their sum could not be formed exactly either.
        if (values.numbers && powers.leaves())
            return support::makeFloating(
                *this, support::scaledPowerNorm(valuesOf(tuple, ComplexElements::AsModulus), exponent));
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
