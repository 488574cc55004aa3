/*
 * The four basic operations share one path through a table of forms, one BasicOperation each.
 * dispatch tries the operation's scalar form first. Only when that form throws does it choose an
 * Error, collection, Complex or binary form by the operand types. The scalar forms send a pair
 * holding an infinity to the infinity form and two reals to the numeric tower, and the tower's
 * overflow flag is recorded on the processor. mod and quot work apart from this path, on two
 * Integers only.
 */
#include <utility>

#include "engine/processor/general_processor.h"
#include "engine/processor/plain_number.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace support {

double realToDouble(const ElementPtr& x) { return PlainNumber::of(x).toDouble(); }

RationalValue exactValue(const ElementPtr& x) { return PlainNumber::of(x).exactValue(); }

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
    // True for multiplication and division: an InvalidValue from their scalar form, such as the
    // DIV_ZERO of divScalar, leaves dispatch instead of falling through to the type-chosen forms.
    bool invalidValuePassesOut;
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
    true,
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
    // The flag is recorded on the processor, but the result is still returned, so an overflow does
    // not stop the calculation.
    if (result.overflowFlag != 0) p.setFlag(result.overflowFlag);
    return elementOf(p, result.value);
}

Ptr scalarForm(GeneralProcessor& p, const BasicOperation& op, const Ptr& a, const Ptr& b)
{
    // An infinity on the left goes to the infinity form whatever b is. Only after a is known to be
    // real is b tested, so a non-real a is rejected even when b is an infinity.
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
        // For add and sub the InvalidValue is dropped as well, and the pair goes on to the type
        // tests below.
        if (op.invalidValuePassesOut) throw;
    } catch (const BadArgument&) {
    }
    // The order of these tests decides mixed pairs: an Error with a Complex gives ERROR, and a
    // collection with a Complex goes to the collection form.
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
    // Checked under the scalar context, so a refusal on a direct call names addScalar rather than
    // add.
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
    // The zero divisor is tested first, so 0/0 is refused rather than answered 0. A zero dividend
    // then returns a itself, keeping its type, without reaching the tower.
    if (isZero(b)) throw InvalidValue("DIV_ZERO", division.scalarContext);
    if (isZero(a)) return a;
    return scalarForm(*this, division, a, b);
}

Ptr GeneralProcessor::mod(const Ptr& a, const Ptr& b)
{
    const auto [dividend, divisor] = integerDivisionOperands(PROCESSOR_CONTEXT(mod), a, b);
    // -2^63 % -1 overflows in the hardware division although the remainder is 0.
    if (divisor == -1) return support::makeInteger(0);
    // C++ % truncates toward zero, so the remainder takes the sign of the dividend: -7 mod 3 is -1
    // and 7 mod -3 is 1.
    return support::makeInteger(dividend % divisor);
}

Ptr GeneralProcessor::quot(const Ptr& a, const Ptr& b)
{
    const auto [dividend, divisor] = integerDivisionOperands(PROCESSOR_CONTEXT(quot), a, b);
    // When divOverflows reports the pair, INT_OF is set and the quotient is given as a double
    // instead of an Integer.
    if (divOverflows(dividend, divisor)) {
        setFlag(INT_OF);
        return support::makeFloating(*this, static_cast<double>(dividend) / static_cast<double>(divisor));
    }
    // Integer division truncates toward zero: -7 quot 2 is -3.
    return support::makeInteger(dividend / divisor);
}

}  // namespace engine
