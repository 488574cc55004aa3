#pragma once

// The loops of the determinant and the inverse by elimination and of the matrix
// product, written once for four arithmetics: the elements, every step a
// generic operation of the processor; plain numbers, every step the same
// operation of the tower without an element; plain complex pairs, every step
// the operation of the complex forms on such numbers; and bare 64-bit
// integers, for Integers that stay Integers. All run the same steps in the same order, so
// where every entry and every value on the way is a plain number the plain
// kernels give the values and raise the flags of the element kernels; they
// hand anything else back to a wider arithmetic before they have raised a
// flag.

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

#include "engine/processor/general_processor.h"
#include "engine/processor/matrix_scaling.h"
#include "engine/processor/plain_complex.h"
#include "engine/processor/plain_number.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_folds.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::kernels {

template <typename Value>
using Rows = std::vector<std::vector<Value>>;

// Every step a generic operation of the processor.
class ElementArithmetic {
public:
    using Value = ElementPtr;

    explicit ElementArithmetic(GeneralProcessor& processor) : processor(processor) {}

    // Whether a value may be a Complex, whose determinant takes its product
    // by complexProductStep.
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
    // (through makeFloating, an infinity with FLT_OF); a number times
    // 2^exponent, a Complex part by part; the magnitude of a value, a
    // Complex's by its larger part, and a real value as a double.
    static Value entry(const ElementPtr& x) { return x; }
    static bool isReal(const Value& x) { return support::isReal(x); }
    static bool isComplex(const Value& x) { return x->isType(ElementType::Complex); }
    static bool isFloating(const Value& x) { return x->isType(ElementType::Floating); }
    static bool isIntegerZero(const Value& x) { return support::isIntegerZero(x); }
    static double toDouble(const Value& x) { return support::realToDouble(x); }
    static double magnitude(const Value& x);
    Value floating(double x) { return support::makeFloating(processor, x); }
    Value timesPowerOfTwo(const Value& x, int64_t exponent);
    // For the product of a Complex determinant on scaled parts: the value of
    // a number (a real, or a Complex of reals) with finite parts and no exact
    // zero, whose product with another such number on elements is the
    // textbook product of their doubles; whether a part is Floating; and the
    // Complex of two doubles.
    static std::optional<support::ComplexValue> scalableValue(const Value& x);
    static bool hasFloatingPart(const Value& x);
    Value floatingComplex(const support::ComplexValue& z) { return support::floatingComplexOf(processor, z); }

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
    static bool isReal(const Value&) { return true; }
    static bool isFloating(const Value& x) { return x.isFloating(); }
    static bool isIntegerZero(const Value& x) { return x.isIntegerZero(); }
    static double toDouble(const Value& x) { return x.toDouble(); }
    static double magnitude(const Value& x) { return std::fabs(x.toDouble()); }
    static Value floating(double x) { return PlainNumber::ofFloating(x); }
    static Value timesPowerOfTwo(const Value& x, int64_t exponent);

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
    static bool isReal(const Value& x) { return !x.isComplex; }
    static bool isComplex(const Value& x) { return x.isComplex; }
    static bool isFloating(const Value& x) { return !x.isComplex && x.real.isFloating(); }
    static bool isIntegerZero(const Value& x) { return !x.isComplex && x.real.isIntegerZero(); }
    static double toDouble(const Value& x) { return x.real.toDouble(); }
    static double magnitude(const Value& x)
    {
        const double real = std::fabs(x.real.toDouble());
        return x.isComplex ? std::max(real, std::fabs(x.imaginary.toDouble())) : real;
    }
    // A double that is not finite leaves the plain pairs, as the plain
    // arithmetic's steps do.
    Value floating(double x) { return Value::ofReal(steps.parts.acceptFloating(x)); }
    Value timesPowerOfTwo(const Value& x, int64_t exponent);
    static std::optional<support::ComplexValue> scalableValue(const Value& x);
    static bool hasFloatingPart(const Value& x) { return x.hasFloatingPart(); }
    Value floatingComplex(const support::ComplexValue& z)
    {
        const PlainNumber real = steps.parts.acceptFloating(z.real);
        return {real, steps.parts.acceptFloating(z.imaginary), true};
    }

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
            const support::ComplexValue x = a.toValue();
            const support::ComplexValue y = b.toValue();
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
    [[gnu::noinline]] Value sumOnParts(const Value& a, const Value& b) { return steps.sum(a, b); }
    [[gnu::noinline]] Value differenceOnParts(const Value& a, const Value& b) { return steps.difference(a, b); }
    [[gnu::noinline]] Value productOnParts(const Value& a, const Value& b) { return steps.product(a, b); }
    Value quotientOnParts(const Value& a, const Value& b) { return steps.quotient(a, b); }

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
    static bool isReal(Value) { return true; }
    static bool isFloating(Value) { return false; }
    static bool isIntegerZero(Value x) { return x == 0; }
    static double toDouble(Value x) { return static_cast<double>(x); }
    static double magnitude(Value x) { return std::fabs(toDouble(x)); }
    Value floating(double) { return giveUp(); }
    static Value timesPowerOfTwo(Value x, int64_t) { return x; }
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

// How an elimination chooses its pivots. Exact data (no Floating entry and no
// Complex with a Floating part) keeps its exchange rule: its results are exact
// whichever pivot it takes. For Floating data a small pivot magnifies the
// rounding of every later step, so the pivot is the candidate of largest
// magnitude in its column, each row's weighed by its factor in the
// equilibration of the operand (scaled partial pivoting): a row does not win
// by its scale alone. The weights are those of the operand's rows, less the
// shift of each row where the matrix is scaled, so that a matrix takes the
// same pivots, and gives the same digits, scaled or not, and so does the
// matrix with a row times a power of two.
struct Pivoting {
    bool byMagnitude = false;
    std::vector<int64_t> rowWeights;  // those of the rows of w as they stand

    // The equilibration where the caller has it, else that of the values.
    template <typename Arithmetic, typename Value>
    static Pivoting of(Arithmetic& arithmetic, const Rows<Value>& w, bool floatingData,
                       const std::optional<Equilibration>& equilibration)
    {
        Pivoting pivoting{floatingData, {}};
        if (!floatingData) return pivoting;
        if (equilibration) {
            pivoting.rowWeights = equilibration->pivotWeights;
            return pivoting;
        }
        // A value that is not finite counts as the largest double.
        Magnitudes magnitudes(w.size());
        for (size_t i = 0; i < w.size(); ++i)
            for (const Value& x : w[i])
                magnitudes[i].push_back(std::min(arithmetic.magnitude(x), std::numeric_limits<double>::max()));
        pivoting.rowWeights = Equilibration::of(magnitudes).pivotWeights;
        return pivoting;
    }

    void followScaling(const MatrixScaling& scaling)
    {
        for (size_t i = 0; i < rowWeights.size(); ++i) rowWeights[i] -= scaling.rowShift(i);
    }
};

// The weighed magnitude of a candidate, compared by its exponent first: a
// weight moves it by any power of two without overflow. A number that is not
// finite counts as the largest double, and a candidate that is not a number
// (magnitude 0 although not zero) ranks below every number.
inline support::ScaledReal weighedMagnitude(double magnitude, int64_t weight)
{
    if (!(magnitude > 0)) return {0.0, INT64_MIN};
    support::ScaledReal weighed = support::ScaledReal::of(std::min(magnitude, std::numeric_limits<double>::max()));
    weighed.exponent += weight;
    return weighed;
}

inline bool isLarger(const support::ScaledReal& a, const support::ScaledReal& b)
{
    return a.exponent != b.exponent ? a.exponent > b.exponent : a.mantissa > b.mantissa;
}

// Makes w[k][k] a pivot that is not zero, exchanging the same rows of the
// companion (when given) and the row weights. Gives the number of exchanges,
// or nothing when column k holds only zeros from row k down. For exact data a
// zero entry there is exchanged with every later row whose entry in column k
// is not zero, one after the other; for Floating data the row of the pivot
// takes the place of row k.
template <typename Arithmetic, typename Value>
std::optional<size_t> exchangeForPivot(Arithmetic& arithmetic, Rows<Value>& w,
                                       std::type_identity_t<Rows<Value>>* companion, Pivoting& pivoting, size_t k)
{
    const auto exchange = [&](size_t l) {
        std::swap(w[l], w[k]);
        if (companion) std::swap((*companion)[l], (*companion)[k]);
    };
    if (pivoting.byMagnitude) {
        std::optional<size_t> pivot;
        support::ScaledReal largest;
        for (size_t l = k; l < w.size(); ++l) {
            if (arithmetic.isZero(w[l][k])) continue;
            const support::ScaledReal candidate =
                weighedMagnitude(arithmetic.magnitude(w[l][k]), pivoting.rowWeights[l]);
            if (!pivot || isLarger(candidate, largest)) {
                pivot = l;
                largest = candidate;
            }
        }
        if (!pivot) return std::nullopt;
        if (*pivot == k) return 0;
        exchange(*pivot);
        std::swap(pivoting.rowWeights[*pivot], pivoting.rowWeights[k]);
        return 1;
    }
    if (!arithmetic.isZero(w[k][k])) return 0;
    size_t exchanges = 0;
    for (size_t l = k + 1; l < w.size(); ++l) {
        if (arithmetic.isZero(w[l][k])) continue;
        exchange(l);
        ++exchanges;
    }
    if (exchanges == 0) return std::nullopt;
    return exchanges;
}

// Elimination below the diagonal, for the determinant of order 4 and more; a
// column without a pivot ends it with a zero on the diagonal. Gives the sign
// of the row exchanges.
template <typename Arithmetic, typename Value>
Value eliminateBelowDiagonal(Arithmetic& arithmetic, Rows<Value>& w, Pivoting& pivoting)
{
    const size_t n = w.size();
    Value sign = Arithmetic::integer(1);
    for (size_t k = 0; k < n; ++k) {
        if (arithmetic.hasGivenUp()) return sign;
        const auto exchanges = exchangeForPivot(arithmetic, w, nullptr, pivoting, k);
        if (!exchanges) break;
        for (size_t e = 0; e < *exchanges; ++e) sign = arithmetic.neg(sign);
        for (size_t q = k + 1; q < n; ++q) {
            const Value factor = arithmetic.div(w[q][k], w[k][k]);
            if (Arithmetic::skipsRowOperation(factor)) continue;
            for (size_t c = 0; c < n; ++c) w[q][c] = arithmetic.sub(w[q][c], arithmetic.mul(w[k][c], factor));
        }
    }
    return sign;
}

// The product of scaled factors that a determinant's product carries from
// the step where it leaves the element steps: the fold accumulator's, as the
// wide road's product of pivots is.
inline support::ScaledReal scaledValueOf(const support::RealAccumulator& product) { return *product.result().scaled; }

// A step of a determinant's product where a Complex takes part:
// on scaled parts from a step that meets a Floating part on, while every
// factor is a number without an exact zero; the Integer 0 absorbs it, and any
// other factor takes the element step from the scaled product's value.
// Whether the step is taken here.
template <typename Arithmetic, typename Value>
bool complexProductStep(Arithmetic& arithmetic, Value& product, std::optional<support::RealAccumulator>& scaled,
                        std::optional<support::ComplexAccumulator>& scaledComplex, const Value& factor)
{
    if (!scaledComplex && !Arithmetic::isComplex(factor) && !Arithmetic::isComplex(product)) return false;
    const std::optional<support::ComplexValue> f = Arithmetic::scalableValue(factor);
    if (f) {
        if (!scaledComplex) {
            if (scaled) {
                scaledComplex.emplace(support::ScaledComplex{scaledValueOf(*scaled), {}});
            } else if (Arithmetic::hasFloatingPart(product) || Arithmetic::hasFloatingPart(factor)) {
                if (const auto p = Arithmetic::scalableValue(product))
                    scaledComplex.emplace(support::ScaledComplex::of(*p));
            }
        }
        if (scaledComplex) {
            scaledComplex->takeFactor(support::ScaledComplex::of(*f));
            scaled.reset();
            return true;
        }
    }
    if (!scaledComplex) return false;
    product = arithmetic.isIntegerZero(factor)
                  ? factor
                  : arithmetic.mul(arithmetic.floatingComplex(scaledComplex->scaledValue().toValue()), factor);
    scaledComplex.reset();
    return true;
}

// The determinant times 2^exponent: the sign times the diagonal left by the
// elimination. Where a step of the product multiplies two real values, one of
// them a Floating and neither the Integer 0, it is the double product of the
// two, and from there the product is carried as a scaled real until a factor
// of another kind meets it; where a Complex takes part, as a scaled complex
// number (complexProductStep): no partial product leaves the range where the
// determinant does not, and where the partial products stay in range the
// digits are those of the plain product.
template <typename Arithmetic, typename Value = typename Arithmetic::Value>
Value eliminationDeterminant(Arithmetic& arithmetic, Rows<Value> w, Pivoting pivoting, int64_t exponent = 0)
{
    Value product = eliminateBelowDiagonal(arithmetic, w, pivoting);
    if (arithmetic.hasGivenUp()) return product;
    std::optional<support::RealAccumulator> scaled;
    [[maybe_unused]] std::optional<support::ComplexAccumulator> scaledComplex;
    for (size_t i = 0; i < w.size(); ++i) {
        const Value& factor = w[i][i];
        if constexpr (Arithmetic::carriesComplex) {
            if (complexProductStep(arithmetic, product, scaled, scaledComplex, factor)) continue;
        }
        const bool realFactor = arithmetic.isReal(factor) && !arithmetic.isIntegerZero(factor);
        const bool floatingStep =
            realFactor && (scaled || (arithmetic.isReal(product) && !arithmetic.isIntegerZero(product) &&
                                      (arithmetic.isFloating(product) || arithmetic.isFloating(factor))));
        if (floatingStep) {
            if (!scaled) scaled.emplace(support::ScaledReal::of(arithmetic.toDouble(product)));
            scaled->takeFactor(support::ScaledReal::of(arithmetic.toDouble(factor)));
            continue;
        }
        if (scaled && arithmetic.isIntegerZero(factor)) {
            // The Integer 0 absorbs a Floating.
            product = factor;
        } else {
            if (scaled) product = arithmetic.floating(scaledValueOf(*scaled).toDouble());
            product = arithmetic.mul(product, factor);
        }
        scaled.reset();
    }
    const auto shifted = [&](const support::ScaledReal& x) {
        return support::ScaledReal{x.mantissa, x.exponent + exponent}.toDouble();
    };
    if constexpr (Arithmetic::carriesComplex) {
        if (scaledComplex) {
            const support::ScaledComplex z = scaledComplex->scaledValue();
            return arithmetic.floatingComplex({shifted(z.real), shifted(z.imaginary)});
        }
    }
    if (scaled) return arithmetic.floating(shifted(scaledValueOf(*scaled)));
    return arithmetic.timesPowerOfTwo(product, exponent);
}

// The rows of the scaled matrix as the values of an arithmetic: an entry that
// keeps its scale and an Integer 0 stay as they are, every other entry is the
// operand's times its power of two, of Floatings.
template <typename Arithmetic>
Rows<typename Arithmetic::Value> scaledRows(Arithmetic& arithmetic, const Matrix& matrix, const MatrixScaling& scaling)
{
    Rows<typename Arithmetic::Value> rows(static_cast<size_t>(matrix.getRowCount()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Matrix::Row& row = matrix.getRow(i);
        rows[i].reserve(row.size());
        for (size_t j = 0; j < row.size(); ++j) {
            const ElementPtr& x = row[j];
            rows[i].push_back(scaling.keepsEntry(i, j) || support::isIntegerZero(x)
                                  ? arithmetic.entry(x)
                                  : arithmetic.timesPowerOfTwo(arithmetic.entry(x), scaling.shiftOf(i, j)));
        }
    }
    return rows;
}

// Gauss-Jordan elimination of order 4 and more: the rows of w become the
// identity while the same steps turn the identity into the inverse.
template <typename Arithmetic, typename Value = typename Arithmetic::Value>
Rows<Value> gaussJordanInverse(Arithmetic& arithmetic, Rows<Value> matrix, Pivoting pivoting, const char* context)
{
    // A local, not the parameter, so that its memory is free again when the
    // caller builds the result from the inverse.
    Rows<Value> w = std::move(matrix);
    const size_t n = w.size();
    if (arithmetic.hasGivenUp()) return {};
    Rows<Value> r(n);
    for (size_t i = 0; i < n; ++i) {
        r[i].assign(n, Arithmetic::integer(0));
        r[i][i] = Arithmetic::integer(1);
    }
    for (size_t i = 0; i < n; ++i) {
        if (arithmetic.hasGivenUp()) return r;
        if (!exchangeForPivot(arithmetic, w, &r, pivoting, i)) throw InvalidValue("DET_ZERO", context);
        const Value pivot = w[i][i];
        const auto dividePivotRow = [&] {
            if (Arithmetic::keepsEveryDividend(pivot)) return;
            for (size_t c = 0; c < n; ++c) {
                w[i][c] = arithmetic.div(w[i][c], pivot);
                r[i][c] = arithmetic.div(r[i][c], pivot);
            }
        };
        const auto subtractFromOthers = [&](const auto& factorOf) {
            for (size_t q = 0; q < n; ++q) {
                if (q == i) continue;
                const Value factor = factorOf(q);
                if (Arithmetic::skipsRowOperation(factor)) continue;
                for (size_t c = 0; c < n; ++c) {
                    w[q][c] = arithmetic.sub(w[q][c], arithmetic.mul(w[i][c], factor));
                    r[q][c] = arithmetic.sub(r[q][c], arithmetic.mul(r[i][c], factor));
                }
            }
        };
        if (pivoting.byMagnitude) {
            // Floating data: the multipliers meet the pivot row before it is
            // divided, so that a row equal to it leaves a row of exact zeros
            // and a singular matrix shows no pivot.
            subtractFromOthers([&](size_t q) { return arithmetic.div(w[q][i], pivot); });
            dividePivotRow();
        } else {
            dividePivotRow();
            subtractFromOthers([&](size_t q) { return w[q][i]; });
        }
    }
    return r;
}

// Entry (i, j) of a product: the sum over k of left(k) right(k), where left
// reads row i of the left operand and right column j of the right one.
template <typename Arithmetic, typename Left, typename Right>
auto productEntry(Arithmetic& arithmetic, uint64_t innerCount, Left&& left, Right&& right)
{
    return support::sumOfTerms(arithmetic, innerCount, [&](uint64_t k) { return arithmetic.mul(left(k), right(k)); });
}

// The kernels of the matrix operations on a square matrix of order 4 and more
// (matrix_algebra.cpp) and of the product of a tuple or matrix with a tuple or
// matrix whose inner dimensions agree (collections.cpp), each on plain numbers
// (nothing where they cannot stand in) and on elements. The determinant and
// the inverse run on bare integers first where those stand in, and, for a
// matrix whose Floating entries lie far from 1, on the equilibrated matrix,
// their results scaled back.
// The road is the one the operand's entries choose (MatrixRoad::of) where the
// caller gives none; these kernels take its scaling, not the wide road.
std::optional<ElementPtr> determinantOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix,
                                                    const MatrixRoad* road = nullptr);
ElementPtr determinantOnElements(GeneralProcessor& processor, const Matrix& matrix, const MatrixRoad* road = nullptr);
std::optional<ElementPtr> inverseOnPlainNumbers(GeneralProcessor& processor, const Matrix& matrix, const char* context,
                                                const MatrixRoad* road = nullptr);
ElementPtr inverseOnElements(GeneralProcessor& processor, const Matrix& matrix, const char* context,
                             const MatrixRoad* road = nullptr);
std::optional<ElementPtr> productOnPlainNumbers(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b);
ElementPtr productOnElements(GeneralProcessor& processor, const ElementPtr& a, const ElementPtr& b);

}  // namespace engine::kernels
