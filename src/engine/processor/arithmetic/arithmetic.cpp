#include <utility>

#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine {

namespace support {

double realToDouble(const ElementPtr& x) { return PlainNumber::of(x).toDouble(); }

RationalValue exactValue(const ElementPtr& x) { return PlainNumber::of(x).exactValue(); }

ComplexValue complexValueOfNumber(const ElementPtr& x)
{
    if (isReal(x)) return {realToDouble(x), 0.0};
    return complexValueOf(x);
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
    bool hasZeroTests;  // division answers a zero operand before it reads the types
    TowerResult (*onReals)(const PlainNumber&, const PlainNumber&);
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
    towerSum,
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
    towerDifference,
};

constexpr BasicOperation multiplication{
    PROCESSOR_CONTEXT(mul),
    PROCESSOR_CONTEXT(mulScalar),
    &GeneralProcessor::mulScalar,
    &GeneralProcessor::mulInfinity,
    &GeneralProcessor::mulSet,
    &GeneralProcessor::mulComplex,
    &GeneralProcessor::mulBinary,
    false,
    towerProduct,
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
    towerQuotient,
};

// Two real scalars: the highest level of the two decides.
Ptr tower(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    const TowerResult result = op.onReals(PlainNumber::of(a), PlainNumber::of(b));
    if (result.overflowFlag != 0) p.setFlag(result.overflowFlag);
    return elementOf(p, result.value);
}

// Integer, Rational, Floating and EInfinity: the pairs of these are the ones
// the scalar forms take (an infinity form takes every pair of them that holds
// an infinity).
bool isScalar(const Ptr& x) { return support::isReal(x) || x->isType(ElementType::EInfinity); }

Ptr scalarForm(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    if (a->isType(ElementType::EInfinity)) return (p.*op.infinityForm)(a, b);
    if (!support::isReal(a)) support::rejectType(op.scalarContext);
    if (b->isType(ElementType::EInfinity)) return (p.*op.infinityForm)(a, b);
    if (!support::isReal(b)) support::rejectType(op.scalarContext);
    return tower(p, op, a, b);
}

// The zero tests that come before the types in a division: a zero divisor is
// refused, a zero dividend is the quotient itself whatever the divisor is.
// Nothing where neither operand is zero.
Ptr zeroQuotient(GeneralProcessor& p, const Ptr& a, const Ptr& b)
{
    if (p.isZero(b)) throw InvalidValue("DIV_ZERO", division.scalarContext);
    if (p.isZero(a)) return a;
    return nullptr;
}

// The form the operands' types call for: the scalar form for two scalars;
// otherwise (after the zero tests of a division) an Error, a collection, a
// Complex or else a binary word decides, in that order.
Ptr dispatch(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    support::requireOperands(op.genericContext, a, b);
    if (isScalar(a) && isScalar(b)) return (p.*op.scalarForm)(a, b);
    if (op.hasZeroTests) {
        if (Ptr dividend = zeroQuotient(p, a, b)) return dividend;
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

Ptr GeneralProcessor::add(const Ptr& a, const Ptr& b)
{
    // Two Floatings, the common pair of a floating calculation, go straight to
    // the double sum the tower would give them.
    if (a && b && a->isType(ElementType::Floating) && b->isType(ElementType::Floating))
        return support::makeFloating(*this, as<Floating>(a).getValue() + as<Floating>(b).getValue());
    return dispatch(*this, addition, a, b);
}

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
    if (Ptr dividend = zeroQuotient(*this, a, b)) return dividend;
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
