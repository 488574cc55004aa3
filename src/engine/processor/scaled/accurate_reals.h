#pragma once

// Real operands read into doubles without losing what an exact operand knows.
// An Integer or Rational rounded to one double loses its last bits, and where a
// function is ill-conditioned (a logarithm near 1, the inverse functions near 1
// and -1, a power with a large exponent) that one rounding is magnified. These
// helpers keep the rest of the rounding beside the double, or form the small
// difference that matters exactly before it is rounded, so that the result
// carries only the rounding of that small difference.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/processor/general_processor.h"

namespace engine::support {

// A value as the unevaluated sum high + low: high is the value rounded to a
// double, low the rest, within about 2^-100 of the value.
struct DoubleDouble {
    double high;
    double low;
};

// pi, pi/2 and ln 2 as the double nearest and the rest.
inline constexpr DoubleDouble kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
inline constexpr DoubleDouble kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
inline constexpr DoubleDouble kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// numerator / denominator for any two signed 64-bit values, denominator not 0.
DoubleDouble quotientOf(int64_t numerator, int64_t denominator);

// Arithmetic on high + low values, each to about twice the double precision.
// a + b and a * b exactly (two-sum, and two-product by fma): high the rounded
// value, low the rest.
DoubleDouble exactSumOf(double a, double b);
DoubleDouble exactProductOf(double a, double b);
DoubleDouble sumOf(const DoubleDouble& a, const DoubleDouble& b);
DoubleDouble productOf(const DoubleDouble& a, const DoubleDouble& b);
DoubleDouble quotientOf(const DoubleDouble& a, const DoubleDouble& b);
// -a, exactly.
inline DoubleDouble negatedValue(const DoubleDouble& a) { return {-a.high, -a.low}; }
// ln a for a > 0, and k ln 2.
DoubleDouble logarithmOf(const DoubleDouble& a);
// ln(1 + a) for a > -1, to twice the double precision of the value also where
// a is far below the last bit of 1.
DoubleDouble logarithmOfOnePlus(const DoubleDouble& a);
DoubleDouble multipleOfLn2(int64_t k);
// e^r for |r| up to about ln 2 / 2.
DoubleDouble exponentialNearZero(const DoubleDouble& r);
// ln |z| and arg z of z = real + i imaginary, not 0, each part finite, to
// twice the double precision in absolute terms: what a power of z multiplies
// by its exponent. The parts are brought near 1 by one power of two before
// their squares are summed, so that none over- or underflows; the argument is
// the arctangent of the smaller part over the larger, turned into its
// quadrant, and lies in (-pi, pi]. As the argument functions take it, on the
// negative real axis it is pi whatever the sign of a zero imaginary part, and
// on the positive one a zero of that part's sign.
DoubleDouble logarithmOfModulusOfParts(const DoubleDouble& real, const DoubleDouble& imaginary);
DoubleDouble argumentOfParts(const DoubleDouble& real, const DoubleDouble& imaginary);

// A real operand (Integer, Floating or Rational) as high + low; a Rational that
// is not a number (zero denominator) as its double alone.
DoubleDouble splitValue(const ElementPtr& x);

// A floating-point expansion (Shewchuk's arithmetic, as robust geometric
// predicates use it): a value held exactly as a sum of doubles that do not
// overlap (the lowest set bit of each lies above the highest bit of the next
// smaller one), in increasing order of magnitude, none of them zero. Sums and
// products by a double are exact, built from two-sum and two-product, as long
// as no part overflows and no product falls below the normal range.
class Expansion {
public:
    Expansion() = default;
    explicit Expansion(const DoubleDouble& x);

    void add(double x);
    // The sum brought to its fewest parts.
    void add(const Expansion& other);
    // Adds other * factor, or other * 2^exponent, with no part of it rounded.
    void addProduct(const Expansion& other, double factor);
    void addTimesPowerOfTwo(const Expansion& other, int64_t exponent);
    Expansion times(double factor) const;
    Expansion times(const Expansion& other) const;
    // The value times 2^exponent: exact while no part falls below the
    // subnormals.
    void multiplyByPowerOfTwo(int64_t exponent);

    bool isZero() const { return parts.empty(); }
    // The part of the largest magnitude, 0 for a zero: the sign of the value,
    // and its binary exponent within one.
    double largest() const { return parts.empty() ? 0.0 : parts.back(); }

    // The value, and its quotient by a divisor other than zero, rounded to the
    // nearest double, ties to even. For values near 1 (within 2^+-8, say)
    // whose parts lie within 2^900 of their largest, so that every product by
    // a double of that size is exact: the rounded value moves from an
    // estimate a unit at a time while the exact rest lies beyond the midpoint
    // to the next double, so that a tie is seen as one.
    double nearest() const;
    double nearestQuotient(const Expansion& divisor) const;
    // The value as high + low, to about twice the double precision, at any
    // magnitude in the normal range.
    DoubleDouble rounded() const;

private:
    // The parts: in place up to a handful, which is what the values of the
    // formulas need, on the heap beyond.
    class Parts {
    public:
        Parts() = default;
        Parts(const Parts&) = default;
        Parts& operator=(const Parts&) = default;
        // A moved-from list is empty.
        Parts(Parts&& other) noexcept
            : local(other.local), heap(std::move(other.heap)), count(std::exchange(other.count, 0))
        {
        }
        Parts& operator=(Parts&& other) noexcept
        {
            local = other.local;
            heap = std::move(other.heap);
            count = std::exchange(other.count, 0);
            return *this;
        }
        ~Parts() = default;

        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        double* begin() { return data(); }
        double* end() { return data() + count; }
        const double* begin() const { return data(); }
        const double* end() const { return data() + count; }
        double& operator[](size_t i) { return data()[i]; }
        double back() const { return data()[count - 1]; }
        void push_back(double x);
        // Keeps the first n parts.
        void shrink(size_t n) { count = n; }

    private:
        double* data() { return heap.empty() ? local.data() : heap.data(); }
        const double* data() const { return heap.empty() ? local.data() : heap.data(); }

        std::array<double, 8> local{};
        std::vector<double> heap;
        size_t count = 0;
    };

    // The sum of the parts from the smallest up: within a few units in the
    // last place.
    double estimate() const;
    // The same value in the fewest parts that do not touch.
    void compress();
    // Scale-Expansion: each part of other * factor, from the smallest up.
    template <typename Sink>
    static void forEachPartOfProduct(const Expansion& other, double factor, Sink&& sink);

    Parts parts;
};

// base^exponent for a positive base, accurate to about one unit in the last
// place whatever the size of the exponent: the library's power of the two high
// parts, corrected for both low parts. Where both low parts are zero it is the
// library's power itself.
double accuratePower(const DoubleDouble& base, const DoubleDouble& exponent);

// A real operand (Integer, Floating or Rational) as the functions near 1 and -1
// need it: its nearest double, whether that double is the exact value (always
// for a Floating), and its distances to 1 and to -1, each the exact difference
// rounded once. A Floating's difference is exact near its unit already; a
// Rational p/q forms (p - q) / q and (p + q) / q in checked integers, and where
// these overflow, which happens only far from the unit, the difference of the
// doubles stands in. The callers decide the domain on the exact value (sideOfUnit
// below), so the sign of each distance agrees with the road taken.
struct UnitDistances {
    double nearest;
    bool exact;
    double minusOne;  // x - 1
    double plusOne;   // x + 1
};

UnitDistances unitDistances(const ElementPtr& x);

// The real functions near their sensitive points, from the distances. Where
// the double is the exact value the library's function of it is as accurate
// as it gets, and so it is where the function is well-conditioned. A distance
// of the wrong sign for the road counts as zero.

// asin and acos on [-1, 1].
double arcsine(const UnitDistances& x);
double arccosine(const UnitDistances& x);
// acosh |x| for |x| >= 1.
double acoshOfMagnitude(const UnitDistances& x);
// atanh x on (-1, 1), and the real part of atanh x beyond -1 and 1.
double inverseTanh(const UnitDistances& x);
double inverseTanhBeyondUnit(const UnitDistances& x);
// The logarithm of a positive x: near 1 the logarithm of 1 + (x - 1) times the
// reciprocal of the natural logarithm of the base ({1, 0} for the natural
// logarithm itself), elsewhere the library's logarithm of the double.
double logarithm(const UnitDistances& x, double (*library)(double), const DoubleDouble& reciprocalOfLogBase);

// ln |z| for a Complex z = a + ib of a modulus near 1, times a scale (the
// reciprocal of the natural logarithm of a base): half of ln(1 + e) for the
// excess e = a^2 + b^2 - 1, formed exactly from the parts whatever their kind
// (Integer, Floating or Rational: over the common denominator of the parts,
// as an expansion) and rounded once to twice the working precision, its
// logarithm kept as precise, so that the result rounds about once however
// small it is. The test tells where it is used: finite parts, the larger
// between 1/2 and 2, where the logarithm of the rounded modulus would magnify
// its rounding.
bool isModulusNearOne(const ElementPtr& z);
DoubleDouble excessOfSquaredModulus(const ElementPtr& z);
double logarithmOfModulusNearOne(const DoubleDouble& excess, const DoubleDouble& scale);

// base^exponent for an exact positive base (Integer or Rational) and any real
// exponent as high + low. Within 2^-20 of 1 the power is exp(y ln(1 + d)) with
// d = base - 1 formed exactly and its logarithm kept to about twice the working
// precision, since y ln(1 + d) may be large while d is far below the last bit
// of 1; elsewhere accuratePower of the base's double and rest.
double powerOfExactBase(const ElementPtr& base, const DoubleDouble& exponent);

// Where a real operand lies against the unit. An Integer or Rational whose
// double is 1 or -1 may still lie just inside or beyond, so the domain of the
// functions near the unit is decided on the exact value.

// A number with the sign of x - unit, for a unit of 1 or -1: for an Integer or
// Rational the sign of the exact difference (-1, 0 or 1), for a Floating (and a
// Rational that is not a number) the difference of the doubles, a NaN for a NaN.
double sideOfUnit(const ElementPtr& x, int unit);

// -1 <= x <= 1, and |x| = 1, on the value as sideOfUnit sees it.
bool isWithinUnit(const ElementPtr& x);
bool isUnitMagnitude(const ElementPtr& x);

// The inverse functions of a complex operand z = x + iy, in forms that keep every
// part accurate where the textbook logarithmic formulas cancel: for a part that
// is tiny beside the other, and near the branch points. x comes as its distances
// to 1 and -1, so that an exact real part keeps them. On a branch cut the sign
// of a zero y picks the side; the callers choose it.
struct ComplexValue {
    double real;
    double imaginary;
};

ComplexValue arcsineOfComplex(const UnitDistances& x, double y);
ComplexValue arccosineOfComplex(const UnitDistances& x, double y);
ComplexValue acoshOfComplex(const UnitDistances& x, double y);
// z not 1 or -1.
ComplexValue atanhOfComplex(const UnitDistances& x, double y);

// The imaginary part y for the inverse sine and cosine: a zero takes the side
// below the real axis right of 0 and above it left of 0.
double arcsineSide(const UnitDistances& x, double y);

// The distances of -x, from those of x.
UnitDistances negated(const UnitDistances& x);

// A Complex operand's parts for the functions above, and whether both are exact
// (Integer or Rational).
struct ComplexOperand {
    UnitDistances real;
    UnitDistances imaginary;
    bool exact;
};

ComplexOperand complexOperand(const ElementPtr& z);

// A result of the functions above as an element. A part that is exactly zero is
// the Integer 0 for an exact operand and the Floating 0.0 otherwise (never -0.0).
ElementPtr complexResult(GeneralProcessor& p, const ComplexValue& value, bool exactOperand);

}  // namespace engine::support
