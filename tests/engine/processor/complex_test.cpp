/*
 * Checks how the general processor handles Complex elements: reading and conjugating their parts,
 * the four arithmetic operations reached through the generic add, sub, mul and div, and the
 * complex-specific forms called directly. Most tests build a fresh GeneralProcessor for each case
 * so that the flags read afterwards belong only to that call. Results are compared by their
 * describe() text. throwsExactly pins the exception type, its code and the name of the method that
 * raised it. The table-driven tests pair an operation member pointer with two operands and the
 * expected text.
 */
#include <gtest/gtest.h>

#include "engine/processor/processor_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

// One table row: the label printed when the row fails, the processor member to call, its two
// operands and the describe() text the result must match.
struct ComplexCase {
    const char* name;
    Operation operation;
    ElementPtr a;
    ElementPtr b;
    std::string expected;
};

}  // namespace

TEST(ComplexParts, RealAndImaginaryPartsAreTheVeryElements)
{
    GeneralProcessor p;
    const ElementPtr three = integer(3);
    const ElementPtr four = integer(4);
    const ElementPtr z = complex(three, four);
    // This is pointer equality, so re and im must return the stored part objects themselves, not
    // copies.
    EXPECT_EQ(p.re(z), three);
    EXPECT_EQ(p.im(z), four);
    for (const auto& [operation, context] :
         std::vector<std::pair<GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&), const char*>>{
             {&GeneralProcessor::re, "engine::GeneralProcessor::re"},
             {&GeneralProcessor::im, "engine::GeneralProcessor::im"}}) {
        // A real Integer has no parts to read, so re and im refuse it with BAD_TYPE, unlike conj
        // below, which hands a real back unchanged.
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*operation)(integer(5)); }, "BAD_TYPE", context));
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(nullptr); }, "NULLPTR", context));
    }
}

TEST(ComplexParts, Conjugate)
{
    GeneralProcessor p;
    // Only the imaginary part is negated, so 3+4i gives 3-4i; in the second case -1/2 becomes 1/2
    // while the Floating real keeps its type.
    EXPECT_EQ(describe(p.conj(complex(3, 4))), "Complex(Integer 3, Integer -4)");
    EXPECT_EQ(describe(p.conj(complex(floating(1.0), rational(-1, 2)))), "Complex(Floating 1, Rational 1/2)");
    // A real number is its own conjugate, and conj returns the same pointer rather than building a
    // new element.
    for (const auto& real : {floating(2.5), integer(-7), rational(1, 3)}) EXPECT_EQ(p.conj(real), real);
    const char* context = "engine::GeneralProcessor::conj";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.conj(boolean(true)); }, "BAD_TYPE", context));
    // An infinity is refused even though it is numeric, just as a Boolean is.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.conj(infinity(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.conj(nullptr); }, "NULLPTR", context));
}

// Through the generic operations, which hand a rejected pair with a Complex to these forms.
TEST(ComplexArithmetic, ExactPartsStayExact)
{
    const auto add = &GeneralProcessor::add;
    const auto sub = &GeneralProcessor::sub;
    const auto mul = &GeneralProcessor::mul;
    const auto div = &GeneralProcessor::div;
    // Exact inputs give exact results, and the result collapses to a real when its imaginary part
    // comes out as Integer 0. For example, (1+2i)*(3+4i) = 3+4i+6i+8i² = -5+10i. Likewise
    // (1+2i)/(3+4i) is multiplied through by the conjugate 3-4i, giving (11+2i)/25.
    const std::vector<ComplexCase> cases{
        {"(1+2i)+(3-2i)", add, complex(1, 2), complex(3, -2), "Integer 4"},
        {"(1+2i)+5", add, complex(1, 2), integer(5), "Complex(Integer 6, Integer 2)"},
        {"1/2+(1+2i)", add, rational(1, 2), complex(1, 2), "Complex(Rational 3/2, Integer 2)"},
        {"(1+2i)-(1+2i)", sub, complex(1, 2), complex(1, 2), "Integer 0"},
        {"(1.5+2i)-1", sub, complex(floating(1.5), integer(2)), integer(1), "Complex(Floating 0.5, Integer 2)"},
        {"5-(1+2i)", sub, integer(5), complex(1, 2), "Complex(Integer 4, Integer -2)"},
        {"(1+2i)*(3+4i)", mul, complex(1, 2), complex(3, 4), "Complex(Integer -5, Integer 10)"},
        {"i*i", mul, complex(0, 1), complex(0, 1), "Integer -1"},
        {"2*(1.5+i)", mul, integer(2), complex(floating(1.5), integer(1)), "Complex(Floating 3, Integer 2)"},
        {"(1+i)*1/2", mul, complex(1, 1), rational(1, 2), "Complex(Rational 1/2, Rational 1/2)"},
        {"(1+2i)/(3+4i)", div, complex(1, 2), complex(3, 4), "Complex(Rational 11/25, Rational 2/25)"},
        {"(1+i)/(1-i)", div, complex(1, 1), complex(1, -1), "Complex(Integer 0, Integer 1)"},
        {"6/2i", div, integer(6), complex(0, 2), "Complex(Integer 0, Integer -3)"},
        {"(4+6i)/2", div, complex(4, 6), integer(2), "Complex(Integer 2, Integer 3)"},
        {"(1+i)/2", div, complex(1, 1), integer(2), "Complex(Rational 1/2, Rational 1/2)"},
        {"1/(1+i)", div, integer(1), complex(1, 1), "Complex(Rational 1/2, Rational -1/2)"},
    };
    for (const auto& c : cases) {
        // A fresh processor per row keeps each flag check independent; no row here may raise any
        // flag.
        GeneralProcessor p;
        EXPECT_EQ(describe((p.*c.operation)(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

TEST(ComplexArithmetic, InfiniteOrOverflowingPartsDegrade)
{
    GeneralProcessor p;
    // An infinite operand turns the whole result into the unsigned infinity, sign 0, without
    // raising a flag.
    EXPECT_EQ(describe(p.add(complex(1, 2), infinity(1))), "EInfinity 0");
    EXPECT_EQ(p.getFlags(), 0);
    // 1e200 times 1e200 overflows the Floating real part. The result again degrades to unsigned
    // infinity, but this time FLT_OF is raised.
    EXPECT_EQ(describe(p.mul(complex(floating(1e200), integer(1)), floating(1e200))), "EInfinity 0");
    EXPECT_EQ(p.getFlags(), engine::FLT_OF);
    // Flags persist across calls on one processor, so they are cleared before the next check.
    p.clearFlags();
    // kInt64Max+1 overflows the Integer real part. That part is promoted to a Floating near 2^63
    // and INT_OF is raised, while the imaginary 1+1 stays an exact Integer 2.
    EXPECT_EQ(describe(p.add(complex(kInt64Max, 1), complex(1, 1))),
              "Complex(Floating 9.2233720368547758e+18, Integer 2)");
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
}

TEST(ComplexArithmetic, ACopyOfTheUntouchedPartIsMade)
{
    GeneralProcessor p;
    const ElementPtr imaginary = rational(2, 3);
    const auto sum = p.add(complex(integer(1), imaginary), integer(1));
    EXPECT_EQ(describe(sum), "Complex(Integer 2, Rational 2/3)");
    // Even the part that the addition did not touch is a new object in the result.
    EXPECT_NE(engine::as<engine::Complex>(sum).getImaginary(), imaginary);
}

// A sum and a difference work part by part with IEEE signed zeros; a real
// operand leaves the other operand's imaginary part copied, or negated where
// that operand is subtracted.
TEST(ComplexArithmetic, SumsAndDifferencesKeepTheSignsOfZeros)
{
    const auto add = &GeneralProcessor::add;
    const auto sub = &GeneralProcessor::sub;
    // IEEE addition gives -0 only when both zeros are negative, and x-y acts as x+(-y), so
    // (-0)-(-0) is -0+0 = +0. In (1-0i)+2 the imaginary -0 is copied rather than added to a zero,
    // so it stays -0. In 2-(1+0i) the imaginary part is the negated +0, that is -0.
    const std::vector<ComplexCase> cases{
        {"(-0-0i)+(-0-0i)", add, complex(floating(-0.0), floating(-0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating -0, Floating -0)"},
        {"(0+0i)+(-0-0i)", add, complex(floating(0.0), floating(0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(-0-0i)-(0+0i)", sub, complex(floating(-0.0), floating(-0.0)), complex(floating(0.0), floating(0.0)),
         "Complex(Floating -0, Floating -0)"},
        {"(0+0i)-(0+0i)", sub, complex(floating(0.0), floating(0.0)), complex(floating(0.0), floating(0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(-0-0i)-(-0-0i)", sub, complex(floating(-0.0), floating(-0.0)), complex(floating(-0.0), floating(-0.0)),
         "Complex(Floating 0, Floating 0)"},
        {"(1-0i)+2", add, complex(floating(1.0), floating(-0.0)), integer(2), "Complex(Floating 3, Floating -0)"},
        {"2+(1-0i)", add, integer(2), complex(floating(1.0), floating(-0.0)), "Complex(Floating 3, Floating -0)"},
        {"(1-0i)-2", sub, complex(floating(1.0), floating(-0.0)), integer(2), "Complex(Floating -1, Floating -0)"},
        {"2-(1-0i)", sub, integer(2), complex(floating(1.0), floating(-0.0)), "Complex(Floating 1, Floating 0)"},
        {"2-(1+0i)", sub, integer(2), complex(floating(1.0), floating(0.0)), "Complex(Floating 1, Floating -0)"},
        {"-0-(0+0i)", sub, floating(-0.0), complex(floating(0.0), floating(0.0)), "Complex(Floating -0, Floating -0)"},
    };
    for (const auto& c : cases) {
        // Signed zeros must come out right without raising any flag.
        GeneralProcessor p;
        EXPECT_EQ(describe((p.*c.operation)(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

TEST(ComplexDivision, ZerosAreTestedFirst)
{
    GeneralProcessor p;
    const char* context = "engine::GeneralProcessor::divComplex";
    // Each divisor here is zero, either an Integer or a Complex with parts Integer 0 and Floating
    // 0.0. DIV_ZERO is thrown even for a String dividend, or for an Integer pair that divComplex
    // otherwise refuses as BAD_TYPE, so the divisor is checked before the operand types.
    for (const auto& [dividend, divisor] : std::vector<std::pair<ElementPtr, ElementPtr>>{
             {complex(1, 1), integer(0)},
             {complex(1, 1), complex(integer(0), floating(0.0))},
             {string("s"), integer(0)},
             {integer(0), integer(0)},
         }) {
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.divComplex(dividend, divisor); }, "DIV_ZERO", context))
            << describe(dividend) << " / " << describe(divisor);
    }
    const ElementPtr zero = complex(floating(0.0), integer(0));
    // A zero dividend over a nonzero divisor is returned as the same pointer, whether it is a
    // Complex or a real.
    EXPECT_EQ(p.divComplex(zero, complex(1, 1)), zero);
    const ElementPtr integerZero = integer(0);
    EXPECT_EQ(p.divComplex(integerZero, complex(1, 1)), integerZero);
}

TEST(ComplexArithmetic, RejectedOperands)
{
    GeneralProcessor p;
    const std::vector<std::pair<Operation, const char*>> forms{
        {&GeneralProcessor::addComplex, "engine::GeneralProcessor::addComplex"},
        {&GeneralProcessor::subComplex, "engine::GeneralProcessor::subComplex"},
        {&GeneralProcessor::mulComplex, "engine::GeneralProcessor::mulComplex"},
        {&GeneralProcessor::divComplex, "engine::GeneralProcessor::divComplex"},
    };
    for (const auto& [form, context] : forms) {
        // When neither operand is Complex, each direct form refuses the pair under its own name.
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(integer(1), integer(2)); }, "BAD_TYPE", context));
    }
    // The other operand goes into the scalar forms, which reject it under their own names.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(complex(1, 1), boolean(true)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::addScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mul(string("s"), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulScalar"));
    // Dividing a scalar by a Complex reports mulScalar, so the rejected dividend is refused by the
    // multiplying scalar form.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.div(binary8(1), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.sub(complex(1, 1), binary8(1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::subScalar"));
}
