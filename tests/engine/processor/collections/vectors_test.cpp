/*
 * Tests GeneralProcessor's vector methods innerProduct, outerProduct, norm, normSq, lpNorm and
 * maxNorm on rows, columns and Complex numbers. Exact elements must give exact results. Floating
 * elements are compared through withinUnits with high-precision references, including elements
 * whose squares, powers or products leave the double range although the answer does not. Other
 * cases check the order of argument checks, the context each error carries, FLT_OF and TOO_LRGE on
 * real overflow, and that the trap mask is empty after each call returns or throws.
 */
#include <cmath>
#include <tuple>

#include "engine/processor/transcendental_test_support.h"

namespace tarvik_test {
namespace {

using Vectors = ProcessorTest;

// Builds a tuple from a raw orientation number, so tests can pass 0 and 1 directly instead of
// calling row or column.
ElementPtr tuple(int32_t orientation, const engine::ElementVector& elements)
{
    return std::make_shared<engine::ETuple>(elements, orientation);
}

TEST_F(Vectors, InnerProductIgnoresOrientation)
{
    // All four combinations of orientation 0 and 1 give 1*4 + 2*5 + 3*6 = 32. The Rational case is
    // 1/2 * 1/3 + 1 * 1/6 = 1/3.
    for (const int32_t left : {0, 1}) {
        for (const int32_t right : {0, 1}) {
            const ElementPtr a = tuple(left, {integer(1), integer(2), integer(3)});
            const ElementPtr b = tuple(right, {integer(4), integer(5), integer(6)});
            EXPECT_EQ(describe(p.innerProduct(a, b)), "Integer 32");
        }
    }
    EXPECT_EQ(describe(p.innerProduct(row({rational(1, 2), integer(1)}), row({rational(1, 3), rational(1, 6)}))),
              "Rational 1/3");
}

TEST_F(Vectors, InnerProductConjugatesOnlyTheRightOperand)
{
    // Only the right operand is conjugated: i * 1 = i, while 1 * conj(i) = -i. For (1+2i)(1-2i) =
    // 1 + 4 = 5 the imaginary part is zero, and the result is an Integer.
    EXPECT_EQ(describe(p.innerProduct(row({complex(0, 1)}), row({integer(1)}))), "Complex(Integer 0, Integer 1)");
    EXPECT_EQ(describe(p.innerProduct(row({integer(1)}), row({complex(0, 1)}))), "Complex(Integer 0, Integer -1)");
    EXPECT_EQ(describe(p.innerProduct(row({complex(1, 2)}), row({complex(1, 2)}))), "Integer 5");
    // Words and Booleans have no conjugate and enter the product as they are.
    EXPECT_EQ(describe(p.innerProduct(row({binary8(3)}), column({binary8(5)}))), "Binary8 15");
    EXPECT_EQ(describe(p.innerProduct(row({boolean(true)}), row({boolean(true)}))), "Boolean true");
}

// A non-tuple operand gives BAD_TYPE whatever the lengths. Mismatched lengths give BAD_TSIZ, and
// so do two empty rows, so an empty inner product is refused rather than summed to zero.
TEST_F(Vectors, InnerProductChecksTypesBeforeSizes)
{
    const char* context = "engine::GeneralProcessor::innerProduct";
    const ElementPtr two = row({integer(1), integer(2)});
    const ElementPtr three = row({integer(1), integer(2), integer(3)});
    const ElementPtr empty = row({});
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(integer(1), three); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(two, integer(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(two, three); }, "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.innerProduct(empty, empty); }, "BAD_TSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.innerProduct(two, nullptr); }, "NULLPTR", context));
}

TEST_F(Vectors, OuterProduct)
{
    // outerProduct is the cross product of two tuples of one orientation, and the result keeps
    // that orientation. (1,0,0) x (0,1,0) = (0,0,1), and (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6,
    // 1*5-2*4) = (-3, 6, -3). A row with a column, or 2-element tuples, give BAD_TSIZ.
    const auto ints = [](int64_t a, int64_t b, int64_t c) {
        return engine::ElementVector{integer(a), integer(b), integer(c)};
    };
    EXPECT_EQ(describe(p.outerProduct(row(ints(1, 0, 0)), row(ints(0, 1, 0)))), "Row[Integer 0, Integer 0, Integer 1]");
    EXPECT_EQ(describe(p.outerProduct(column(ints(1, 2, 3)), column(ints(4, 5, 6)))),
              "Column[Integer -3, Integer 6, Integer -3]");
    const char* context = "engine::GeneralProcessor::outerProduct";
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
    // The norm of (3, 4) is exactly 5 and normSq is 25. For a Complex number, norm matches abs and
    // normSq is 3^2 + 4^2 = 25, or 1 + (1/2)^2 = 5/4. For the column (1+2i, 2) the sum is 5 + 4 =
    // 9, and its root is 3.
    const ElementPtr v = row({integer(3), integer(4)});
    EXPECT_EQ(describe(p.norm(v)), "Integer 5");
    EXPECT_EQ(describe(p.normSq(v)), "Integer 25");
    EXPECT_EQ(describe(p.norm(complex(3, 4))), describe(p.abs(complex(3, 4))));
    EXPECT_EQ(describe(p.normSq(complex(3, 4))), "Integer 25");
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
    // With p = 1 the magnitudes are added, 1 + 2 + 3 = 6. With p = 2, (3, 4) gives the exact root
    // of 25, Integer 5. A Floating element makes the result Floating.
    const ElementPtr t = row({integer(1), integer(-2), integer(3)});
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
        // A root that is not exact comes back as Floating; the sums are 1 + 8 + 27 = 36 and 27 +
        // 64 = 91.
        const ElementPtr cube = p.lpNorm(vector, integer(3));
        ASSERT_TRUE(cube->isType(engine::ElementType::Floating)) << describe(cube);
        EXPECT_NEAR(engine::as<engine::Floating>(cube).getValue(), expected, 1e-15) << describe(vector);
    }
    EXPECT_EQ(p.getFlags(), 0);
    // An infinite element makes an infinite sum, which the root refuses; no flag is raised on the way.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.lpNorm(row({integer(1), infinity(-1)}), integer(3));
        },
        "BAD_TYPE", "engine::GeneralProcessor::nthRoot"));
    EXPECT_EQ(p.getFlags(), 0);

    const char* context = "engine::GeneralProcessor::lpNorm";
    // p must be a positive Integer: 0 and -1 give BAD_VAL, and a Floating p gives BAD_TYPE, as
    // does a non-tuple first operand.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, integer(0)); }, "BAD_VAL", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, integer(-1)); }, "BAD_VAL", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(t, floating(2.0)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.lpNorm(integer(1), floating(2.0)); }, "BAD_TYPE", context));
}

TEST_F(Vectors, MaxNormKeepsTheFirstOfEqualMagnitudes)
{
    // Among equal magnitudes the first one wins: -7 and 7.0 tie and Integer 7 is kept, and -2.5
    // beats 5/2 as Floating 2.5. A Complex element counts by its modulus, 5.
    EXPECT_EQ(describe(p.maxNorm(row({integer(-7), integer(3), floating(7.0)}))), "Integer 7");
    EXPECT_EQ(describe(p.maxNorm(row({floating(-2.5), rational(5, 2), integer(1)}))), "Floating 2.5");
    EXPECT_EQ(describe(p.maxNorm(column({integer(1), complex(3, 4)}))), "Integer 5");
    EXPECT_EQ(p.getFlags(), 0);
    // The magnitude of an infinity is an Error, which never compares as larger.
    EXPECT_EQ(describe(p.maxNorm(row({infinity(1), infinity(-1)}))), "Integer -1");
    EXPECT_TRUE(p.hasFlag(engine::ERR_CALC));
    // A lone Complex number is refused by maxNorm itself, while a Boolean element is refused
    // inside abs, so that error carries abs's context.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.maxNorm(complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::maxNorm"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.maxNorm(row({boolean(true)})); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::abs"));
}

TEST_F(Vectors, OverflowUnderTheTrapIsTooLargeAndLeavesNoTrap)
{
    const ElementPtr huge = row({floating(1e200), floating(1e200), floating(1e200)});
    const ElementPtr ones = row({floating(1e200), integer(1), integer(1)});
    // Norms beyond the largest double, about 2.1e308.
    const ElementPtr beyond = row({floating(1.5e308), floating(-1.5e308)});
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { p.innerProduct(huge, ones); }, "engine::GeneralProcessor::innerProduct"},
        {[&] { p.outerProduct(huge, ones); }, "engine::GeneralProcessor::outerProduct"},
        {[&] { p.lpNorm(beyond, integer(2)); }, "engine::GeneralProcessor::lpNorm"},
        // The norms report the overflow of the inner product they use.
        {[&] { p.norm(beyond); }, "engine::GeneralProcessor::innerProduct"},
        {[&] { p.normSq(huge); }, "engine::GeneralProcessor::innerProduct"},
    };
    for (const auto& [call, context] : cases) {
        p.clearFlags();
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>(call, "TOO_LRGE", context)) << context;
        EXPECT_EQ(p.getTrapMask(), 0) << context;
        EXPECT_TRUE(p.hasFlag(engine::FLT_OF)) << context;
    }
}

// Elements far from 1 whose squares, powers or products leave the double range
// although the norm or the sum is an ordinary double. References from mpmath at
// 300 bits, correctly rounded; the result is to be within 4 units in the last
// place.
TEST_F(Vectors, NormsAndProductsWithinFourUnitsWhateverTheSizeOfTheElements)
{
    const auto F = [](double v) { return floating(v); };
    // Each helper returns a lambda that takes a processor and captures its operands by value,
    // stored as Call, so every case runs later on its own fresh processor and its flags are
    // checked alone.
    const auto norm = [](const ElementPtr& t) { return [=](GeneralProcessor& p) { return p.norm(t); }; };
    const auto normSq = [](const ElementPtr& t) { return [=](GeneralProcessor& p) { return p.normSq(t); }; };
    const auto lpNorm = [](const ElementPtr& t, int64_t n) {
        return [=](GeneralProcessor& p) { return p.lpNorm(t, integer(n)); };
    };
    const auto dot = [](const ElementPtr& a, const ElementPtr& b) {
        return [=](GeneralProcessor& p) { return p.innerProduct(a, b); };
    };
    // In norm(3e155, 4e155) the squares are about 9e310 and overflow, yet the norm 5e155 is
    // ordinary. In lpNorm(3, -2; 1000), 3^1000 overflows, yet the root rounds to 3. In the first
    // dot case, 1e400 - 1e400 + 1 cancels to 1.
    const std::vector<std::tuple<const char*, Call, double>> cases{
        {"norm(3e-162, 4e-162)", norm(row({F(3e-162), F(4e-162)})), 0x1.1fee341fc585dp-536},
        {"norm(1e-200, 1e-200)", norm(row({F(1e-200), F(1e-200)})), 0x1.151f68876f410p-664},
        {"norm(3e155, 4e155)", norm(row({F(3e155), F(4e155)})), 0x1.2a5568b9f52f4p+517},
        {"norm(1e307, -1e307, 1e307)", norm(column({F(1e307), F(-1e307), F(1e307)})), 0x1.8aa4c010ce77bp+1020},
        {"norm(1e300, 1e-300, -1)", norm(row({F(1e300), F(1e-300), integer(-1)})), 0x1.7e43c8800759cp+996},
        {"norm(min, min)", norm(row({F(0x1p-1022), F(0x1p-1022)})), 0x1.6a09e667f3bcdp-1022},
        {"lpNorm(1e-200, 1e-200; 3)", lpNorm(row({F(1e-200), F(1e-200)}), 3), 0x1.edc6c87695eefp-665},
        {"lpNorm(3e200, -4e200; 3)", lpNorm(row({F(3e200), F(-4e200)}), 3), 0x1.7813af4711f1bp+666},
        {"lpNorm(1e-300, 2e-300, -3e-300; 4)", lpNorm(row({F(1e-300), F(2e-300), F(-3e-300)}), 4),
         0x1.0db4fbfb352a5p-995},
        {"lpNorm(3, -2; 1000)", lpNorm(row({F(3), F(-2)}), 1000), 3.0},
        {"lpNorm(1e-100, 1e-100; 7)", lpNorm(row({F(1e-100), F(1e-100)}), 7), 0x1.ee936379c84b8p-333},
        {"lpNorm(3e200+4e200i, 5e200; 3)", lpNorm(row({complex(F(3e200), F(4e200)), F(5e200)}), 3),
         0x1.075b9919e0140p+667},
        {"lpNorm(2, 1.5; 2^62)", lpNorm(row({F(2), F(1.5)}), int64_t{1} << 62), 2.0},
        {"lpNorm(3e155, 4e155; 2)", lpNorm(row({F(3e155), F(4e155)}), 2), 0x1.2a5568b9f52f4p+517},
        {"normSq(1e-160, 1e-160, 2e-154)", normSq(row({F(1e-160), F(1e-160), F(2e-154)})), 0x1.cc359e067b318p-1022},
        {"normSq(1.2e154, -5e153)", normSq(row({F(1.2e154), F(-5e153)})), 0x1.e153f64e2f457p+1023},
        {"dot(1e200, 1e200, 1; 1e200, -1e200, 1)",
         dot(row({F(1e200), F(1e200), integer(1)}), row({F(1e200), F(-1e200), integer(1)})), 1.0},
        {"dot(1.5e-154, 1.5e-154; 1e-154, 1e-154)", dot(row({F(1.5e-154), F(1.5e-154)}), row({F(1e-154), F(1e-154)})),
         0x1.59283684dba77p-1022},
        {"dot(1e308, 1e308, -1e308; 1.5, 1.5, 2)",
         dot(row({F(1e308), F(1e308), F(-1e308)}), column({F(1.5), F(1.5), integer(2)})), 0x1.1ccf385ebc8a0p+1023},
        {"dot(3e-150, 5e-160; 7e-158, -2e-150)", dot(row({F(3e-150), F(5e-160)}), row({F(7e-158), F(-2e-150)})),
         0x1.2c9304cf6e372p-1019},
    };
    for (const auto& [label, call, expected] : cases) {
        GeneralProcessor processor;
        const ElementPtr result = call(processor);
        ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << label << ": " << describe(result);
        EXPECT_TRUE(withinUnits(result, expected, 4)) << label;
        // A flag count of 0 shows that none of the out-of-range intermediate values raised a flag
        // for the caller to see.
        EXPECT_EQ(processor.getFlags(), 0) << label;
    }
}

// Exact tuples whose powers leave the range, Complex tuples whose partial sums
// do, and the edges of the range tests: each result is an ordinary double.
// References from mpmath at 300 bits, each part correctly rounded.
TEST_F(Vectors, ExactAndComplexTuplesBeyondTheRangeGiveTheirOrdinaryResult)
{
    const auto F = [](double v) { return floating(v); };
    const auto lpNorm = [](const ElementPtr& t, int64_t n) {
        return [=](GeneralProcessor& p) { return p.lpNorm(t, integer(n)); };
    };
    const auto dot = [](const ElementPtr& a, const ElementPtr& b) {
        return [=](GeneralProcessor& p) { return p.innerProduct(a, b); };
    };
    engine::ElementVector nearTheTop(8, F(1e300));
    // Eight values of 1e300 are followed by eight of -1e300. Each term times 1e8 is ±1e308, so
    // after eight terms the running sum is 8e308, beyond the double range, before the negative
    // terms bring it back to 0.
    nearTheTop.resize(16, F(-1e300));
    const engine::ElementVector factors(16, F(1e8));
    // The last value is the expected imaginary part; 0.0 there means a real result. For lpNorm(2,
    // 3; 2000) the exact sum is far beyond any double, yet the root rounds to 3.
    const std::vector<std::tuple<const char*, Call, double, double>> cases{
        {"lpNorm(2, 3; 2000)", lpNorm(row({integer(2), integer(3)}), 2000), 3.0, 0.0},
        {"lpNorm(1/3, 1/7; 1000)", lpNorm(row({rational(1, 3), rational(1, 7)}), 1000), 0x1.5555555555555p-2, 0.0},
        // The 50th powers lie between the smallest subnormal and the smallest normal double.
        {"lpNorm(5e-7, 5e-7; 50)", lpNorm(row({F(5e-7), F(5e-7)}), 50), 0x1.102ec3cf59e57p-21, 0.0},
        // Sixteen terms of 1e308: the partial sums need room for the count of terms.
        {"dot(8 x 1e300, 8 x -1e300; 16 x 1e8)", dot(row(nearTheTop), row(factors)), 0.0, 0.0},
        {"dot(1e308+i, 1e308, -1e308; 1, 1, 1)",
         dot(row({complex(F(1e308), integer(1)), F(1e308), F(-1e308)}), row({integer(1), integer(1), integer(1)})),
         1e308, 1.0},
        {"dot(1.5e300+1e300i, 1e300, -1e300; 1e8+i, 1e8, 1e8)",
         dot(row({complex(F(1.5e300), F(1e300)), F(1e300), F(-1e300)}),
             column({complex(F(1e8), integer(1)), F(1e8), F(1e8)})),
         0x1.ab36d4bde3481p+1023, 0x1.1ccf38170fd47p+1023},
    };
    for (const auto& [label, call, real, imaginary] : cases) {
        GeneralProcessor processor;
        const ElementPtr result = call(processor);
        // A Complex result is checked part by part within 2 units. A real result is accepted only
        // when the expected imaginary part is 0, and is checked within 1 unit.
        if (result->isType(engine::ElementType::Complex)) {
            const auto& z = engine::as<engine::Complex>(result);
            EXPECT_TRUE(withinUnits(z.getReal(), real, 2)) << label;
            EXPECT_TRUE(withinUnits(z.getImaginary(), imaginary, 2)) << label;
        } else {
            EXPECT_EQ(imaginary, 0.0) << label << ": " << describe(result);
            EXPECT_TRUE(withinUnits(result, real, 1)) << label;
        }
        EXPECT_EQ(processor.getFlags(), 0) << label;
    }
}

// A Complex element with a Floating part makes the sum of squared moduli a
// Complex whose imaginary part is a Floating zero, at every magnitude.
TEST_F(Vectors, ComplexElementsKeepTheShapeOfTheirSquaredModuli)
{
    const ElementPtr ordinary = row({complex(floating(1.5), floating(2.0)), floating(3.0)});
    const ElementPtr tiny = row({complex(floating(1.5e-200), floating(2e-200)), floating(3e-200)});
    // Squared moduli below the smallest normal double, their sum just above it.
    const ElementPtr squaresBelowTheRange = row({complex(floating(1e-160), floating(1e-160)), floating(2e-154)});
    for (const ElementPtr& result :
         {p.norm(ordinary), p.norm(tiny), p.normSq(ordinary), p.normSq(squaresBelowTheRange)}) {
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << describe(result);
        EXPECT_EQ(describe(engine::as<engine::Complex>(result).getImaginary()), "Floating 0");
    }
    EXPECT_TRUE(withinUnits(engine::as<engine::Complex>(p.norm(tiny)).getReal(), 0x1.7e9d71d00bb9cp-663, 4));
    EXPECT_TRUE(
        withinUnits(engine::as<engine::Complex>(p.normSq(squaresBelowTheRange)).getReal(), 0x1.cc359e067b318p-1022, 4));
    // Exact elements keep the exact sums.
    EXPECT_EQ(describe(p.norm(row({complex(3, 4), integer(12)}))), "Integer 13");
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(Vectors, TrapMaskIsEmptyAfterEveryReturn)
{
    const ElementPtr v = row({integer(1), integer(2), integer(3)});
    // The trap is set before each call, and the mask is 0 afterwards, so these methods clear the
    // caller's mask rather than restore it.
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
    // The mask is empty even after the exception from mulBinary passes out of innerProduct.
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
