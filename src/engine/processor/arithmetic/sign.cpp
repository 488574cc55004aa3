/*
 * Negation, reciprocal and absolute value of the processor's elements. neg, inv and abs each check
 * the operand and switch on its type to a helper. neg reaches into complex parts, tuples and
 * matrices by calling back into the processor, so every element follows neg's own rules. -2^63,
 * the one Integer with no 64-bit negation, becomes a Floating with INT_OF set in neg, inv and abs.
 */
#include <cmath>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

namespace engine {

namespace {

using Ptr = GeneralProcessor::Ptr;

// -2^63 has no 64-bit negation: its negation and magnitude are the double 2^63.
Ptr negateInt64Min(GeneralProcessor& p, int64_t n)
{
    // INT_OF records that the result left the Integers; -(double)(-2^63) is exactly 2^63.
    p.setFlag(INT_OF);
    return support::makeFloating(p, -static_cast<double>(n));
}

Ptr negateInfinity(GeneralProcessor& p, int32_t sign)
{
    // Only the sign flips; a sign of 0 stays 0.
    return support::makeInfinity(p, sign > 0 ? -1 : (sign < 0 ? 1 : 0));
}

Ptr negateWord(const Ptr& x)
{
    // Read without a check, since neg calls this only for Binary8 to Binary64.
    const auto word = *readBinaryWord(x);
    // Two's complement: 0 - bits wraps modulo 2^64, and the word keeps its low width bits. For
    // example, 0x01 in 8 bits gives 0xFF.
    return makeBinaryWord(word.width, uint64_t{0} - word.bits);
}

Ptr negateRational(GeneralProcessor& p, const RationalValue& r)
{
    // A zero denominator gives a NAN error element rather than a negated value.
    if (r.getDenominator() == 0) return support::makeError(p, "NAN");
    return support::makeRational(p, RationalValue(checkedNeg(r.getNumerator()), r.getDenominator()));
}

Ptr negateTuple(GeneralProcessor& p, const ETuple& tuple)
{
    // The tuple keeps its size and orientation; each element goes through neg, so nested
    // collections are negated too.
    return support::buildTuple(tuple.getSize(), tuple.getOrientation(),
                               [&](uint64_t i) { return p.neg(tuple.getElement(i)); });
}

Ptr negateMatrix(GeneralProcessor& p, const Matrix& matrix)
{
    return support::buildMatrix(matrix.getRowCount(), matrix.getColumnCount(),
                                [&](uint64_t i, uint64_t j) { return p.neg(matrix.getElement(i, j)); });
}

Ptr invertComplex(GeneralProcessor& p, const Ptr& z)
{
    // The zero test comes first, before anything is divided by the squared modulus.
    if (p.isZero(z)) throw BadArgument("DIV_ZERO", PROCESSOR_CONTEXT(inv));
    if (support::hasFiniteFloatingPart(z)) return support::floatingReciprocalOfPower(p, z, 1);
    const auto& complex = as<Complex>(z);
    const Ptr re = complex.getReal();
    const Ptr im = complex.getImaginary();
    // 1/(re + i im) = (re - i im)/(re^2 + im^2). For example, 1/(1+i) has squared modulus 2, so it
    // gives 1/2 - i/2.
    const Ptr squaredModulus = p.addScalar(p.mulScalar(re, re), p.mulScalar(im, im));
    const Ptr real = p.divScalar(re, squaredModulus);
    const Ptr imaginary = p.neg(p.div(im, squaredModulus));
    return support::setComplex(p, real, imaginary);
}

Ptr invertInteger(GeneralProcessor& p, int64_t n)
{
    if (n == 0) throw BadArgument("DIV_ZERO", PROCESSOR_CONTEXT(inv));
    // -n would overflow, so the reciprocal is taken as a double instead.
    if (isInt64Min(n)) {
        p.setFlag(INT_OF);
        return support::makeFloating(p, 1.0 / static_cast<double>(n));
    }
    // The sign is kept in the numerator so the denominator stays positive: n = -4 gives -1/4.
    return n < 0 ? support::makeFraction(p, -1, -n) : support::makeFraction(p, 1, n);
}

Ptr invertFloating(GeneralProcessor& p, double x)
{
    // -0.0 compares equal to 0.0, so it throws as well.
    if (x == 0.0) throw BadArgument("DIV_ZERO", PROCESSOR_CONTEXT(inv));
    return support::makeFloating(p, 1.0 / x);
}

Ptr invertRational(GeneralProcessor& p, const RationalValue& r)
{
    const RationalValue reciprocal = r.reciprocal();
    if (reciprocal.getNumerator() == 0) throw BadArgument("DIV_ZERO", PROCESSOR_CONTEXT(inv));
    // Only a Rational of value 0 gets here with a zero denominator: 1/0 is +inf.
    if (reciprocal.getDenominator() == 0) return support::makeFloating(p, 1.0 / r.toDouble());
    return support::makeRational(p, reciprocal);
}

Ptr absoluteRational(GeneralProcessor& p, const RationalValue& r)
{
    // The same NAN rule as in negation applies.
    if (r.getDenominator() == 0) return support::makeError(p, "NAN");
    // A negative numerator is negated, so the result's numerator is never negative.
    if (r.getNumerator() < 0) return negateRational(p, r);
    return support::makeRational(p, r);
}

}  // namespace

Ptr GeneralProcessor::neg(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(neg), x);
    switch (x->type()) {
        case ElementType::EInfinity: return negateInfinity(*this, as<EInfinity>(x).getSign());
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            // The real part is negated into a variable first, which fixes the order of the two neg
            // calls; the order of evaluation of function arguments is unspecified.
            const Ptr real = neg(z.getReal());
            return support::setComplex(*this, real, neg(z.getImaginary()));
        }
        case ElementType::Integer: {
            const int64_t n = as<Integer>(x).getValue();
            return isInt64Min(n) ? negateInt64Min(*this, n) : support::makeInteger(-n);
        }
        // Negating 0.0 gives -0.0.
        case ElementType::Floating: return support::makeFloating(*this, -as<Floating>(x).getValue());
        case ElementType::Rational: return negateRational(*this, as<Rational>(x).getValue());
        case ElementType::Binary8:
        case ElementType::Binary16:
        case ElementType::Binary32:
        case ElementType::Binary64: return negateWord(x);
        case ElementType::ETuple: return negateTuple(*this, as<ETuple>(x));
        case ElementType::Matrix: return negateMatrix(*this, as<Matrix>(x));
        default: support::rejectType(PROCESSOR_CONTEXT(neg));
    }
}

Ptr GeneralProcessor::inv(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(inv), x);
    switch (x->type()) {
        // The reciprocal of an infinity of either sign is the Integer 0.
        case ElementType::EInfinity: return support::makeInteger(0);
        case ElementType::Complex: return invertComplex(*this, x);
        case ElementType::Integer: return invertInteger(*this, as<Integer>(x).getValue());
        case ElementType::Floating: return invertFloating(*this, as<Floating>(x).getValue());
        case ElementType::Rational: return invertRational(*this, as<Rational>(x).getValue());
        // Of the collections, only a matrix has an inverse here; tuples and binary words are
        // rejected.
        case ElementType::Matrix: return invMatrix(x);
        default: support::rejectType(PROCESSOR_CONTEXT(inv));
    }
}

Ptr GeneralProcessor::abs(const Ptr& x)
{
    support::requireOperands(PROCESSOR_CONTEXT(abs), x);
    switch (x->type()) {
        case ElementType::EInfinity: return support::makeError(*this, "NAN");
        case ElementType::Complex: {
            const auto& z = as<Complex>(x);
            // The modulus of a complex number is taken as hypot of its two parts.
            return hypot(z.getReal(), z.getImaginary());
        }
        case ElementType::Integer: {
            const int64_t n = as<Integer>(x).getValue();
            // -2^63 shares the negation path, so its magnitude 2^63 comes back as a Floating with
            // INT_OF set.
            if (isInt64Min(n)) return negateInt64Min(*this, n);
            return support::makeInteger(n < 0 ? -n : n);
        }
        case ElementType::Floating: return support::makeFloating(*this, std::fabs(as<Floating>(x).getValue()));
        case ElementType::Rational: return absoluteRational(*this, as<Rational>(x).getValue());
        default: support::rejectType(PROCESSOR_CONTEXT(abs));
    }
}

}  // namespace engine
