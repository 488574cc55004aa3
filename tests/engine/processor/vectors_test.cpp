/*
 * Tests the vector operations of GeneralProcessor on the ProcessorTest fixture: inner and outer
 * product, norm and its square, the p-norm and the max norm. Exact operands are expected to give
 * exact results, compared by their description. The tests also fix which exception class, code and
 * context each refusal carries, including refusals passed on from the operations these use.
 * Further checks cover the flags left behind and the trap mask, which must be empty after every
 * return or throw.
 */
#include <cmath>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using Vectors = ProcessorTest;

// The orientation goes straight to ETuple; the inner-product test passes 0 and 1 to show that both
// values are accepted.
ElementPtr tuple(int32_t orientation, const engine::ElementVector& elements)
{
    return std::make_shared<engine::ETuple>(elements, orientation);
}

TEST_F(Vectors, InnerProductIgnoresOrientation)
{
    // All four pairings must give 1*4 + 2*5 + 3*6 = 32.
    for (const int32_t left : {0, 1}) {
        for (const int32_t right : {0, 1}) {
            const ElementPtr a = tuple(left, {integer(1), integer(2), integer(3)});
            const ElementPtr b = tuple(right, {integer(4), integer(5), integer(6)});
            EXPECT_EQ(describe(p.innerProduct(a, b)), "Integer 32");
        }
    }
    // 1/2 * 1/3 + 1 * 1/6 = 1/6 + 1/6 = 1/3, which stays a Rational.
    EXPECT_EQ(describe(p.innerProduct(row({rational(1, 2), integer(1)}), row({rational(1, 3), rational(1, 6)}))),
              "Rational 1/3");
}

TEST_F(Vectors, InnerProductConjugatesOnlyTheRightOperand)
{
    // i times conj(1) is i, but 1 times conj(i) is -i, so only the right operand is conjugated.
    // (1+2i)(1-2i) = 5 has a zero imaginary part and comes back as an Integer.
    EXPECT_EQ(describe(p.innerProduct(row({complex(0, 1)}), row({integer(1)}))), "Complex(Integer 0, Integer 1)");
    EXPECT_EQ(describe(p.innerProduct(row({integer(1)}), row({complex(0, 1)}))), "Complex(Integer 0, Integer -1)");
    EXPECT_EQ(describe(p.innerProduct(row({complex(1, 2)}), row({complex(1, 2)}))), "Integer 5");
    // Words and Booleans have no conjugate and enter the product as they are.
    EXPECT_EQ(describe(p.innerProduct(row({binary8(3)}), column({binary8(5)}))), "Binary8 15");
    EXPECT_EQ(describe(p.innerProduct(row({boolean(true)}), row({boolean(true)}))), "Boolean true");
}

TEST_F(Vectors, InnerProductChecksTypesBeforeSizes)
{
    const char* context = "engine::GeneralProcessor::innerProduct";
    const ElementPtr two = row({integer(1), integer(2)});
    const ElementPtr three = row({integer(1), integer(2), integer(3)});
    const ElementPtr empty = row({});
    // A scalar on either side is BAD_TYPE. Unequal lengths and two empty rows are both BAD_TSIZ,
    // so the operands must have the same length and must not be empty.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(integer(1), three); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(two, integer(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(two, three); }, "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(empty, empty); }, "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.innerProduct(two, nullptr); }, "NULLPTR", context));
}

TEST_F(Vectors, OuterProduct)
{
    const auto ints = [](int64_t a, int64_t b, int64_t c) {
        return engine::ElementVector{integer(a), integer(b), integer(c)};
    };
    // The cross product: e1 x e2 = e3, and (1,2,3) x (4,5,6) = (2*6-3*5, 3*1*4-... ) worked out as
    // (12-15, 12-6, 5-8) = (-3, 6, -3), keeping the operands' orientation.
    EXPECT_EQ(describe(p.outerProduct(row(ints(1, 0, 0)), row(ints(0, 1, 0)))), "Row[Integer 0, Integer 0, Integer 1]");
    EXPECT_EQ(describe(p.outerProduct(column(ints(1, 2, 3)), column(ints(4, 5, 6)))),
              "Column[Integer -3, Integer 6, Integer -3]");
    const char* context = "engine::GeneralProcessor::outerProduct";
    // Mixed orientations and length two are both refused as BAD_TSIZ, while a scalar operand is
    // BAD_TYPE.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.outerProduct(row(ints(1, 2, 3)), column(ints(1, 2, 3))); },
                                                   "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.outerProduct(row({integer(1), integer(2)}), row({integer(1), integer(2)}));
        },
        "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.outerProduct(row(ints(1, 2, 3)), integer(1)); }, "BAD_TYPE",
                                                   context));
}

TEST_F(Vectors, NormsOfTuplesAndComplexNumbers)
{
    const ElementPtr v = row({integer(3), integer(4)});
    EXPECT_EQ(describe(p.norm(v)), "Integer 5");
    EXPECT_EQ(describe(p.normSq(v)), "Integer 25");
    // The norm of a Complex must match abs. For the column, |1+2i|^2 + 2^2 = 5 + 4 = 9, which
    // gives the exact Integer 3.
    EXPECT_EQ(describe(p.norm(complex(3, 4))), describe(p.abs(complex(3, 4))));
    EXPECT_EQ(describe(p.normSq(complex(3, 4))), "Integer 25");
    // 1^2 + (1/2)^2 = 5/4, which stays a Rational.
    EXPECT_EQ(describe(p.normSq(complex(integer(1), rational(1, 2)))), "Rational 5/4");
    EXPECT_EQ(describe(p.norm(column({complex(1, 2), integer(2)}))), "Integer 3");
    EXPECT_TRUE(
        throwsExactly<engine::BadArgument>([&] { p.norm(integer(3)); }, "BAD_TYPE", "engine::GeneralProcessor::norm"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.normSq(matrix({{integer(3)}})); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::normSq"));
}

// Each element counts by its magnitude, so the norm of a real or complex vector
// is never negative or complex; exact magnitudes keep the sum exact.
TEST_F(Vectors, LpNormAddsTheMagnitudesOfTheElements)
{
    const ElementPtr t = row({integer(1), integer(-2), integer(3)});
    // |1| + |-2| + |3| = 6. The p = 3 references below are the cube roots of 1 + 8 + 27 = 36 and
    // 27 + 64 = 91.
    EXPECT_EQ(describe(p.lpNorm(t, integer(1))), "Integer 6");
    EXPECT_EQ(describe(p.lpNorm(row({integer(3), integer(-4)}), integer(1))), "Integer 7");
    EXPECT_EQ(describe(p.lpNorm(row({integer(3), integer(4)}), integer(2))), "Integer 5");
    EXPECT_EQ(describe(p.lpNorm(column({rational(-1, 2), rational(1, 3)}), integer(1))), "Rational 5/6");
    // A Complex element counts by its modulus: |3 + 4i| = 5 and |-12| = 12.
    EXPECT_EQ(describe(p.lpNorm(row({complex(3, 4), integer(-12)}), integer(2))), "Integer 13");
    EXPECT_EQ(describe(p.lpNorm(row({floating(-2.5), integer(0)}), integer(1))), "Floating 2.5");
    // Cube roots of 36 and of 91, from mpmath.
    const std::vector<std::pair<ElementPtr, double>> cubes = {
        {t, 3.3019272488946267},
        {row({integer(3), integer(-4)}), 4.497941445275415},
    };
    for (const auto& [vector, expected] : cubes) {
        const ElementPtr cube = p.lpNorm(vector, integer(3));
        ASSERT_TRUE(cube->isType(engine::ElementType::Floating)) << describe(cube);
        EXPECT_NEAR(engine::as<engine::Floating>(cube).getValue(), expected, 1e-15) << describe(vector);
    }
    // Neither the exact norms nor the Floating norms above raise a flag.
    EXPECT_EQ(p.getFlags(), 0);
    // An infinite element makes an infinite sum, which the root refuses; no flag is raised on the way.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // The refusal names nthRoot, not lpNorm, so the infinite sum is passed on to the root
            // operation, which then rejects it.
            p.lpNorm(row({integer(1), infinity(-1)}), integer(3));
        },
        "BAD_TYPE", "engine::GeneralProcessor::nthRoot"));
    EXPECT_EQ(p.getFlags(), 0);

    const char* context = "engine::GeneralProcessor::lpNorm";
    // p must be a positive Integer: 0 and -1 are BAD_VAL, and a Floating 2.0 is BAD_TYPE although
    // its value is whole. A non-tuple vector is also BAD_TYPE.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, integer(0)); }, "BAD_VAL", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, integer(-1)); }, "BAD_VAL", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, floating(2.0)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(integer(1), floating(2.0)); }, "BAD_TYPE", context));
}

TEST_F(Vectors, MaxNormKeepsTheFirstOfEqualMagnitudes)
{
    // -7 and 7.0 tie at 7, and the first, Integer 7, is kept. Likewise Floating 2.5 comes before
    // Rational 5/2.
    EXPECT_EQ(describe(p.maxNorm(row({integer(-7), integer(3), floating(7.0)}))), "Integer 7");
    EXPECT_EQ(describe(p.maxNorm(row({floating(-2.5), rational(5, 2), integer(1)}))), "Floating 2.5");
    EXPECT_EQ(describe(p.maxNorm(column({integer(1), complex(3, 4)}))), "Integer 5");
    EXPECT_EQ(p.getFlags(), 0);
    // The magnitude of an infinity is an Error, which never compares as larger.
    EXPECT_EQ(describe(p.maxNorm(row({infinity(1), infinity(-1)}))), "Integer -1");
    EXPECT_TRUE(p.hasFlag(engine::ERR_CALC));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.maxNorm(complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::maxNorm"));
    // A Boolean element is refused by abs, which maxNorm uses for each magnitude, while a Complex
    // that is not a tuple is refused by maxNorm itself.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.maxNorm(row({boolean(true)})); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::abs"));
}

TEST_F(Vectors, OverflowUnderTheTrapIsTooLargeAndLeavesNoTrap)
{
    // 1e200 * 1e200 = 1e400 is past the largest double, so each call overflows through the 1e200
    // pairs.
    const ElementPtr huge = row({floating(1e200), floating(1e200), floating(1e200)});
    const ElementPtr ones = row({floating(1e200), integer(1), integer(1)});
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { p.innerProduct(huge, ones); }, "engine::GeneralProcessor::innerProduct"},
        {[&] { p.outerProduct(huge, ones); }, "engine::GeneralProcessor::outerProduct"},
        {[&] { p.lpNorm(huge, integer(2)); }, "engine::GeneralProcessor::lpNorm"},
        // The norms report the overflow of the inner product they use.
        {[&] { p.norm(huge); }, "engine::GeneralProcessor::innerProduct"},
        {[&] { p.normSq(huge); }, "engine::GeneralProcessor::innerProduct"},
    };
    for (const auto& [call, context] : cases) {
        // The flags are cleared before each case, so the FLT_OF checked below can only come from
        // that call.
        p.clearFlags();
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>(call, "TOO_LRGE", context)) << context;
        EXPECT_EQ(p.getTrapMask(), 0) << context;
        EXPECT_TRUE(p.hasFlag(engine::FLT_OF)) << context;
    }
}

TEST_F(Vectors, TrapMaskIsEmptyAfterEveryReturn)
{
    const ElementPtr v = row({integer(1), integer(2), integer(3)});
    // A trap set before each call must be cleared on return, even from a call that raises nothing.
    p.setTrap(engine::ERR_CALC);
    p.innerProduct(v, v);
    EXPECT_EQ(p.getTrapMask(), 0);
    p.setTrap(engine::ERR_CALC);
    p.outerProduct(v, v);
    EXPECT_EQ(p.getTrapMask(), 0);
    p.setTrap(engine::ERR_CALC);
    p.lpNorm(v, integer(2));
    EXPECT_EQ(p.getTrapMask(), 0);
    // An element that cannot be multiplied passes its own exception on.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(row({string("a")}), row({integer(1)})); },
                                                   "BAD_TYPE", "engine::GeneralProcessor::mulBinary"));
    // The mask must be cleared as well when an element's own exception escapes from mulBinary.
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
