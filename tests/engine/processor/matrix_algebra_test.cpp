/*
 * Tests the processor's matrix operations: transpose, Hermitian transpose, trace, determinant and
 * inverse. Each test gets a fresh processor from ProcessorTest, so its flag word starts empty.
 * Results are checked through their describe() strings. Each rejection is checked by exception
 * type, error code and the context of the processor method that raised it, which may be an inner
 * method such as conj or invMatrix. The tests also pin the overflow rules: from order 4 on an
 * overflow raises TOO_LRGE, while below order 4 it gives an infinity and sets FLT_OF.
 */
#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using MatrixAlgebra = ProcessorTest;

// Builds an n×n matrix with Integer 1 on the diagonal and Integer 0 elsewhere; n = 0 gives a
// matrix with no rows.
ElementPtr identity(int64_t n)
{
    std::vector<engine::ElementVector> rows(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) rows[static_cast<size_t>(i)].push_back(integer(i == j ? 1 : 0));
    return matrix(rows);
}

TEST_F(MatrixAlgebra, TransposeSharesTheElements)
{
    const ElementPtr t = row({integer(1), integer(2), integer(3)});
    const ElementPtr transposed = p.transpose(t);
    EXPECT_EQ(describe(transposed), "Column[Integer 1, Integer 2, Integer 3]");
    // Compares pointers, not descriptions: the transposed column must hold the very same element
    // object as the row.
    EXPECT_EQ(engine::as<engine::ETuple>(transposed).getElement(1), engine::as<engine::ETuple>(t).getElement(1));
    EXPECT_EQ(describe(p.transpose(transposed)), "Row[Integer 1, Integer 2, Integer 3]");
    EXPECT_EQ(describe(p.transpose(integerMatrix({{1, 2, 3}, {4, 5, 6}}))),
              "Matrix[Integer 1, Integer 4; Integer 2, Integer 5; Integer 3, Integer 6]");

    const char* context = "engine::GeneralProcessor::transpose";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.transpose(integer(1)); }, "BAD_TYPE", context));
    // A tuple whose kind number transpose does not accept is a TechnicalError rather than a
    // BadArgument.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] { p.transpose(std::make_shared<engine::ETuple>(engine::ElementVector{integer(1)}, 5)); },
        "Unknown tuple type", context));
    // A null operand is likewise a TechnicalError, not a rejection of the argument.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.transpose(nullptr); }, "NULLPTR", context));
}

TEST_F(MatrixAlgebra, HermitianTransposeConjugates)
{
    // Conjugation negates only the imaginary part of a Complex; real entries pass through
    // unchanged.
    EXPECT_EQ(describe(p.hermitianTranspose(row({complex(1, 2), integer(3)}))),
              "Column[Complex(Integer 1, Integer -2), Integer 3]");
    EXPECT_EQ(describe(p.hermitianTranspose(matrix({{complex(1, 1), integer(2)}, {rational(1, 2), complex(0, -3)}}))),
              "Matrix[Complex(Integer 1, Integer -1), Rational 1/2; Integer 2, Complex(Integer 0, Integer 3)]");
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // The Boolean entry is refused by the element-wise conj, so the context names conj and
            // not hermitianTranspose.
            p.hermitianTranspose(matrix({{integer(1), boolean(true)}}));
        },
        "BAD_TYPE", "engine::GeneralProcessor::conj"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.hermitianTranspose(complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::hermitianTranspose"));
}

TEST_F(MatrixAlgebra, Trace)
{
    // The diagonal sum is 1 + 4 = 5.
    EXPECT_EQ(describe(p.trace(integerMatrix({{1, 2}, {3, 4}}))), "Integer 5");
    EXPECT_EQ(describe(p.trace(matrix({{rational(1, 2)}}))), "Rational 1/2");
    const char* context = "engine::GeneralProcessor::trace";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.trace(integerMatrix({{1, 2, 3}, {4, 5, 6}}));
        },
        "BAD_MSIZ", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trace(row({integer(1)})); }, "BAD_TYPE", context));
    // A matrix without rows or without columns is not square.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trace(matrix({})); }, "BAD_MSIZ", context));
    // One empty row is also not square; this case goes through inv, so invMatrix gives the
    // context.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(matrix({{}})); }, "BAD_MSIZ",
                                                   "engine::GeneralProcessor::invMatrix"));
}

TEST_F(MatrixAlgebra, ExactDeterminants)
{
    const ElementPtr single = integer(7);
    // A 1×1 determinant returns the entry object itself, as the pointer equality shows.
    EXPECT_EQ(p.determinant(matrix({{single}})), single);
    EXPECT_EQ(describe(p.determinant(integerMatrix({{1, 2}, {3, 4}}))), "Integer -2");
    EXPECT_EQ(describe(p.determinant(identity(3))), "Integer 1");
    // Expanding along the first row: 2·(0·5 + 1·4) + 3·(2·5 + 1·1) + 1·(2·4 − 0) = 8 + 33 + 8 =
    // 49.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{2, -3, 1}, {2, 0, -1}, {1, 4, 5}}))), "Integer 49");
    EXPECT_EQ(describe(p.determinant(integerMatrix({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}}))),
              "Integer 120");
    // Swapping the first two rows of the identity flips the sign, giving −1.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}))),
              "Integer -1");
    // The second column is all zero, so the determinant is exactly 0.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 0, 8, 9}, {1, 0, 1, 1}}))),
              "Integer 0");
    // Needs fractions on the way.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{3, 1, 2, 1}, {1, 2, 1, 3}, {2, 1, 3, 1}, {1, 3, 1, 2}}))),
              "Integer -21");
    // Three exchanges for the first pivot.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{0, 2, 1, 0}, {1, 1, 0, 2}, {2, 0, 1, 1}, {1, 0, 0, 1}}))),
              "Integer 1");
    EXPECT_EQ(describe(p.determinant(matrix({{rational(1, 2), integer(0), integer(0), integer(0)},
                                             {integer(0), integer(1), integer(0), integer(0)},
                                             {integer(0), integer(0), integer(1), integer(0)},
                                             {integer(0), integer(0), integer(0), rational(1, 3)}}))),
              "Rational 1/6");
    // Exact integer and rational elimination must raise no flag.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixAlgebra, DeterminantChecksAndOverflow)
{
    const char* context = "engine::GeneralProcessor::determinant";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.determinant(integer(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.determinant(integerMatrix({{1, 2}}));
        },
        "BAD_MSIZ", context));
    // (1e100)^4 = 1e400 lies beyond the double range; at order 4 this is an InvalidValue, not an
    // infinity.
    const ElementPtr big = floating(1e100);
    const ElementPtr zero = integer(0);
    const ElementPtr diagonal =
        matrix({{big, zero, zero, zero}, {zero, big, zero, zero}, {zero, zero, big, zero}, {zero, zero, zero, big}});
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.determinant(diagonal); }, "TOO_LRGE", context));
    // Below order 4 an overflow is no error.
    p.clearFlags();
    // At order 2, 1e200 · 1e200 overflows to +infinity and only sets FLT_OF.
    EXPECT_EQ(describe(p.determinant(matrix({{floating(1e200), zero}, {zero, floating(1e200)}}))), "EInfinity +1");
    EXPECT_TRUE(p.hasFlag(engine::FLT_OF));
}

TEST_F(MatrixAlgebra, InversesOfSmallMatrices)
{
    EXPECT_EQ(describe(p.inv(integerMatrix({{4}}))), "Matrix[Rational 1/4]");
    // 1/det with det = −2 applied to [[4, −2], [−3, 1]] gives [[−2, 1], [3/2, −1/2]].
    EXPECT_EQ(describe(p.inv(integerMatrix({{1, 2}, {3, 4}}))),
              "Matrix[Integer -2, Integer 1; Rational 3/2, Rational -1/2]");
    // Every entry shares the denominator 49, the determinant of the same matrix in
    // ExactDeterminants.
    EXPECT_EQ(describe(p.inv(integerMatrix({{2, -3, 1}, {2, 0, -1}, {1, 4, 5}}))),
              "Matrix[Rational 4/49, Rational 19/49, Rational 3/49; Rational -11/49, Rational 9/49, Rational 4/49; "
              "Rational 8/49, Rational -11/49, Rational 6/49]");
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixAlgebra, InversesByEliminationStayExact)
{
    EXPECT_EQ(describe(p.inv(identity(4))), describe(identity(4)));
    const ElementPtr needsExchange = integerMatrix({{0, 2, 1, 0}, {1, 1, 0, 2}, {2, 0, 1, 1}, {1, 0, 0, 1}});
    EXPECT_EQ(describe(p.inv(needsExchange)),
              "Matrix[Integer 1, Integer -2, Integer -1, Integer 5; Integer 1, Integer -1, Integer -1, Integer 3; "
              "Integer -1, Integer 2, Integer 2, Integer -6; Integer -1, Integer 2, Integer 1, Integer -4]");
    const ElementPtr a = integerMatrix({{3, 1, 2, 1}, {1, 2, 1, 3}, {2, 1, 3, 1}, {1, 3, 1, 2}});
    const ElementPtr inverse = p.inv(a);
    EXPECT_EQ(describe(engine::as<engine::Matrix>(inverse).getElement(0, 0)), "Rational 13/21");
    // Multiplying by the computed inverse must give the identity exactly, which holds only if
    // every entry stayed rational.
    EXPECT_EQ(describe(p.mul(a, inverse)), describe(identity(4)));
    EXPECT_EQ(p.getFlags(), 0);
    // No trap may remain set after the computation.
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(MatrixAlgebra, SingularMatricesHaveNoInverse)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(integerMatrix({{0}})); }, "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.inv(integerMatrix({{1, 2}, {2, 4}}));
        },
        "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            p.inv(integerMatrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        },
        "DET_ZERO", context));
    // Rows 1 and 3 are equal. At order 4 the DET_ZERO rejection is an InvalidValue, where orders 1
    // to 3 give a BadArgument.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            p.inv(integerMatrix({{1, 2, 3, 4}, {2, 1, 0, 1}, {1, 2, 3, 4}, {0, 1, 1, 5}}));
        },
        "DET_ZERO", context));
    // After the throw the trap mask must be back to zero.
    EXPECT_EQ(p.getTrapMask(), 0);
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(integerMatrix({{1, 2}})); }, "BAD_MSIZ", context));
}

TEST_F(MatrixAlgebra, OverflowWhileInvertingIsTooLarge)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    const ElementPtr zero = integer(0);
    const ElementPtr one = integer(1);
    const ElementPtr tiny = floating(1e-310);
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // The determinant 1e300 · 1e-310 = 1e-10 is finite, but the inverse entry 1/1e-310 ≈
            // 1e310 overflows, even at order 2.
            p.inv(matrix({{floating(1e300), zero}, {zero, floating(1e-310)}}));
        },
        "TOO_LRGE", context));
    EXPECT_EQ(p.getTrapMask(), 0);
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // At order 4 the same subnormal pivot makes 1/1e-310 overflow, and the error is again
            // TOO_LRGE.
            p.inv(matrix(
                {{tiny, zero, zero, zero}, {zero, one, zero, zero}, {zero, zero, one, zero}, {zero, zero, zero, one}}));
        },
        "TOO_LRGE", context));
    // The failed inversion must not leave a trap set for later calls.
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
