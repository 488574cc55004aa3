#pragma once

// The four arithmetics the matrix kernels run on: the elements, every step a
// generic operation of the processor; plain numbers, every step the same
// operation of the tower without an element; plain complex pairs, every step
// the operation of the complex forms on such numbers; and bare 64-bit
// integers, for Integers that stay Integers. The plain ones hand anything
// else back to a wider arithmetic before they have raised a flag.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/processor/arithmetic/plain_complex.h"
#include "engine/processor/arithmetic/plain_number.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/matrices/matrix_scaling.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled/scaled_folds.h"
#include "engine/processor/scaled/scaled_numbers.h"

namespace engine::kernels {

template <typename Value>
using Rows = std::vector<std::vector<Value>>;

// Every step a generic operation of the processor.
class ElementArithmetic {
public:
    using Value = ElementPtr;

    explicit ElementArithmetic(GeneralProcessor& processor) : processor(processor) {}

    // Whether a value may be a Complex, whose determinant's product goes on
    // on plain pairs.
    static constexpr bool carriesComplex = true;

    static Value integer(int64_t value) { return support::makeInteger(value); }
    // Never: a zero product may change an element of another type (a Complex, an
    // infinity, a binary word) that it is subtracted from.
    static bool skipsRowOperation(const Value&) { return false; }
    // Never: an element divided by 1 is not always itself (an Error, for one,
    // becomes another and raises ERR_CALC).
    static bool keepsEveryDividend(const Value&) { return false; }

    // Never: a step that cannot go on throws.
    static bool hasGivenUp() { return false; }

    // For a scaled matrix (matrix_scaling.h), the choice of a pivot and the
    // product of a determinant: an entry as it is; a double as a Floating
    // (through makeFloating, an infinity with FLT_OF) and two as a Complex; a
    // number times 2^exponent, a Complex part by part; the magnitude of a
    // value, a Complex's by its larger part; the value a running product of
    // plain numbers left, and the flags its steps held back.
    static Value entry(const ElementPtr& x) { return x; }
    static bool isComplex(const Value& x) { return x->isType(ElementType::Complex); }
    static double magnitude(const Value& x);
    Value floating(double x) { return support::makeFloating(processor, x); }
    Value floatingComplex(const support::ComplexValue& z) { return support::floatingComplexOf(processor, z); }
    Value timesPowerOfTwo(const Value& x, int64_t exponent);
    Value ofPlain(const PlainNumber& x) { return elementOf(processor, x); }
    Value ofPlain(const support::PlainComplex& z) { return elementOf(processor, z); }
    void holdFlags(int32_t flags)
    {
        if (flags != 0) processor.setFlag(flags);
    }

    bool isZero(const Value& x) { return processor.isZero(x); }
    Value neg(const Value& x) { return processor.neg(x); }
    Value add(const Value& a, const Value& b) { return processor.add(a, b); }
    Value sub(const Value& a, const Value& b) { return processor.sub(a, b); }
    Value mul(const Value& a, const Value& b) { return processor.mul(a, b); }
    Value div(const Value& a, const Value& b) { return processor.div(a, b); }

private:
    GeneralProcessor& processor;
};

// Every step the tower on plain numbers, its flags held back until the kernel
// is done. The numbers it carries are Integers, Rationals in lowest terms with
// a denominator of at least 2 and finite Floatings; at an entry or a step that
// leaves them it gives up as the bare integers do, and the kernel stops at its
// next check and starts again on elements. Only an overflow to infinity under
// a trap on FLT_OF, where the element path would end too, throws: that raises
// the flags and FLT_OF, and the trap throws.
class PlainArithmetic {
public:
    using Value = PlainNumber;

    explicit PlainArithmetic(GeneralProcessor& processor) : processor(processor) {}

    static constexpr bool carriesComplex = false;

    // Whether holding the flags back changes nothing: no flag but FLT_OF is
    // trapped, and no trapped flag is raised already (the element path would
    // throw at its first flag).
    static bool canStandIn(const GeneralProcessor& processor);
    // The plain number of an entry that the kernels carry; any other entry
    // gives up.
    Value entry(const ElementPtr& x);

    static Value integer(int64_t value) { return PlainNumber::ofInteger(value); }
    // A row operation whose multiplier is the Integer 0 changes nothing: every
    // product with it is the Integer 0, and subtracting the Integer 0 leaves an
    // Integer, a Rational in lowest terms with a positive denominator and every
    // Floating, -0.0 included, as they are, with no flag. A Floating zero
    // multiplier does change the row (an Integer minus 0.0 is a Floating).
    static bool skipsRowOperation(const Value& multiplier) { return multiplier.isIntegerZero(); }
    // The Integer 1 as divisor: an Integer, a Rational in lowest terms and a
    // finite double divided by 1 keep their value exactly and raise nothing.
    static bool keepsEveryDividend(const Value& divisor) { return divisor.isInteger() && divisor.getInteger() == 1; }

    // Whether an entry or a step has left plain numbers: the values no longer
    // mean anything, and nothing held back is raised.
    bool hasGivenUp() const { return gaveUp; }
    // The negation of -2^63 leaves plain numbers.
    Value negatedBeyondRange(const Value&) { return giveUp(); }

    // As the element arithmetic's, for finite entries; a value times
    // 2^exponent may be infinite, which elementOf turns into an infinity with
    // FLT_OF.
    static double magnitude(const Value& x) { return std::fabs(x.toDouble()); }
    static Value floating(double x) { return PlainNumber::ofFloating(x); }
    static Value timesPowerOfTwo(const Value& x, int64_t exponent);
    static Value ofPlain(const PlainNumber& x) { return x; }
    void holdFlags(int32_t flags) { heldFlags |= flags; }

    bool isZero(const Value& x) { return x.isZero(); }
    // Only the sign of the determinant, the Integer 1 or -1, is negated.
    Value neg(const Value& x);
    Value add(const Value& a, const Value& b)
    {
        const auto onIntegers = [](int64_t x, int64_t y, int64_t* sum) { return __builtin_add_overflow(x, y, sum); };
        return step(a, b, onIntegers, std::plus<>(), towerSum);
    }
    Value sub(const Value& a, const Value& b)
    {
        const auto onIntegers = [](int64_t x, int64_t y, int64_t* difference) {
            return __builtin_sub_overflow(x, y, difference);
        };
        return step(a, b, onIntegers, std::minus<>(), towerDifference);
    }
    Value mul(const Value& a, const Value& b)
    {
        const auto onIntegers = [](int64_t x, int64_t y, int64_t* product) {
            return __builtin_mul_overflow(x, y, product);
        };
        return step(a, b, onIntegers, std::multiplies<>(), towerProduct);
    }
    // As divScalar: a zero divisor leaves plain numbers, a zero dividend is
    // the result itself.
    Value div(const Value& a, const Value& b)
    {
        if (b.isZero()) return giveUp();
        if (a.isZero() || keepsEveryDividend(b)) return a;
        if (a.isInteger() && b.isInteger() && b.getInteger() != -1 && a.getInteger() % b.getInteger() == 0)
            return PlainNumber::ofInteger(a.getInteger() / b.getInteger());
        if (a.isFloating() && b.isFloating()) return acceptDouble(a.getFloating() / b.getFloating());
        return accept(towerQuotient(a, b));
    }

    // Raises the flags held back; a kernel that ends, by a result or by an
    // exception, raises them.
    void raiseFlags();

    // The Floating of a double that a step gave, as makeFloating would take
    // it: one that is not finite leaves plain numbers.
    Value acceptFloating(double x) { return acceptDouble(x); }

private:
    friend class PlainComplexArithmetic;

    // Two Integers whose result fits (onIntegers gives whether it overflows),
    // or two Floatings, take the short way to the result the tower gives them;
    // every other pair takes the tower.
    template <typename IntegerStep, typename DoubleStep>
    Value step(const Value& a, const Value& b, IntegerStep onIntegers, DoubleStep onDoubles,
               TowerResult (*onTower)(const PlainNumber&, const PlainNumber&))
    {
        int64_t result = 0;
        if (a.isInteger() && b.isInteger() && !onIntegers(a.getInteger(), b.getInteger(), &result))
            return PlainNumber::ofInteger(result);
        if (a.isFloating() && b.isFloating()) return acceptDouble(onDoubles(a.getFloating(), b.getFloating()));
        return accept(onTower(a, b));
    }
    Value accept(const TowerResult& step);
    Value acceptDouble(double x)
    {
        if (!std::isfinite(x)) return leavePlainNumbers(PlainNumber::ofFloating(x));
        return PlainNumber::ofFloating(x);
    }
    Value leavePlainNumbers(const Value& x);
    Value giveUp()
    {
        gaveUp = true;
        return PlainNumber::ofInteger(0);
    }

    GeneralProcessor& processor;
    int32_t heldFlags = 0;
    bool gaveUp = false;
};

// Every step as the processor's complex forms take it, on pairs of plain
// numbers (support::PlainComplexSteps), for a matrix with a Complex entry.
// Every step on a part is a step of the plain arithmetic, so the parts, the
// flags held back and the giving up are its own.
class PlainComplexArithmetic {
public:
    using Value = support::PlainComplex;

    explicit PlainComplexArithmetic(GeneralProcessor& processor) : steps(processor) {}

    static constexpr bool carriesComplex = true;

    static bool canStandIn(const GeneralProcessor& processor) { return PlainArithmetic::canStandIn(processor); }
    // A real the plain arithmetic carries, or a valid Complex of two such
    // parts; any other entry gives up.
    Value entry(const ElementPtr& x);

    static Value integer(int64_t value) { return Value::ofReal(PlainNumber::ofInteger(value)); }
    // The Integer 0 as multiplier: its product with a Complex of parts the
    // plain arithmetic carries is the Integer 0 too, and subtracting it leaves
    // each part as the plain arithmetic does.
    static bool skipsRowOperation(const Value& multiplier) { return isIntegerZero(multiplier); }
    // The Integer 1 as divisor divides each part by 1.
    static bool keepsEveryDividend(const Value& divisor)
    {
        return !divisor.isComplex && PlainArithmetic::keepsEveryDividend(divisor.real);
    }
    bool hasGivenUp() const { return steps.parts.hasGivenUp(); }
    void raiseFlags() { steps.parts.raiseFlags(); }

    // As the element arithmetic's, for the values carried.
    static bool isComplex(const Value& x) { return x.isComplex; }
    static bool isIntegerZero(const Value& x) { return !x.isComplex && x.real.isIntegerZero(); }
    static double magnitude(const Value& x)
    {
        const double real = std::fabs(x.real.toDouble());
        return x.isComplex ? std::max(real, std::fabs(x.imaginary.toDouble())) : real;
    }
    // A double that is not finite leaves the plain pairs, as the plain
    // arithmetic's steps do.
    Value floating(double x) { return Value::ofReal(steps.parts.acceptFloating(x)); }
    Value timesPowerOfTwo(const Value& x, int64_t exponent);
    static bool hasFloatingPart(const Value& x) { return x.hasFloatingPart(); }
    Value floatingComplex(const support::ComplexValue& z)
    {
        const PlainNumber real = steps.parts.acceptFloating(z.real);
        return {real, steps.parts.acceptFloating(z.imaginary), true};
    }
    static Value ofPlain(const PlainNumber& x) { return Value::ofReal(x); }
    static Value ofPlain(const Value& z) { return z; }
    void holdFlags(int32_t flags) { steps.parts.holdFlags(flags); }

    static bool isZero(const Value& x) { return x.isZero(); }
    // Only the sign of the determinant, the Integer 1 or -1, is negated.
    Value neg(const Value& x)
    {
        if (x.isComplex) return Value::ofReal(steps.parts.giveUp());
        return Value::ofReal(steps.parts.neg(x.real));
    }
    // Two pairs of Floating parts take their step on the doubles inline; every
    // other pair, and a step that leaves the range, steps part by part.
    Value add(const Value& a, const Value& b)
    {
        if (a.hasFloatingParts() && b.hasFloatingParts()) {
            const Value sum = Value::ofFloatingParts(a.real.getFloating() + b.real.getFloating(),
                                                     a.imaginary.getFloating() + b.imaginary.getFloating());
            if (isFinite(sum)) return sum;
        }
        return sumOnParts(a, b);
    }
    Value sub(const Value& a, const Value& b)
    {
        if (a.hasFloatingParts() && b.hasFloatingParts()) {
            const Value difference = Value::ofFloatingParts(a.real.getFloating() - b.real.getFloating(),
                                                            a.imaginary.getFloating() - b.imaginary.getFloating());
            if (isFinite(difference)) return difference;
        }
        return differenceOnParts(a, b);
    }
    Value mul(const Value& a, const Value& b)
    {
        if (a.hasFloatingParts() && b.hasFloatingParts()) {
            const support::ComplexValue x = a.floatingValue();
            const support::ComplexValue y = b.floatingValue();
            // Moderate parts keep every product and sum finite.
            if (support::isModeratePart(x.real) && support::isModeratePart(x.imaginary) &&
                support::isModeratePart(y.real) && support::isModeratePart(y.imaginary)) {
                const support::ComplexValue product = support::textbookProduct(x, y);
                return Value::ofFloatingParts(product.real, product.imaginary);
            }
        }
        return productOnParts(a, b);
    }
    // As div: a zero divisor leaves the plain pairs, a zero dividend is the
    // result itself.
    Value div(const Value& a, const Value& b)
    {
        if (!a.isComplex && !b.isComplex) return Value::ofReal(steps.parts.div(a.real, b.real));
        if (isZero(b)) return Value::ofReal(steps.parts.giveUp());
        if (isZero(a)) return a;
        return quotientOnParts(a, b);
    }

private:
    static bool isFinite(const Value& x)
    {
        return std::isfinite(x.real.getFloating()) && std::isfinite(x.imaginary.getFloating());
    }
    // Out of the loops' way, each with its part steps inlined (beside the
    // plain arithmetic's steps, in matrix_kernels.cpp): an identity's exact
    // parts take these steps at every entry of an inverse.
    [[gnu::noinline, gnu::flatten]] Value sumOnParts(const Value& a, const Value& b);
    [[gnu::noinline, gnu::flatten]] Value differenceOnParts(const Value& a, const Value& b);
    [[gnu::noinline, gnu::flatten]] Value productOnParts(const Value& a, const Value& b);
    [[gnu::noinline, gnu::flatten]] Value quotientOnParts(const Value& a, const Value& b);

    support::PlainComplexSteps<PlainArithmetic> steps;
};

// Every step on bare 64-bit integers, for a grid of Integers. Where each value
// on the way is an Integer that fits, the tower takes exactly these steps and
// raises nothing; a value takes a third of a plain number's memory, and a run
// is mostly paid in the memory it touches first. Any other entry or step gives
// up: the values no longer mean anything, the kernel stops at its next check
// and starts again on plain numbers. Giving up throws nothing, since the first
// exception of a run costs the pages of the unwinder, and an Integer matrix
// whose elimination divides inexactly gives up at once.
class IntegerArithmetic {
public:
    using Value = int64_t;

    static constexpr bool carriesComplex = false;

    Value entry(const ElementPtr& x)
    {
        if (x->type() != ElementType::Integer) return giveUp();
        return as<Integer>(x).getValue();
    }

    static Value integer(int64_t value) { return value; }
    // Integers are exact: they take no pivot by magnitude and carry no power
    // of two apart, and a Floating is none of them.
    static double magnitude(Value x) { return std::fabs(static_cast<double>(x)); }
    Value floating(double) { return giveUp(); }
    static Value timesPowerOfTwo(Value x, int64_t) { return x; }
    // An Integer product that fits; any other gives up.
    Value ofPlain(const PlainNumber& x) { return x.isInteger() ? x.getInteger() : giveUp(); }
    void holdFlags(int32_t flags)
    {
        if (flags != 0) giveUp();
    }
    static bool skipsRowOperation(Value multiplier) { return multiplier == 0; }
    static bool keepsEveryDividend(Value divisor) { return divisor == 1; }

    static bool isZero(Value x) { return x == 0; }
    Value neg(Value x) { return sub(0, x); }
    Value add(Value a, Value b)
    {
        Value sum = 0;
        return __builtin_add_overflow(a, b, &sum) ? giveUp() : sum;
    }
    Value sub(Value a, Value b)
    {
        Value difference = 0;
        return __builtin_sub_overflow(a, b, &difference) ? giveUp() : difference;
    }
    Value mul(Value a, Value b)
    {
        Value product = 0;
        return __builtin_mul_overflow(a, b, &product) ? giveUp() : product;
    }
    // As the tower divides Integers: a zero dividend or a divisor of 1 keeps
    // the dividend, an exact quotient is an Integer; -2^63 / -1 overflows.
    Value div(Value a, Value b)
    {
        if (b == 0) return giveUp();
        if (a == 0 || b == 1) return a;
        if (divOverflows(a, b) || a % b != 0) return giveUp();
        return a / b;
    }

    bool hasGivenUp() const { return gaveUp; }

private:
    Value giveUp()
    {
        gaveUp = true;
        return 0;
    }

    bool gaveUp = false;
};

// What the readers below do with each value read by default: nothing.
struct IgnoreValue {
    template <typename Value>
    void operator()(const Value&) const
    {
    }
};

// A row of entries as the values of an arithmetic, each value passed to visit
// as it is read.
template <typename Arithmetic, typename Entry, typename Visit = IgnoreValue>
std::vector<typename Arithmetic::Value> plainRow(Arithmetic& arithmetic, uint64_t columnCount, Entry&& entry,
                                                 Visit&& visit = {})
{
    std::vector<typename Arithmetic::Value> row;
    row.reserve(static_cast<size_t>(columnCount));
    for (uint64_t j = 0; j < columnCount; ++j) {
        typename Arithmetic::Value value = arithmetic.entry(entry(j));
        visit(value);
        row.push_back(std::move(value));
    }
    return row;
}

// The rows of a grid of entries as the values of an arithmetic, where
// rowEntries(i) gives the entries of row i by their column; the rows after the
// arithmetic has given up stay empty.
template <typename Arithmetic, typename RowEntries, typename Visit = IgnoreValue>
Rows<typename Arithmetic::Value> plainRows(Arithmetic& arithmetic, uint64_t rowCount, uint64_t columnCount,
                                           RowEntries&& rowEntries, Visit&& visit = {})
{
    Rows<typename Arithmetic::Value> rows(static_cast<size_t>(rowCount));
    for (size_t i = 0; i < rows.size() && !arithmetic.hasGivenUp(); ++i)
        rows[i] = plainRow(arithmetic, columnCount, rowEntries(i), visit);
    return rows;
}

// The element that convert makes of the values of compute(arithmetic) on plain
// numbers (or on plain complex pairs), with their flags raised, or nothing, with nothing raised, where
// plain numbers give up or cannot stand in. A kernel that throws (a refusal)
// raises the flags it held first.
template <typename Arithmetic = PlainArithmetic, typename Compute, typename Convert>
auto onPlainNumbers(GeneralProcessor& processor, Compute&& compute, Convert&& convert)
    -> std::optional<decltype(convert(compute(std::declval<Arithmetic&>())))>
{
    if (!Arithmetic::canStandIn(processor)) return std::nullopt;
    Arithmetic arithmetic(processor);
    try {
        auto values = compute(arithmetic);
        if (arithmetic.hasGivenUp()) return std::nullopt;
        auto result = convert(std::move(values));
        arithmetic.raiseFlags();
        return result;
    } catch (...) {
        arithmetic.raiseFlags();
        throw;
    }
}

// The element that convert makes of the values of compute(arithmetic) on bare
// integers, or nothing where they give up or cannot stand in.
template <typename Compute, typename Convert>
auto onIntegers(GeneralProcessor& processor, Compute&& compute, Convert&& convert)
    -> std::optional<decltype(convert(compute(std::declval<PlainArithmetic&>())))>
{
    if (!PlainArithmetic::canStandIn(processor)) return std::nullopt;
    IntegerArithmetic integers;
    auto values = compute(integers);
    if (integers.hasGivenUp()) return std::nullopt;
    return convert(std::move(values));
}

// The same first on bare integers, and where they give up again from the start
// on plain numbers; nothing where neither stands in. The values on bare
// integers are gone before the plain numbers begin.
template <typename Compute, typename Convert>
auto onIntegersOrPlainNumbers(GeneralProcessor& processor, Compute&& compute, Convert&& convert)
    -> std::optional<decltype(convert(compute(std::declval<PlainArithmetic&>())))>
{
    if (auto exact = onIntegers(processor, compute, convert)) return exact;
    return onPlainNumbers(processor, compute, convert);
}

}  // namespace engine::kernels
