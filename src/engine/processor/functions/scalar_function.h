#pragma once

// The functions of one scalar operand (trigonometric, hyperbolic, roots,
// exponential and logarithms) written as parts: a real kernel, a complex form
// and a domain, joined by one dispatch.

#include <cstdint>
#include <type_traits>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/accurate_reals.h"

namespace engine::support {

// Where the domain test places an operand.
enum class Domain {
    Inside,  // a real operand goes to the real kernel, a Complex to the complex form
    Beyond,  // a real operand beyond the real domain: its value continues in complex numbers
};

// One function as its parts. Parameters are what the function takes besides
// its operand (the index of a root, the base of a logarithm); every part
// receives them after the operand.
// - real: the real kernel, for an Integer, Floating or Rational inside the domain.
// - complexForm: the closed formula for a Complex.
// - domain: sees every operand first, whatever its type. It refuses the points
//   where the function has no value (a pole, an angle too large to reduce) with
//   their own exception, and places a real operand inside or beyond the real
//   domain. Null for a function defined on every real number with no such points.
// - beyond: the out-of-domain road, the value of a real operand beyond the real
//   domain. Null where that is the complex form applied to the real operand;
//   a function whose formula would lose digits there has a form of its own.
// - atInfinity: the limits at the infinities; null where an infinity is refused.
template <typename... Parameters>
struct ScalarFunction {
    using Form = ElementPtr (*)(GeneralProcessor&, const ElementPtr&, const Parameters&...);
    using DomainTest = Domain (*)(GeneralProcessor&, const char* context, const ElementPtr&, const Parameters&...);

    const char* context;
    Form real;
    Form complexForm;
    DomainTest domain = nullptr;
    Form beyond = nullptr;
    Form atInfinity = nullptr;
};

// The operand test, the domain test and its road, then the part for the type of
// the operand; every operand that no part takes is refused with the function's
// context.
template <typename... Parameters>
ElementPtr realOrComplex(GeneralProcessor& p, const ScalarFunction<Parameters...>& function, const ElementPtr& x,
                         const std::type_identity_t<Parameters>&... parameters)
{
    requireOperands(function.context, x);
    if (function.domain && function.domain(p, function.context, x, parameters...) == Domain::Beyond) {
        const auto road = function.beyond ? function.beyond : function.complexForm;
        return road(p, x, parameters...);
    }
    switch (x->type()) {
        case ElementType::Integer:
        case ElementType::Floating:
        case ElementType::Rational: return function.real(p, x, parameters...);
        case ElementType::Complex: return function.complexForm(p, x, parameters...);
        case ElementType::EInfinity:
            if (function.atInfinity) return function.atInfinity(p, x, parameters...);
            break;
        default: break;
    }
    rejectType(function.context);
}

// Real kernels. The library's function of the operand's double:
template <double (*library)(double)>
ElementPtr libraryValue(GeneralProcessor& p, const ElementPtr& x)
{
    return makeFloating(p, library(realToDouble(x)));
}

// the same with an exact value at an Integer 0:
template <double (*library)(double), int64_t valueAtZero>
ElementPtr libraryValueExactAtZero(GeneralProcessor& p, const ElementPtr& x)
{
    if (isIntegerZero(x)) return makeInteger(valueAtZero);
    return libraryValue<library>(p, x);
}

// and an accurate function of the operand's distances to 1 and -1.
template <double (*accurate)(const UnitDistances&)>
ElementPtr accurateValue(GeneralProcessor& p, const ElementPtr& x)
{
    return makeFloating(p, accurate(unitDistances(x)));
}

}  // namespace engine::support
