#pragma once

// Real operands read into doubles without losing what an exact operand knows.
// An Integer or Rational rounded to one double loses its last bits, and where a
// function is ill-conditioned (a logarithm near 1, the inverse functions near 1
// and -1, a power with a large exponent) that one rounding is magnified. These
// helpers keep the rest of the rounding beside the double, or form the small
// difference that matters exactly before it is rounded, so that the result
// carries only the rounding of that small difference.

#include <cstdint>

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
// a * b exactly.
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

// ln |z| for z = a + ib of a modulus near 1, times a scale (the reciprocal
// of the natural logarithm of a base): half of ln(1 + (a^2 + b^2 - 1)), the
// difference formed from exact squares and its logarithm to about twice the
// working precision, so that the result rounds about once however small it
// is. The test tells where it is used: the larger part between 1/2 and 2,
// where the logarithm of the rounded modulus would magnify its rounding.
bool isModulusNearOne(double a, double b);
double logarithmOfModulusNearOne(double a, double b, const DoubleDouble& scale);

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
