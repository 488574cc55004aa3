#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace support {

double realToDouble(const ElementPtr& x)
{
    switch (x->type()) {
        case ElementType::Integer: return static_cast<double>(as<Integer>(x).getValue());
        case ElementType::Rational: return as<Rational>(x).getValue().toDouble();
        default: return as<Floating>(x).getValue();
    }
}

RationalValue exactValue(const ElementPtr& x)
{
    if (x->isType(ElementType::Integer)) return RationalValue(as<Integer>(x).getValue(), 1);
    return as<Rational>(x).getValue();
}

}  // namespace support

namespace {

using Ptr = GeneralProcessor::Ptr;
using Form = Ptr (GeneralProcessor::*)(const Ptr&, const Ptr&);

// One of the four basic operations as the numeric tower and the generic
// dispatch see it.
struct BasicOperation {
    const char* genericContext;
    const char* scalarContext;
    Form scalarForm;
    Form infinityForm;
    Form collectionForm;
    Form complexForm;
    Form binaryForm;
    bool invalidValuePassesOut;
    bool integerZeroAbsorbsFloating;                        // Integer 0 times any Floating is Integer 0
    int64_t (*onIntegers)(const int64_t&, const int64_t&);  // checked; null for division
    RationalValue (*onRationals)(const RationalValue&, const RationalValue&);
    double (*onDoubles)(double, double);
};

constexpr BasicOperation addition{
    PROCESSOR_CONTEXT(add),
    PROCESSOR_CONTEXT(addScalar),
    &GeneralProcessor::addScalar,
    &GeneralProcessor::addInfinity,
    &GeneralProcessor::addSet,
    &GeneralProcessor::addComplex,
    &GeneralProcessor::addBinary,
    false,
    false,
    checkedAdd,
    [](const RationalValue& a, const RationalValue& b) { return a + b; },
    [](double a, double b) { return a + b; },
};

constexpr BasicOperation subtraction{
    PROCESSOR_CONTEXT(sub),
    PROCESSOR_CONTEXT(subScalar),
    &GeneralProcessor::subScalar,
    &GeneralProcessor::subInfinity,
    &GeneralProcessor::subSet,
    &GeneralProcessor::subComplex,
    &GeneralProcessor::subBinary,
    false,
    false,
    checkedSub,
    [](const RationalValue& a, const RationalValue& b) { return a - b; },
    [](double a, double b) { return a - b; },
};

constexpr BasicOperation multiplication{
    PROCESSOR_CONTEXT(mul),
    PROCESSOR_CONTEXT(mulScalar),
    &GeneralProcessor::mulScalar,
    &GeneralProcessor::mulInfinity,
    &GeneralProcessor::mulSet,
    &GeneralProcessor::mulComplex,
    &GeneralProcessor::mulBinary,
    true,
    true,
    checkedMul,
    [](const RationalValue& a, const RationalValue& b) { return a * b; },
    [](double a, double b) { return a * b; },
};

constexpr BasicOperation division{
    PROCESSOR_CONTEXT(div),
    PROCESSOR_CONTEXT(divScalar),
    &GeneralProcessor::divScalar,
    &GeneralProcessor::divInfinity,
    &GeneralProcessor::divSet,
    &GeneralProcessor::divComplex,
    &GeneralProcessor::divBinary,
    true,
    false,
    nullptr,
    [](const RationalValue& a, const RationalValue& b) { return a / b; },
    [](double a, double b) { return a / b; },
};

// Integer / Integer: exact, as a fraction where the quotient is not whole.
Ptr divideIntegers(GeneralProcessor& p, int64_t a, int64_t b)
{
    if (divOverflows(a, b)) {
        p.setFlag(INT_OF);
        return support::makeFloating(p, static_cast<double>(a) / static_cast<double>(b));
    }
    if (a % b == 0) return support::makeInteger(a / b);
    // A dividend of -2^63 over a positive divisor that does not divide it has no
    // Rational form; it degrades like every other Rational overflow.
    return support::exactOrFloating(
        p, RAT_OF, [&] { return support::makeFraction(p, a, b); },
        [&] { return static_cast<double>(a) / static_cast<double>(b); });
}

// Two real scalars: the highest level of the two decides.
Ptr tower(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    const auto inDoubles = [&] { return op.onDoubles(support::realToDouble(a), support::realToDouble(b)); };
    if (a->isType(ElementType::Floating) || b->isType(ElementType::Floating)) {
        if (op.integerZeroAbsorbsFloating && (support::isIntegerZero(a) || support::isIntegerZero(b)))
            return support::makeInteger(0);
        return support::makeFloating(p, inDoubles());
    }
    if (a->isType(ElementType::Integer) && b->isType(ElementType::Integer)) {
        const int64_t x = as<Integer>(a).getValue();
        const int64_t y = as<Integer>(b).getValue();
        if (!op.onIntegers) return divideIntegers(p, x, y);
        return support::exactOrFloating(
            p, INT_OF, [&] { return support::makeInteger(op.onIntegers(x, y)); }, inDoubles);
    }
    return support::exactOrFloating(
        p, RAT_OF,
        [&] { return support::makeRational(p, op.onRationals(support::exactValue(a), support::exactValue(b))); },
        inDoubles);
}

Ptr scalarForm(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    if (a->isType(ElementType::EInfinity)) return (p.*op.infinityForm)(a, b);
    if (!support::isReal(a)) support::rejectType(op.scalarContext);
    if (b->isType(ElementType::EInfinity)) return (p.*op.infinityForm)(a, b);
    if (!support::isReal(b)) support::rejectType(op.scalarContext);
    return tower(p, op, a, b);
}

// The scalar form first; a pair it rejects goes to the form its types call for.
Ptr dispatch(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    support::requireOperands(op.genericContext, a, b);
    try {
        return (p.*op.scalarForm)(a, b);
    } catch (const InvalidValue&) {
        if (op.invalidValuePassesOut) throw;
    } catch (const BadArgument&) {
    }
    if (a->isType(ElementType::Error) || b->isType(ElementType::Error)) return support::makeError(p, "ERROR");
    if (a->isKind(ElementKind::Collection) || b->isKind(ElementKind::Collection)) return (p.*op.collectionForm)(a, b);
    if (a->isType(ElementType::Complex) || b->isType(ElementType::Complex)) return (p.*op.complexForm)(a, b);
    return (p.*op.binaryForm)(a, b);
}

// The two Integers of mod and quot, with a zero divisor refused.
std::pair<int64_t, int64_t> integerDivisionOperands(const char* context, const Ptr& a, const Ptr& b)
{
    support::requireOperands(context, a, b);
    if (!a->isType(ElementType::Integer)) support::rejectType(context);
    if (!b->isType(ElementType::Integer)) support::rejectType(context);
    const int64_t divisor = as<Integer>(b).getValue();
    if (divisor == 0) throw BadArgument("DIV_ZERO", context);
    return {as<Integer>(a).getValue(), divisor};
}

}  // namespace

Ptr GeneralProcessor::add(const Ptr& a, const Ptr& b) { return dispatch(*this, addition, a, b); }

Ptr GeneralProcessor::sub(const Ptr& a, const Ptr& b) { return dispatch(*this, subtraction, a, b); }

Ptr GeneralProcessor::mul(const Ptr& a, const Ptr& b) { return dispatch(*this, multiplication, a, b); }

Ptr GeneralProcessor::div(const Ptr& a, const Ptr& b) { return dispatch(*this, division, a, b); }

Ptr GeneralProcessor::addScalar(const Ptr& a, const Ptr& b)
{
    support::requireOperands(addition.scalarContext, a, b);
    return scalarForm(*this, addition, a, b);
}

Ptr GeneralProcessor::subScalar(const Ptr& a, const Ptr& b)
{
    support::requireOperands(subtraction.scalarContext, a, b);
    return scalarForm(*this, subtraction, a, b);
}

Ptr GeneralProcessor::mulScalar(const Ptr& a, const Ptr& b)
{
    support::requireOperands(multiplication.scalarContext, a, b);
    return scalarForm(*this, multiplication, a, b);
}

Ptr GeneralProcessor::divScalar(const Ptr& a, const Ptr& b)
{
    support::requireOperands(division.scalarContext, a, b);
    if (isZero(b)) throw InvalidValue("DIV_ZERO", division.scalarContext);
    if (isZero(a)) return a;
    return scalarForm(*this, division, a, b);
}

Ptr GeneralProcessor::mod(const Ptr& a, const Ptr& b)
{
    const auto [dividend, divisor] = integerDivisionOperands(PROCESSOR_CONTEXT(mod), a, b);
    // -2^63 % -1 overflows in the hardware division although the remainder is 0.
    if (divisor == -1) return support::makeInteger(0);
    return support::makeInteger(dividend % divisor);
}

Ptr GeneralProcessor::quot(const Ptr& a, const Ptr& b)
{
    const auto [dividend, divisor] = integerDivisionOperands(PROCESSOR_CONTEXT(quot), a, b);
    if (divOverflows(dividend, divisor)) {
        setFlag(INT_OF);
        return support::makeFloating(*this, static_cast<double>(dividend) / static_cast<double>(divisor));
    }
    return support::makeInteger(dividend / divisor);
}

}  // namespace engine
