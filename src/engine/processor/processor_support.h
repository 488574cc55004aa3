#pragma once

// Helpers shared by the processor's operation families; not part of its interface.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/elements/binary_word.h"
#include "engine/processor/general_processor.h"

// The context text of a processor operation, a static string.
#define PROCESSOR_CONTEXT(name) ("engine::GeneralProcessor::" #name)

namespace engine::support {

[[noreturn]] inline void rejectType(const char* context) { throw BadArgument("BAD_TYPE", context); }

// An invalid Complex holds no parts: there is no value in it to read, so every
// operation refuses it like any other operand type it cannot take. (The other
// invalid elements keep a readable value: a Rational 0/0, a Floating NaN and an
// empty collection are still what their type says.)
inline bool holdsNoValue(const ElementPtr& x) { return x->isType(ElementType::Complex) && x->isInvalid(); }

// The complex and collection forms skip the empty-pointer test, which the
// operations that dispatch to them have made, but still refuse such an operand.
template <typename... Pointers>
void requireReadable(const char* context, const Pointers&... operands)
{
    if ((holdsNoValue(operands) || ...)) rejectType(context);
}

// Every processor operation first rejects an empty operand pointer, then an
// operand that holds no value.
template <typename... Pointers>
void requireOperands(const char* context, const Pointers&... operands)
{
    if ((!operands || ...)) throw TechnicalError("NULLPTR", context);
    requireReadable(context, operands...);
}

// The pairing rule of the two-operand word operations: Booleans pair only with
// Booleans (when the operation has a Boolean form), words of any widths pair
// with each other, the narrower zero-extended; the result takes the wider width
// unless the operation asks for the narrower one.
ElementPtr pairBinary(const char* context, const ElementPtr& a, const ElementPtr& b,
                      const std::function<bool(bool, bool)>& booleanForm,
                      const std::function<uint64_t(uint64_t, uint64_t)>& wordForm, bool narrowerWidth);

// Expression forms of the result factories, for code that builds its result in
// one expression; each behaves exactly as the factory of the same name.
inline ElementPtr makeInteger(int64_t value) { return makeElement<Integer>(value); }

inline ElementPtr makeFloating(GeneralProcessor& p, double value)
{
    ElementPtr result;
    p.makeFloating(result, value);
    return result;
}

inline ElementPtr makeRational(GeneralProcessor& p, const RationalValue& value)
{
    ElementPtr result;
    p.makeRational(result, value);
    return result;
}

inline ElementPtr makeFraction(GeneralProcessor& p, int64_t numerator, int64_t denominator)
{
    ElementPtr result;
    p.makeFraction(result, numerator, denominator);
    return result;
}

inline ElementPtr makeError(GeneralProcessor& p, const char* text)
{
    ElementPtr result;
    p.makeError(result, text);
    return result;
}

inline ElementPtr makeInfinity(GeneralProcessor& p, int32_t sign)
{
    ElementPtr result;
    p.makeInfinity(result, sign);
    return result;
}

inline ElementPtr setComplex(GeneralProcessor& p, const ElementPtr& real, const ElementPtr& imaginary)
{
    ElementPtr result;
    p.setComplex(result, real, imaginary);
    return result;
}

// The number predicates every family reads.
//
// A number is a real (Integer, Rational or Floating: the kind Real) or a
// Complex that holds its two real parts. An invalid Complex holds no parts and
// is no number: no predicate reads into it. An EInfinity stands outside the
// tower and is no number either; isNumberOrInfinity adds it where the
// infinities rank with the numbers. Every other type (Error, string, Boolean,
// binary word, tuple, matrix) answers false. A Floating value is not assumed
// finite: makeFloating never leaves an infinite or NaN one, but an element made
// otherwise may hold one, so a caller that needs a finite value tests it.
inline bool isReal(const ElementPtr& x) { return x->isKind(ElementKind::Real); }

inline bool isFloating(const ElementPtr& x) { return x->isType(ElementType::Floating); }

inline bool isNumber(const ElementPtr& x) { return isReal(x) || (x->isType(ElementType::Complex) && !x->isInvalid()); }

inline bool isNumberOrInfinity(const ElementPtr& x) { return isNumber(x) || x->isType(ElementType::EInfinity); }

// A Floating, or a Complex with a Floating part: the numbers whose
// arithmetic rounds. False for an invalid Complex and for every non-number.
inline bool hasFloatingPart(const ElementPtr& x)
{
    if (!x->isType(ElementType::Complex)) return isFloating(x);
    if (x->isInvalid()) return false;
    const auto& z = as<Complex>(x);
    return isFloating(z.getReal()) || isFloating(z.getImaginary());
}

inline bool isIntegerZero(const ElementPtr& x)
{
    return x->isType(ElementType::Integer) && as<Integer>(x).getValue() == 0;
}

// A real element read as a double: an Integer rounded to the nearest double, a
// Rational by RationalValue::toDouble. The caller has checked isReal.
double realToDouble(const ElementPtr& x);

// An Integer (as n/1) or a Rational read as an exact RationalValue.
RationalValue exactValue(const ElementPtr& x);

// base^exponent, or nothing when it leaves the 64-bit range.
std::optional<int64_t> int64Power(int64_t base, uint64_t exponent);

// A Complex element's parts as doubles, and a value as a Complex of two Floatings.
struct ComplexValue;
ComplexValue complexValueOf(const ElementPtr& z);
ElementPtr floatingComplexOf(GeneralProcessor& p, const ComplexValue& z);
// A number's value as a complex one: a real with a zero imaginary part, a
// Complex by complexValueOf. The caller has checked isNumber. Each part is
// the double of its element (realToDouble), so a Rational or a large Integer
// may round, and a Floating part that is not finite stays so.
ComplexValue complexValueOfNumber(const ElementPtr& x);

// Runs a loop of further operations under a trap on FLT_OF. An overflow to
// infinity inside ends it with "TOO_LRGE" as the exception class TooLarge under
// the caller's context; the trap mask is empty on every way out.
template <typename TooLarge, typename Loop>
ElementPtr underOverflowTrap(GeneralProcessor& p, const char* context, Loop loop)
{
    p.setTrap(FLT_OF);
    try {
        ElementPtr result = loop();
        p.clearTrap();
        return result;
    } catch (const TarvikProcessor::FlagException&) {
        p.clearTrap();
        throw TooLarge("TOO_LRGE", context);
    } catch (...) {
        p.clearTrap();
        throw;
    }
}

// The sum of term(0) + term(1) + ... + term(count - 1), formed left to right with
// the running sum as the left operand of add (of the processor, or of another
// arithmetic with its add); each term is computed just before it is added.
// count is at least 1.
template <typename Arithmetic, typename Term>
auto sumOfTerms(Arithmetic& arithmetic, uint64_t count, Term&& term)
{
    auto sum = term(uint64_t{0});
    for (uint64_t k = 1; k < count; ++k) {
        const auto next = term(k);
        sum = arithmetic.add(sum, next);
    }
    return sum;
}

// Collections built element by element, in index order (a matrix row by row).
// The counts describe collections that exist in memory, so they fit size_t.
template <typename Element>
ElementPtr buildTuple(uint64_t size, int32_t orientation, Element&& element)
{
    ElementVector elements;
    elements.reserve(static_cast<size_t>(size));
    for (uint64_t i = 0; i < size; ++i) elements.push_back(element(i));
    return makeElement<ETuple>(elements, orientation);
}

template <typename Element>
ElementPtr buildMatrix(uint64_t rowCount, uint64_t columnCount, Element&& element)
{
    std::vector<Matrix::Row> rows;
    rows.reserve(static_cast<size_t>(rowCount));
    for (uint64_t i = 0; i < rowCount; ++i) {
        Matrix::Row row;
        row.reserve(static_cast<size_t>(columnCount));
        for (uint64_t j = 0; j < columnCount; ++j) row.push_back(element(i, j));
        rows.push_back(std::move(row));
    }
    return makeElement<Matrix>(std::move(rows));
}

// x / z for a real x and a nonzero Complex z where a part of either is
// Floating: x times the reciprocal of z (floatingReciprocalOfPower's kernel),
// formed on scaled parts, so that it agrees with the reciprocal times x.
// Nothing where the textbook formula serves (exact operands).
std::optional<ElementPtr> realOverComplexBeyondRange(GeneralProcessor& p, const ElementPtr& x, const ElementPtr& z);
// Its kernel on doubles: x times the reciprocal of a finite z other than 0,
// each part rounded once from the scaled product; the plain complex pairs of
// the matrix kernels divide through it too.
ComplexValue realOverComplexOnScaledParts(double x, const ComplexValue& z);

// A Complex with a Floating part and finite parts: its reciprocal and negative
// whole powers are formed on scaled parts (reciprocalOfPower in
// scaled_numbers.h), the same steps whether or not a partial power leaves the
// range, so that both round alike.
bool hasFiniteFloatingPart(const ElementPtr& z);
// 1 / z^k for such a z and k >= 1. An exact zero part leaves an exact zero
// where the product of exact factors does: the imaginary part of every power
// of a real z = x + 0i, the real part of an odd power of z = iy and the
// imaginary part of an even one.
ElementPtr floatingReciprocalOfPower(GeneralProcessor& p, const ElementPtr& z, uint64_t k);

// An angle unit as the argument functions see it: its half and quarter turn
// and its arctangent.
struct TurnUnit {
    ElementPtr (*halfTurn)(GeneralProcessor&);
    ElementPtr (*quarterTurn)(GeneralProcessor&);
    ElementPtr (GeneralProcessor::*atan)(const ElementPtr&);
};

// The argument of a Complex or a real number in the given unit.
ElementPtr argumentIn(GeneralProcessor& processor, const char* context, const ElementPtr& x, const TurnUnit& unit);

}  // namespace engine::support
