#pragma once

#include <cstdint>

#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"
#include "engine/elements/tarvik_processor.h"

namespace engine {

// True when a double cannot be truncated to a signed 64-bit integer.
bool exceedsInt64(const double& v);

// Every calculation on elements. Operands are never changed; a result equal to
// an operand may be that operand's own pointer. The definitions are split by
// operation family, one source file each.
class GeneralProcessor : public TarvikProcessor {
public:
    using Ptr = ElementPtr;

    constexpr GeneralProcessor() = default;
    static GeneralProcessor& instance();

    // Result factories (frame.cpp)
    void makeError(Ptr& result, const char* const& text);
    void makeInteger(Ptr& result, const int64_t& value);
    void makeFloating(Ptr& result, const double& value);
    void makeRational(Ptr& result, const RationalValue& value);
    void makeFraction(Ptr& result, const int64_t& numerator, const int64_t& denominator);
    void makeInfinity(Ptr& result, const int32_t& sign);
    void setComplex(Ptr& result, const Ptr& real, const Ptr& imaginary);
    Ptr makePi();
    Ptr makeHalfPi();

    // Predicates (frame.cpp)
    bool isZero(const Ptr& x);
    bool isPositiveZero(const Ptr& x);
    bool isNegativeZero(const Ptr& x);
    bool isPositive(const Ptr& x);
    bool isNegative(const Ptr& x);
    bool isInEpsilonInverse(const Ptr& x);

    // Generic and scalar arithmetic (arithmetic.cpp)
    Ptr add(const Ptr& a, const Ptr& b);
    Ptr sub(const Ptr& a, const Ptr& b);
    Ptr mul(const Ptr& a, const Ptr& b);
    Ptr div(const Ptr& a, const Ptr& b);
    Ptr addScalar(const Ptr& a, const Ptr& b);
    Ptr subScalar(const Ptr& a, const Ptr& b);
    Ptr mulScalar(const Ptr& a, const Ptr& b);
    Ptr divScalar(const Ptr& a, const Ptr& b);
    Ptr mod(const Ptr& a, const Ptr& b);
    Ptr quot(const Ptr& a, const Ptr& b);

    // Infinity arithmetic (infinity.cpp)
    Ptr addInfinity(const Ptr& a, const Ptr& b);
    Ptr subInfinity(const Ptr& a, const Ptr& b);
    Ptr mulInfinity(const Ptr& a, const Ptr& b);
    Ptr divInfinity(const Ptr& a, const Ptr& b);
    Ptr powInfinity(const Ptr& base, const Ptr& exponent);

    // Negation, reciprocal and absolute value (sign.cpp)
    Ptr neg(const Ptr& x);
    Ptr inv(const Ptr& x);
    Ptr abs(const Ptr& x);

    // Integer functions and rounding (integer_functions.cpp)
    Ptr inc(const Ptr& x);
    Ptr dec(const Ptr& x);
    Ptr gcd(const Ptr& a, const Ptr& b);
    Ptr lcm(const Ptr& a, const Ptr& b);
    Ptr fact(const Ptr& n);
    Ptr perm(const Ptr& n, const Ptr& k);
    Ptr combination(const Ptr& n, const Ptr& k);
    Ptr square(const Ptr& x);
    Ptr nthPow(const Ptr& x, const Ptr& n);
    Ptr floor(const Ptr& x);
    Ptr ceil(const Ptr& x);
    Ptr round(const Ptr& x);

    // Roots and hypotenuse (roots.cpp)
    Ptr nthRoot(const Ptr& x, const Ptr& n);
    Ptr sqrt(const Ptr& x);
    Ptr cbrt(const Ptr& x);
    Ptr hypot(const Ptr& a, const Ptr& b);

    // Complex arithmetic (complex.cpp)
    Ptr re(const Ptr& x);
    Ptr im(const Ptr& x);
    Ptr conj(const Ptr& x);
    Ptr addComplex(const Ptr& a, const Ptr& b);
    Ptr subComplex(const Ptr& a, const Ptr& b);
    Ptr mulComplex(const Ptr& a, const Ptr& b);
    Ptr divComplex(const Ptr& a, const Ptr& b);

    // Powers, exponentials and logarithms (powers.cpp)
    Ptr pow(const Ptr& base, const Ptr& exponent);
    Ptr powScalar(const Ptr& base, const Ptr& exponent);
    Ptr powComplex(const Ptr& base, const Ptr& exponent);
    Ptr exp(const Ptr& x);
    Ptr binaryPower(const Ptr& x);
    Ptr powerOfTen(const Ptr& x);
    Ptr loge(const Ptr& x);
    Ptr log10(const Ptr& x);
    Ptr log2(const Ptr& x);

    // Trigonometry in radians (trigonometry_radian.cpp)
    Ptr sinRadian(const Ptr& x);
    Ptr cosRadian(const Ptr& x);
    Ptr tanRadian(const Ptr& x);
    Ptr asinRadian(const Ptr& x);
    Ptr acosRadian(const Ptr& x);
    Ptr atanRadian(const Ptr& x);
    Ptr argRadian(const Ptr& x);

    // Hyperbolic functions (hyperbolic.cpp)
    Ptr sinh(const Ptr& x);
    Ptr cosh(const Ptr& x);
    Ptr tanh(const Ptr& x);
    Ptr asinh(const Ptr& x);
    Ptr acosh(const Ptr& x);
    Ptr atanh(const Ptr& x);

    // Angle-unit conversions (angle_units.cpp)
    Ptr radianToDegree(const Ptr& x);
    Ptr radianToGrade(const Ptr& x);
    Ptr degreeToRadian(const Ptr& x);
    Ptr gradeToRadian(const Ptr& x);
    Ptr degreeToGrade(const Ptr& x);
    Ptr gradeToDegree(const Ptr& x);

    // Trigonometry in degrees and grads (trigonometry_degree.cpp)
    Ptr sinDegree(const Ptr& x);
    Ptr cosDegree(const Ptr& x);
    Ptr tanDegree(const Ptr& x);
    Ptr asinDegree(const Ptr& x);
    Ptr acosDegree(const Ptr& x);
    Ptr atanDegree(const Ptr& x);
    Ptr argDegree(const Ptr& x);
    Ptr sinGrade(const Ptr& x);
    Ptr cosGrade(const Ptr& x);
    Ptr tanGrade(const Ptr& x);
    Ptr asinGrade(const Ptr& x);
    Ptr acosGrade(const Ptr& x);
    Ptr atanGrade(const Ptr& x);
    Ptr argGrade(const Ptr& x);

    // Binary-word and Boolean arithmetic (binary_arithmetic.cpp)
    Ptr addBinary(const Ptr& a, const Ptr& b);
    Ptr subBinary(const Ptr& a, const Ptr& b);
    Ptr mulBinary(const Ptr& a, const Ptr& b);
    Ptr divBinary(const Ptr& a, const Ptr& b);

    // Bitwise logic (bitwise.cpp)
    Ptr bitwiseNot(const Ptr& a);
    Ptr bitwiseOr(const Ptr& a, const Ptr& b);
    Ptr bitwiseAnd(const Ptr& a, const Ptr& b);
    Ptr bitwiseXor(const Ptr& a, const Ptr& b);
    Ptr bitwiseNor(const Ptr& a, const Ptr& b);
    Ptr bitwiseNand(const Ptr& a, const Ptr& b);

    // Shifts and rotations (shifts.cpp)
    Ptr shiftLeft(const Ptr& a);
    Ptr shiftRight(const Ptr& a);
    Ptr shiftArithmeticRight(const Ptr& a);
    Ptr shiftByteLeft(const Ptr& a);
    Ptr shiftByteRight(const Ptr& a);
    Ptr shiftNibbleLeft(const Ptr& a);
    Ptr shiftNibbleRight(const Ptr& a);
    Ptr rotateLeft(const Ptr& a);
    Ptr rotateRight(const Ptr& a);

    // Type conversions (conversions.cpp)
    Ptr toInteger(const Ptr& x);
    Ptr toFloating(const Ptr& x);
    Ptr toRational(const Ptr& x);
    Ptr toBoolean(const Ptr& x);
    Ptr toByte(const Ptr& x);
    Ptr toWord(const Ptr& x);
    Ptr toDword(const Ptr& x);
    Ptr toQword(const Ptr& x);
    Ptr toSWord(const Ptr& x);
    Ptr toSDword(const Ptr& x);
    Ptr toSQword(const Ptr& x);

    // Vector products and norms (vectors.cpp)
    Ptr innerProduct(const Ptr& a, const Ptr& b);
    Ptr outerProduct(const Ptr& a, const Ptr& b);
    Ptr norm(const Ptr& x);
    Ptr normSq(const Ptr& x);
    Ptr lpNorm(const Ptr& t, const Ptr& p);
    Ptr maxNorm(const Ptr& t);

    // Tuple and matrix arithmetic (collections.cpp)
    Ptr addSet(const Ptr& a, const Ptr& b);
    Ptr subSet(const Ptr& a, const Ptr& b);
    Ptr mulSet(const Ptr& a, const Ptr& b);
    Ptr divSet(const Ptr& a, const Ptr& b);

    // Matrix algebra (matrix_algebra.cpp)
    Ptr transpose(const Ptr& x);
    Ptr hermitianTranspose(const Ptr& x);
    Ptr trace(const Ptr& x);
    Ptr determinant(const Ptr& x);
    Ptr invMatrix(const Ptr& x);

    // Gamma and error functions (gamma.cpp)
    Ptr trueGamma(const Ptr& x);
    Ptr lnGamma(const Ptr& x);
    Ptr erf(const Ptr& x);
    Ptr erfc(const Ptr& x);
};

// The one global processor whose flags the operators clear and report.
extern GeneralProcessor processor;

}  // namespace engine
