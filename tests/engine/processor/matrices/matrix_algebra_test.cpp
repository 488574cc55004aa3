/*
 * Tests the matrix operations of engine::GeneralProcessor: transpose, Hermitian transpose, trace,
 * determinant and inverse. They run through the fixture's processor p and compare results by their
 * describe() text or as doubles. Exact Integer and Rational matrices must give exact answers with
 * no flags. Bad input must raise the expected exception type, code and reporting function, checked
 * with throwsExactly. Floating matrices whose entries lie far from 1 are checked three ways:
 * against the same matrix scaled by a power of two, against reference values from exact
 * arithmetic, and for exact agreement when rows are rescaled. Helpers build matrices from doubles,
 * scale Floating entries by powers of two and look for infinities.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using MatrixAlgebra = ProcessorTest;

// Builds the n×n identity from Integer 0 and 1 entries, row by row; it is used both as an operand
// and as the expected text of inverses and products.
ElementPtr identity(int64_t n)
{
    // The rows are sized up front so that rows[i] exists before any entry is pushed; with n = 0
    // the result is a matrix with no rows.
    std::vector<engine::ElementVector> rows(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) rows[static_cast<size_t>(i)].push_back(integer(i == j ? 1 : 0));
    return matrix(rows);
}

// A Row becomes a Column and back again, and a 2×3 Matrix becomes 3×2; non-tuples, unknown tuple
// kinds and null each raise their own error.
TEST_F(MatrixAlgebra, TransposeSharesTheElements)
{
    const ElementPtr t = row({integer(1), integer(2), integer(3)});
    const ElementPtr transposed = p.transpose(t);
    EXPECT_EQ(describe(transposed), "Column[Integer 1, Integer 2, Integer 3]");
    // EXPECT_EQ on two ElementPtr compares the pointers, so this checks that the Column holds the
    // very element objects of the Row (index 1, the Integer 2), not copies.
    EXPECT_EQ(engine::as<engine::ETuple>(transposed).getElement(1), engine::as<engine::ETuple>(t).getElement(1));
    EXPECT_EQ(describe(p.transpose(transposed)), "Row[Integer 1, Integer 2, Integer 3]");
    // Entry (i, j) moves to (j, i): the first row of the result is the first column 1, 4 of the
    // operand, and rows are separated by ";" in describe().
    EXPECT_EQ(describe(p.transpose(integerMatrix({{1, 2, 3}, {4, 5, 6}}))),
              "Matrix[Integer 1, Integer 4; Integer 2, Integer 5; Integer 3, Integer 6]");

    // The function name that each failure below must report as its context.
    const char* context = "engine::GeneralProcessor::transpose";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.transpose(integer(1)); }, "BAD_TYPE", context));
    // The second constructor argument 5 is not a tuple kind that transpose accepts, so it reports
    // a TechnicalError instead of a BadArgument.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>(
        [&] { p.transpose(std::make_shared<engine::ETuple>(engine::ElementVector{integer(1)}, 5)); },
        "Unknown tuple type", context));
    // A null operand is reported as a TechnicalError with code NULLPTR, not as a bad type.
    EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { p.transpose(nullptr); }, "NULLPTR", context));
}

TEST_F(MatrixAlgebra, HermitianTransposeConjugates)
{
    // For a Row the result is a Column with each entry conjugated: 1 + 2i becomes 1 - 2i, and the
    // Integer 3 is unchanged.
    EXPECT_EQ(describe(p.hermitianTranspose(row({complex(1, 2), integer(3)}))),
              "Column[Complex(Integer 1, Integer -2), Integer 3]");
    // Row 0 of the result is the conjugated column 0 of the operand: conj(1 + i) = 1 - i and
    // Rational 1/2 unchanged; column 1 gives 2 and conj(-3i) = 3i.
    EXPECT_EQ(describe(p.hermitianTranspose(matrix({{complex(1, 1), integer(2)}, {rational(1, 2), complex(0, -3)}}))),
              "Matrix[Complex(Integer 1, Integer -1), Rational 1/2; Integer 2, Complex(Integer 0, Integer 3)]");
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // The Boolean entry fails inside the per-entry conjugation, so the context names conj
            // and not hermitianTranspose.
            p.hermitianTranspose(matrix({{integer(1), boolean(true)}}));
        },
        "BAD_TYPE", "engine::GeneralProcessor::conj"));
    // A scalar Complex is not a tuple, so hermitianTranspose itself rejects it, unlike plain conj.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.hermitianTranspose(complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::hermitianTranspose"));
}

TEST_F(MatrixAlgebra, Trace)
{
    // The sum of the diagonal is 1 + 4 = 5, and it stays an Integer.
    EXPECT_EQ(describe(p.trace(integerMatrix({{1, 2}, {3, 4}}))), "Integer 5");
    // A 1×1 trace is the single entry, here still a Rational.
    EXPECT_EQ(describe(p.trace(matrix({{rational(1, 2)}}))), "Rational 1/2");
    const char* context = "engine::GeneralProcessor::trace";
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // A 2×3 matrix has a matrix type but is not square, which gives BAD_MSIZ rather than
            // BAD_TYPE.
            p.trace(integerMatrix({{1, 2, 3}, {4, 5, 6}}));
        },
        "BAD_MSIZ", context));
    // A Row is rejected as a type, even with a single entry.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trace(row({integer(1)})); }, "BAD_TYPE", context));
    // A matrix without rows or without columns is not square.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.trace(matrix({})); }, "BAD_MSIZ", context));
    // One row with no columns is also rejected by the inverse, whose size check reports from
    // invMatrix.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(matrix({{}})); }, "BAD_MSIZ",
                                                   "engine::GeneralProcessor::invMatrix"));
}

TEST_F(MatrixAlgebra, ExactDeterminants)
{
    // This element is reused below to show that a 1×1 determinant returns the entry object itself.
    const ElementPtr single = integer(7);
    // Pointer equality: the determinant of a 1×1 matrix is the same ElementPtr that was stored,
    // with no new element built.
    EXPECT_EQ(p.determinant(matrix({{single}})), single);
    // 1·4 - 2·3 = -2.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{1, 2}, {3, 4}}))), "Integer -2");
    EXPECT_EQ(describe(p.determinant(identity(3))), "Integer 1");
    // Cofactor expansion along row 0: 2·(0·5 + 1·4) + 3·(2·5 + 1·1) + 1·(2·4 - 0·1) = 8 + 33 + 8 =
    // 49.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{2, -3, 1}, {2, 0, -1}, {1, 4, 5}}))), "Integer 49");
    // For a diagonal matrix the determinant is the product 2·3·4·5 = 120.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}}))),
              "Integer 120");
    // The identity with rows 0 and 1 exchanged: one exchange flips the sign, giving -1.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}))),
              "Integer -1");
    // Column 1 is all zeros, so the 4×4 elimination finds no pivot there and the result must be
    // exactly Integer 0.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 0, 8, 9}, {1, 0, 1, 1}}))),
              "Integer 0");
    // Needs fractions on the way.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{3, 1, 2, 1}, {1, 2, 1, 3}, {2, 1, 3, 1}, {1, 3, 1, 2}}))),
              "Integer -21");
    // Three exchanges for the first pivot.
    EXPECT_EQ(describe(p.determinant(integerMatrix({{0, 2, 1, 0}, {1, 1, 0, 2}, {2, 0, 1, 1}, {1, 0, 0, 1}}))),
              "Integer 1");
    // Rational entries on the diagonal multiply to 1/2 · 1/3 = 1/6 and stay Rational.
    EXPECT_EQ(describe(p.determinant(matrix({{rational(1, 2), integer(0), integer(0), integer(0)},
                                             {integer(0), integer(1), integer(0), integer(0)},
                                             {integer(0), integer(0), integer(1), integer(0)},
                                             {integer(0), integer(0), integer(0), rational(1, 3)}}))),
              "Rational 1/6");
    // None of these exact computations may raise a status flag.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixAlgebra, DeterminantChecksAndOverflow)
{
    // Both argument checks below report from determinant itself.
    const char* context = "engine::GeneralProcessor::determinant";
    // A scalar has no determinant: BAD_TYPE.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.determinant(integer(1)); }, "BAD_TYPE", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // A 1×2 matrix is not square: BAD_MSIZ.
            p.determinant(integerMatrix({{1, 2}}));
        },
        "BAD_MSIZ", context));
    // Four diagonal entries of 1e100 multiply to 1e400, beyond the largest double of about
    // 1.8e308.
    const ElementPtr big = floating(1e100);
    const ElementPtr zero = integer(0);
    const ElementPtr diagonal =
        matrix({{big, zero, zero, zero}, {zero, big, zero, zero}, {zero, zero, big, zero}, {zero, zero, zero, big}});
    // At order 4 an overflowing determinant is raised as InvalidValue with TOO_LRGE instead of
    // being returned.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.determinant(diagonal); }, "TOO_LRGE", context));
    // Below order 4 an overflow is no error.
    p.clearFlags();
    // 1e200 · 1e200 = 1e400 overflows, and at order 2 the result is returned as positive infinity.
    EXPECT_EQ(describe(p.determinant(matrix({{floating(1e200), zero}, {zero, floating(1e200)}}))), "EInfinity +1");
    // The overflow leaves FLT_OF set; flags were cleared just before, so it comes from this call.
    EXPECT_TRUE(p.hasFlag(engine::FLT_OF));
}

TEST_F(MatrixAlgebra, InversesOfSmallMatrices)
{
    // The inverse of [4] is 1/4 as an exact Rational.
    EXPECT_EQ(describe(p.inv(integerMatrix({{4}}))), "Matrix[Rational 1/4]");
    // adj/det with det = -2: (1 / -2)·[[4, -2], [-3, 1]] = [[-2, 1], [3/2, -1/2]]; entries that
    // divide evenly become Integers.
    EXPECT_EQ(describe(p.inv(integerMatrix({{1, 2}, {3, 4}}))),
              "Matrix[Integer -2, Integer 1; Rational 3/2, Rational -1/2]");
    // Each entry is a cofactor over the determinant 49 found above, kept as an exact Rational.
    EXPECT_EQ(describe(p.inv(integerMatrix({{2, -3, 1}, {2, 0, -1}, {1, 4, 5}}))),
              "Matrix[Rational 4/49, Rational 19/49, Rational 3/49; Rational -11/49, Rational 9/49, Rational 4/49; "
              "Rational 8/49, Rational -11/49, Rational 6/49]");
    // Exact inversion raises no flags.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixAlgebra, InversesByEliminationStayExact)
{
    // Inverting the 4×4 identity gives it back entry for entry, as Integers.
    EXPECT_EQ(describe(p.inv(identity(4))), describe(identity(4)));
    // Row 0 starts with 0, so elimination must exchange rows before the first pivot; the
    // determinant is 1, as shown earlier, so the inverse is all Integers.
    const ElementPtr needsExchange = integerMatrix({{0, 2, 1, 0}, {1, 1, 0, 2}, {2, 0, 1, 1}, {1, 0, 0, 1}});
    EXPECT_EQ(describe(p.inv(needsExchange)),
              "Matrix[Integer 1, Integer -2, Integer -1, Integer 5; Integer 1, Integer -1, Integer -1, Integer 3; "
              "Integer -1, Integer 2, Integer 2, Integer -6; Integer -1, Integer 2, Integer 1, Integer -4]");
    // Determinant -21, from the ExactDeterminants test, so the inverse holds fractions over 21.
    const ElementPtr a = integerMatrix({{3, 1, 2, 1}, {1, 2, 1, 3}, {2, 1, 3, 1}, {1, 3, 1, 2}});
    const ElementPtr inverse = p.inv(a);
    // The (0, 0) entry is checked for the exact fraction 13/21.
    EXPECT_EQ(describe(engine::as<engine::Matrix>(inverse).getElement(0, 0)), "Rational 13/21");
    // Multiplying back must reduce every Rational to the Integer 0 or 1 of the identity.
    EXPECT_EQ(describe(p.mul(a, inverse)), describe(identity(4)));
    // Exact elimination may neither set a flag nor leave bits in the trap mask.
    EXPECT_EQ(p.getFlags(), 0);
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(MatrixAlgebra, SingularMatricesHaveNoInverse)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    // A 1×1 zero has no inverse: DET_ZERO.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(integerMatrix({{0}})); }, "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // Row 1 is twice row 0, so the determinant is 1·4 - 2·2 = 0.
            p.inv(integerMatrix({{1, 2}, {2, 4}}));
        },
        "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>(
        [&] {
            // Row 1 - row 0 equals row 2 - row 1, so the rows are dependent and the determinant is
            // 0.
            p.inv(integerMatrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        },
        "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // Rows 0 and 2 are equal; at order 4 the singularity is reported as InvalidValue,
            // while orders 1 to 3 above give BadArgument.
            p.inv(integerMatrix({{1, 2, 3, 4}, {2, 1, 0, 1}, {1, 2, 3, 4}, {0, 1, 1, 5}}));
        },
        "DET_ZERO", context));
    // A failed elimination must leave the trap mask cleared.
    EXPECT_EQ(p.getTrapMask(), 0);
    // A non-square operand reports BAD_MSIZ from invMatrix.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(integerMatrix({{1, 2}})); }, "BAD_MSIZ", context));
}

TEST_F(MatrixAlgebra, OverflowWhileInvertingIsTooLarge)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    const ElementPtr zero = integer(0);
    const ElementPtr one = integer(1);
    // 1e-310 is below the smallest normal double, so its reciprocal of about 1e310 cannot be held.
    const ElementPtr tiny = floating(1e-310);
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // The (1, 1) entry of the inverse would be 1/1e-310 ≈ 1e310, beyond the largest
            // double: TOO_LRGE at order 2.
            p.inv(matrix({{floating(1e300), zero}, {zero, floating(1e-310)}}));
        },
        "TOO_LRGE", context));
    EXPECT_EQ(p.getTrapMask(), 0);
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // The same overflow at order 4, where elimination is used: the (0, 0) entry would be
            // 1/1e-310.
            p.inv(matrix(
                {{tiny, zero, zero, zero}, {zero, one, zero, zero}, {zero, zero, one, zero}, {zero, zero, zero, one}}));
        },
        "TOO_LRGE", context));
    // Trap mask is empty again after the elimination throws.
    EXPECT_EQ(p.getTrapMask(), 0);
}

// Floating entries far from 1. Each result is that of the matrix scaled by a
// power of two to entries near 1, scaled back, and agrees with the exact value
// for the operand's doubles (computed outside the code in exact rational
// arithmetic, on matrices whose cores mpmath found well-conditioned).

// A reference determinant beyond the range of doubles: above the largest
// double (with the sign of the determinant), or below the smallest normal one
// (though not zero).
constexpr double kBeyondLargest = std::numeric_limits<double>::infinity();
// The agreement test compares against this 0.0 with ==; no case in the table has a true zero
// determinant, so 0.0 only marks a determinant that underflows.
constexpr double kBelowSmallest = 0.0;

// One matrix of doubles with its reference determinant and inverse.
struct FarCase {
    // Streamed into every failure message so that a failing case can be identified.
    const char* name;
    std::vector<std::vector<double>> rows;  // a 0 stands for the Integer 0
    // The reference value, or one of the two markers above; a negative determinant beyond range is
    // written -kBeyondLargest.
    double determinant;
    std::vector<std::vector<double>> inverse;  // empty where not checked
    // Cases marked false have rows of very different scales; FarFromOneLikeTheMatrixNearOne skips
    // them.
    bool oneMagnitude;                         // one power of two brings every entry near 1
};

// Built once, as a function-local static on first call, and shared by the tests that loop over it.
const std::vector<FarCase>& farCases()
{
    static const std::vector<FarCase> cases = {
        {"1x1 near the smallest normal", {{-3.7e-305}}, -3.7e-305, {{-2.702702702702703e+304}}, true},
        {"2x2 whose products overflow",
         {{3.06e154, 3.90e154}, {6.72e154, 8.83e154}},
         8.117999999999959e+307,
         {{1.0877063316087762e-153, -4.804138950480439e-154}, {-8.277900960827833e-154, 3.76940133037696e-154}},
         true},
        {"2x2 diagonal of 1e-160", {{1e-160, 0}, {0, 1e-160}}, kBelowSmallest, {{1e+160, 0.0}, {0.0, 1e+160}}, true},
        {"2x2 near 1e-250",
         {{1.5e-250, -2e-250}, {3e-250, 1e-250}},
         kBelowSmallest,
         {{1.3333333333333333e+249, 2.6666666666666666e+249}, {-4e+249, 2e+249}},
         true},
        {"2x2 near 1e307",
         {{1.5e307, -1.2e307}, {9e306, 1.7e307}},
         kBeyondLargest,
         {{4.683195592286501e-308, 3.3057851239669424e-308}, {-2.4793388429752066e-308, 4.1322314049586776e-308}},
         true},
        {"2x2 near 1e150",
         {{7.04e150, -3.03e150}, {8.20e150, 6.55e150}},
         7.0958e+301,
         {{9.230812593365089e-152, 4.2701316271597286e-152}, {-1.1556131796273852e-151, 9.921361932410722e-152}},
         true},
        {"2x2 near -1e-150",
         {{-8.62e-150, -5.32e-150}, {-5.50e-150, -2.58e-150}},
         -7.020399999999995e-300,
         {{3.6750042732607856e+149, -7.577915788274178e+149}, {-7.83431143524586e+149, 1.2278502649421694e+150}},
         true},
        {"2x2 near 1e-200",
         {{-4.15e-200, 6.21e-200}, {-8.28e-200, -3.87e-200}},
         kBelowSmallest,
         {{-5.735092094909105e+198, -9.202822198807634e+198}, {1.227042959841018e+199, -6.15003415862346e+198}},
         true},
        {"3x3 near 1e100",
         {{-7.46e100, 2.80e100, 7.66e100}, {3.80e100, 4.85e100, -2.45e100}, {3.74e100, 6.62e100, -6.11e100}},
         1.9317638999999997e+302,
         {{-6.944171593640404e-102, 3.510636056507734e-101, -2.278280487589607e-101},
          {7.275733851326241e-102, 8.76514981980976e-102, 5.6067928384001795e-102},
          {3.6324314788158116e-102, 3.0985774193212746e-101, -2.423743398455681e-101}},
         true},
        {"3x3 near 1e-100",
         {{5.21e-100, 1.51e-100, 1.04e-100}, {-4.28e-100, -1.28e-100, 2.71e-100}, {6.84e-100, -9.42e-100, -6.64e-100}},
         2.13395438e-298,
         {{1.594570170708148e+99, 1.075936777992412e+97, 2.5414320244278136e+98},
          {-4.6312142811600324e+98, -1.9544935163984154e+99, -8.702294751024621e+98},
          {2.299618045255494e+99, 2.783873945796348e+99, -9.653439732858755e+96}},
         true},
        {"3x3 near 1e-305",
         {{-9.31e-305, 2.25e-305, 7.54e-305}, {-5.87e-305, 5.34e-305, 1.44e-305}, {-4.56e-305, 5.18e-305, -7.94e-305}},
         kBelowSmallest,
         {{-1.6681894084955173e+304, 1.9045185834449194e+304, -1.238745765729914e+304},
          {-1.7791169712312037e+304, 3.6236582521002677e+304, -1.0323015214179962e+304},
          {-2.0263000103754107e+303, 1.2702701518098937e+304, -1.2214913336545105e+304}},
         true},
        {"3x3 with a zero, near 1e300",
         {{4.25e300, 0, -1.5e300}, {2e299, 3.75e300, 1e300}, {-1.25e300, 2.5e299, 5e300}},
         kBeyondLargest,
         {{2.586734248011885e-301, -5.2433802324565244e-303, 7.865070348684786e-302},
          {-3.1460281394739144e-302, 2.709079786769204e-301, -6.361968015380582e-302},
          {6.624137027003408e-302, -1.485624399196015e-302, 2.2284365987940223e-301}},
         true},
        {"3x3 of columns 1e-200, 1e-200, 1",
         {{-9.13e-200, -6.32e-200, 6.43e0}, {-2.76e-200, -2.65e-200, 7.42e0}, {1.94e-200, 4.33e-200, 9.38e0}},
         kBelowSmallest,
         {{-2.568085408091807e+199, 3.926265390763395e+199, -1.345426441943931e+199},
          {1.8154011775853392e+199, -4.421539906491399e+199, 2.2531766028030334e+199},
          {-0.030688714362968165, 0.12290312299602105, 0.030425081100576665}},
         false},
        {"4x4 of columns 1e300, 1e-150, 1e-300, 1",
         {{-8.11e300, -1.09e-150, 1.41e-300, -2.61e0},
          {6.91e300, -7.08e-150, -6.94e-300, -3.43e0},
          {-3.29e300, 6.90e-150, -7.61e-300, 6.61e0},
          {7.35e300, -3.69e-150, 3.16e-300, -3.88e0}},
         1.3121140190299998e-147,
         {{-4.280161798859337e-302, -7.867709551363285e-303, 4.815069123848412e-302, 1.177769422159239e-301},
          {2.6299115625264144e+149, -1.0548773810245782e+149, 3.7660617586062226e+149, 5.579337232759663e+149},
          {-1.0497186677558918e+299, -6.169377190241666e+298, -1.4568329598468341e+299, -1.2303617952298468e+299},
          {-0.416685659226616, 0.0351726209236888, -0.3856001091841334, -0.6654405260035842}},
         false},
        {"4x4 near 1e-200",
         {{4.03e-200, 4.56e-200, -1.61e-200, 7.38e-200},
          {7.48e-200, -6.33e-200, 7.81e-200, -3.35e-200},
          {-2.99e-200, 7.19e-200, 3.68e-200, -6.98e-200},
          {-4.73e-200, -5.37e-200, -7.26e-200, -5.28e-200}},
         kBelowSmallest,
         {{2.1110544194464017e+199, 1.2583854088696019e+199, 6.926224442676612e+198, 1.2366450444721594e+199},
          {9.631345048562777e+198, -3.994341754687849e+197, 8.902279343975987e+198, 1.9468790009964663e+198},
          {-1.555292916582397e+199, -2.6625917063968135e+198, -3.751019423281934e+198, -1.509068550243251e+199},
          {-7.32176727399903e+198, -7.205729645610591e+198, -1.0101113764769804e+199, -1.1248044335459114e+199}},
         true},
        {"4x4 near 1e150",
         {{-5.69e150, -3.52e150, -1.14e150, -7.94e150},
          {7.67e150, -8.72e150, 3.40e150, -4.41e150},
          {-4.62e150, 9.95e150, 2.59e150, 9.76e150},
          {-4.92e150, 9.60e150, 2.99e150, -2.00e150}},
         -kBeyondLargest,
         {{-1.4500046572720876e-151, -1.0333468340761077e-152, -1.11720590353953e-151, 5.324066570110634e-152},
          {-9.898931201405686e-152, -5.878038330762447e-152, -8.588244540419549e-152, 1.0349198031664371e-151},
          {8.56220526034681e-152, 1.7709852314726568e-151, 1.5595158198903236e-151, 3.0621927730988793e-152},
          {9.557416663645383e-153, 8.036784346837001e-153, 9.574452940418938e-152, -8.843075014700355e-152}},
         true},
        {"4x4 of rows 1e200, 1e-200, 1e100, 1e-100",
         {{-4.41e200, 9.38e200, -4.21e200, 2.77e200},
          {8.15e-200, -4.97e-200, 7.64e-200, -8.85e-200},
          {-3.34e100, -5.13e100, -8.17e100, 9.06e100},
          {-2.62e-100, -5.24e-100, 3.48e-100, 5.35e-100}},
         1168.2127437400002,
         {{6.4866855721328595e-201, 6.757764398910733e+199, 3.664497646460163e-101, 1.6145321903968022e+99},
          {3.1306119964857693e-201, 2.2685662728824217e+199, 8.227524439794293e-102, 7.384820826710698e+98},
          {1.3393163174979216e-201, 1.130977176100772e+199, -2.0624028567661523e-102, 1.5266876256547144e+99},
          {5.371720051529113e-201, 4.7956690508821165e+199, 2.734565015763076e-101, 2.390064956029462e+99}},
         false},
        {"5x5 near 1e-61",
         {{-7.53e-61, 1.53e-61, 6.44e-61, -5.12e-61, 1.09e-61},
          {-4.79e-61, -9.19e-61, -9.17e-61, 4.75e-61, -5.29e-61},
          {-7.03e-61, -6.58e-61, 1.07e-61, -2.49e-61, 7.23e-61},
          {-5.75e-61, 5.08e-61, -9.96e-61, -8.92e-61, 7.33e-61},
          {-1.29e-61, -8.93e-61, -5.40e-61, -9.20e-61, -4.58e-61}},
         2.8492941373393358e-300,
         {{-9.121986133376368e+59, -6.3305784604616305e+59, 7.302388604438434e+58, -1.8223031758906216e+59,
           3.377279443710156e+59},
          {3.856397678135321e+59, 2.0524265118731527e+58, -6.57096171180246e+59, 3.6694337691801557e+59,
           -3.8195117475665175e+59},
          {3.8384833715633573e+59, -3.1892657929502373e+59, 1.7202298144644881e+59, -4.498507031569235e+59,
           1.1318077224597659e+58},
          {-1.507580175868106e+59, 4.521562207915943e+59, 9.653270877602024e+58, -1.5174710986095245e+59,
           -6.486042528356578e+59},
          {-6.447236188242021e+59, -3.93945582794817e+59, 8.63895846089985e+59, 1.710785942314761e+59,
           -2.442802507830756e+59}},
         true},
        {"5x5 near 1e-290",
         {{-9.46e-290, 5.20e-290, 6.53e-290, -5.55e-290, -5.94e-290},
          {4.54e-290, -2.54e-290, 6.14e-290, -4.06e-290, -2.67e-290},
          {3.59e-290, -2.22e-290, -8.18e-290, 6.06e-290, 8.77e-290},
          {4.28e-290, 9.71e-290, -2.37e-290, 6.16e-290, 4.90e-290},
          {-7.34e-290, -3.28e-290, -4.24e-290, 7.24e-290, 3.50e-290}},
         kBelowSmallest,
         {{-8.727901731968943e+288, 6.262726095829675e+286, -5.560865000277782e+288, 2.1307564286285088e+288,
           -3.8138405568515476e+288},
          {3.229607899915488e+288, -5.397445169834717e+288, -6.43547574470552e+287, 5.441875200921956e+288,
           -4.6424525526775815e+288},
          {8.722895661043902e+288, 2.392819388539242e+289, 5.699003837850364e+288, 6.269141361770215e+288,
           1.0000920448564796e+289},
          {-1.2511981765258062e+289, 2.2749700671132316e+288, -1.756170036930252e+289, 7.847270572126502e+288,
           1.3519281379692195e+289},
          {2.117204022353294e+289, 1.9354520779011454e+289, 3.0966543371409566e+289, 9.302923648191736e+287,
           3.724204151058329e+287}},
         true},
        {"5x5 near 1e250",
         {{-2.72e250, -1.82e250, 4.77e250, 9.18e250, -3.41e250},
          {3.81e250, 3.34e250, -3.43e250, -7.91e250, 7.91e250},
          {-5.79e250, 4.49e250, 6.88e250, 5.76e250, -4.48e250},
          {-1.27e250, 5.18e250, 6.90e250, 6.36e250, -3.31e250},
          {5.67e250, -7.81e250, -7.09e250, 3.44e250, 3.72e250}},
         kBeyondLargest,
         {{-3.290877695807435e-253, -5.466813421878193e-252, -2.9851443317867605e-251, 2.2974687211894617e-251,
           -4.1849318601853604e-252},
          {-3.030530696085038e-251, -1.2428286587889384e-252, 2.640398014770243e-251, 9.911051724124784e-252,
           1.5479862963193716e-251},
          {4.10376823837185e-251, 8.689972713551957e-252, -4.088628232547449e-251, 3.2967954228033764e-252,
           -2.7165951399022167e-251},
          {-8.135683352566446e-252, 1.4116926273927958e-252, 1.9487310219605033e-251, 3.062749172216139e-252,
           1.573432274971435e-251},
          {2.261435460286938e-251, 2.0980114026279546e-251, 4.987279495378986e-252, -1.075880111042352e-251,
           -5.662291097555391e-253}},
         true},
        {"5x5 of rows 1e300 to 1e-300",
         {{1.61e300, 7.98e300, 5.88e300, -3.29e300, 3.49e300},
          {9.79e150, -1.58e150, -6.29e150, 7.51e150, 7.86e150},
          {2.96e0, -6.39e0, 8.36e0, 8.75e0, -5.22e0},
          {3.76e-150, -1.37e-150, 7.50e-150, -7.45e-150, -9.62e-150},
          {6.59e-300, 1.77e-300, 7.22e-300, 8.87e-300, -4.81e-300}},
         -150906.1734294594,
         {{5.452640764922928e-303, 7.232447455015359e-152, -0.02065312396478521, 6.457742525414529e+148,
           1.540011691997699e+298},
          {5.863270626722227e-303, -3.501410789711606e-152, -0.10381296700193005, -2.624347469304316e+148,
           1.1218666127091028e+299},
          {8.982111615702744e-302, -7.24452072142054e-153, 0.09810859838792904, 1.4767593585173724e+147,
           -5.609138172479551e+298},
          {-2.792818900010125e-302, -1.8225498478799063e-152, 0.000928956844602051, -5.91390470464199e+148,
           6.722384203825836e+298},
          {9.295141660560924e-302, 4.1720936630356075e-152, 0.08248043431416158, -2.802221673910978e+148,
           -1.0574784536829778e+299}},
         false},
        {"8x8 near 1e-38",
         {{8.54e-38, -4.08e-38, 7.75e-38, -1.45e-38, -4.56e-38, -2.33e-38, -4.47e-38, 1.27e-38},
          {-3.21e-38, 6.94e-38, -6.51e-38, -4.37e-38, -2.56e-38, -9.28e-38, 3.32e-38, 5.03e-38},
          {-5.43e-38, -2.82e-38, 5.72e-38, 8.69e-38, -7.45e-38, -8.49e-38, 3.34e-38, -1.18e-38},
          {-6.20e-38, 4.06e-38, 4.35e-38, 7.18e-38, 9.98e-38, -8.44e-38, -2.65e-38, 1.73e-38},
          {2.89e-38, -4.91e-38, 1.54e-38, 8.46e-38, -6.34e-38, -5.96e-38, -4.41e-38, -3.09e-38},
          {-1.49e-38, 3.88e-38, -3.64e-38, 2.92e-38, 4.18e-38, 1.06e-38, 9.62e-38, 3.97e-38},
          {-5.11e-38, -4.81e-38, 1.78e-38, -1.56e-38, 9.09e-38, 3.80e-38, -8.46e-38, 9.77e-38},
          {-3.52e-38, -5.40e-38, 8.60e-38, -1.80e-38, 2.78e-38, 9.19e-38, 8.44e-38, 7.45e-38}},
         4.080968594390167e-297,
         {},
         true},
        {"8x8 near 1e-120",
         {{6.49e-120, 8.12e-120, -2.19e-120, 2.04e-120, -8.01e-120, -7.03e-120, 6.63e-120, 1.65e-120},
          {8.25e-120, -5.19e-120, 2.32e-120, -1.97e-120, 7.52e-120, 4.66e-120, -8.06e-120, -1.45e-120},
          {2.81e-120, -7.03e-120, 9.68e-120, -4.10e-120, 4.97e-120, -4.15e-120, -2.07e-120, 1.82e-120},
          {-5.82e-120, 3.48e-120, -5.48e-120, 7.85e-120, 8.19e-120, 5.86e-120, 2.65e-120, 1.26e-120},
          {-8.03e-120, -6.75e-120, -4.89e-120, -8.80e-120, 1.85e-120, -3.43e-120, 1.57e-120, -7.74e-120},
          {6.19e-120, 1.68e-120, -2.80e-120, 3.20e-120, 1.11e-120, -8.64e-120, -4.61e-120, 6.78e-120},
          {6.81e-120, 3.18e-120, -5.81e-120, -2.15e-120, 1.64e-120, -6.89e-120, 1.30e-120, -1.26e-120},
          {7.66e-120, -4.65e-120, 9.28e-120, -9.92e-120, -3.34e-120, 2.57e-120, -3.85e-120, -1.76e-120}},
         kBelowSmallest,
         {},
         true},
    };
    // Cases with an empty inverse are checked only for their determinant.
    return cases;
}

// An entry equal to 0 (which includes -0.0) becomes an Integer 0 and each other entry a Floating
// of v·2^exponent; with the default exponent 0 the doubles pass unchanged.
ElementPtr matrixOfDoubles(const std::vector<std::vector<double>>& rows, int exponent = 0)
{
    std::vector<engine::ElementVector> elements;
    for (const std::vector<double>& values : rows) {
        engine::ElementVector& entries = elements.emplace_back();
        // ldexp scales by a power of two without rounding while the result stays normal, so the
        // near-1 copy holds exactly the same digits.
        for (const double v : values) entries.push_back(v == 0 ? integer(0) : floating(std::ldexp(v, exponent)));
    }
    return matrix(elements);
}

// The power of two that brings the largest entry to [1, 2).
int exponentToOne(const std::vector<std::vector<double>>& rows)
{
    // Zero entries are skipped, since ilogb has no finite result for them.
    int largest = INT_MIN;
    for (const std::vector<double>& values : rows)
        for (const double v : values)
            if (v != 0) largest = std::max(largest, std::ilogb(v));
    // ilogb(v) = e when 2^e ≤ |v| < 2^(e+1). For 1e-160, e = -532, so the result is 532 and
    // 1e-160·2^532 lies in [1, 2).
    return -largest;
}

// A Floating times 2^exponent; any other element as it is.
ElementPtr timesPowerOfTwo(const ElementPtr& x, int exponent)
{
    // Integers, including the Integer zeros from matrixOfDoubles, and Complex entries are returned
    // as the same pointer.
    if (!x->isType(engine::ElementType::Floating)) return x;
    // The scaled value can overflow to infinity or round into the subnormals when it leaves the
    // range of doubles.
    return floating(std::ldexp(engine::as<engine::Floating>(x).getValue(), exponent));
}

// True for an infinite Floating, or for a Matrix with such an entry; other element types, Complex
// included, count as finite.
bool holdsInfinity(const ElementPtr& x)
{
    if (x->isType(engine::ElementType::Floating)) return std::isinf(engine::as<engine::Floating>(x).getValue());
    if (!x->isType(engine::ElementType::Matrix)) return false;
    const auto& m = engine::as<engine::Matrix>(x);
    // Walks every row and returns at the first infinite entry.
    for (uint64_t i = 0; i < m.getRowCount(); ++i)
        for (const ElementPtr& entry : m.getRow(i))
            if (holdsInfinity(entry)) return true;
    return false;
}

// The operand must be a Matrix. A new matrix is built whose Floating entries are scaled and whose
// other entries are shared.
ElementPtr matrixTimesPowerOfTwo(const ElementPtr& x, int exponent)
{
    const auto& m = engine::as<engine::Matrix>(x);
    std::vector<engine::ElementVector> rows;
    for (uint64_t i = 0; i < m.getRowCount(); ++i) {
        engine::ElementVector& entries = rows.emplace_back();
        for (const ElementPtr& entry : m.getRow(i)) entries.push_back(timesPowerOfTwo(entry, exponent));
    }
    return matrix(rows);
}

// Reads a number as a double: Integers are converted, Floatings read as they are, and any other
// type records a failure and gives NaN, so that every comparison that follows fails too.
double valueOf(const ElementPtr& x)
{
    if (x->isType(engine::ElementType::Integer)) return static_cast<double>(engine::as<engine::Integer>(x).getValue());
    EXPECT_EQ(x->type(), engine::ElementType::Floating) << describe(x);
    return x->isType(engine::ElementType::Floating) ? engine::as<engine::Floating>(x).getValue() : std::nan("");
}

// For each case of one magnitude, the far matrix must give exactly what its near-1 copy gives,
// scaled back.
TEST_F(MatrixAlgebra, FarFromOneLikeTheMatrixNearOne)
{
    for (const FarCase& c : farCases()) {
        if (!c.oneMagnitude) continue;
        // The order n sets how much the determinant scales: det(2^k·A) = 2^(nk)·det(A).
        const int n = static_cast<int>(c.rows.size());
        // k brings the largest entry into [1, 2). For the 2×2 diagonal of 1e-160, k = 532.
        const int k = exponentToOne(c.rows);
        // A separate processor, so that its flags show what the near-1 computation raised, apart
        // from p.
        engine::GeneralProcessor nearOne;
        const ElementPtr near = matrixOfDoubles(c.rows, k);
        // Undoes the scaling by 2^(-nk). In the 1e-160 example that is 2^-1064, which takes the
        // result below the smallest normal double.
        const ElementPtr det = timesPowerOfTwo(nearOne.determinant(near), -n * k);
        // Where scaling back overflows, p reports the overflow instead (a flag, or TOO_LRGE at
        // order 4 and above), so no textual comparison is made.
        if (!holdsInfinity(det)) {
            EXPECT_EQ(describe(p.determinant(matrixOfDoubles(c.rows))), describe(det)) << c.name;
        }
        // inv(2^k·A) = 2^-k·inv(A), so the near-1 inverse is multiplied by 2^k to get the inverse
        // of the far matrix.
        const ElementPtr inverse = matrixTimesPowerOfTwo(nearOne.inv(near), k);
        if (!holdsInfinity(inverse)) {
            // The texts must match digit for digit, not just within a tolerance.
            EXPECT_EQ(describe(p.inv(matrixOfDoubles(c.rows))), describe(inverse)) << c.name;
        }
        // The near-1 matrices themselves must compute without any flag.
        EXPECT_EQ(nearOne.getFlags(), 0) << c.name;
    }
}

TEST_F(MatrixAlgebra, FarFromOneAgreesWithTheExactValues)
{
    const char* determinantContext = "engine::GeneralProcessor::determinant";
    // Every case, including those of mixed scales, is checked against its reference values.
    for (const FarCase& c : farCases()) {
        // Flags are cleared per case so that each check sees only this case's operations.
        p.clearFlags();
        const ElementPtr a = matrixOfDoubles(c.rows);
        const size_t n = c.rows.size();
        // A determinant beyond range is raised as TOO_LRGE at order 4 and above, as in "4x4 near
        // 1e150".
        if (std::isinf(c.determinant) && n >= 4) {
            EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.determinant(a); }, "TOO_LRGE", determinantContext))
                << c.name;
        } else if (std::isinf(c.determinant)) {
            // Below order 4 the answer is an infinity of the reference's sign, as for "2x2 near
            // 1e307", and only FLT_OF is set.
            EXPECT_EQ(describe(p.determinant(a)), describe(infinity(c.determinant > 0 ? 1 : -1))) << c.name;
            EXPECT_EQ(p.getFlags(), engine::FLT_OF) << c.name;
        } else if (c.determinant == kBelowSmallest) {
            // For underflowing determinants only the magnitude is checked, below the smallest
            // normal double; the flags are not checked.
            EXPECT_LT(std::fabs(valueOf(p.determinant(a))), std::numeric_limits<double>::min()) << c.name;
        } else {
            // Otherwise the relative error must be under 1e-13, with no flags.
            EXPECT_NEAR(valueOf(p.determinant(a)) / c.determinant, 1.0, 1e-13) << c.name;
            EXPECT_EQ(p.getFlags(), 0) << c.name;
        }
        // Drops any underflow flag from the determinant so the check at the end sees only the
        // inverse.
        p.clearFlags();
        if (c.inverse.empty()) continue;
        // Column j of the inverse scales with row j of the operand: each column
        // is compared against its largest entry.
        const ElementPtr result = p.inv(a);
        const auto& inverse = engine::as<engine::Matrix>(result);
        // The tolerance for column j is 1e-13 times the largest magnitude in column j of the
        // reference inverse.
        for (size_t j = 0; j < n; ++j) {
            double largest = 0;
            for (size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(c.inverse[i][j]));
            for (size_t i = 0; i < n; ++i)
                EXPECT_LE(std::fabs(valueOf(inverse.getElement(i, j)) - c.inverse[i][j]), 1e-13 * largest)
                    << c.name << " (" << i << ", " << j << ")";
        }
        // Inverting these matrices raises no flags.
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

TEST_F(MatrixAlgebra, FarFromOneTheTrueOverflowAndSingularityStand)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    // Inverses beyond the largest double.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // det = 2.5e-310·3e-310 + 1e-310·1e-310 = 8.5e-620, so the (0, 0) entry would be
            // 3e-310 / 8.5e-620 ≈ 3.5e309: too large.
            p.inv(matrixOfDoubles({{2.5e-310, 1e-310}, {-1e-310, 3e-310}}));
        },
        "TOO_LRGE", context));
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // Each diagonal entry of the inverse is 1/3e-309 ≈ 3.3e308, above the largest double
            // of about 1.8e308.
            p.inv(matrixOfDoubles({{3e-309, 0, 0, 0}, {0, 3e-309, 0, 0}, {0, 0, 3e-309, 0}, {0, 0, 0, 3e-309}}));
        },
        "TOO_LRGE", context));
    // Both failures leave the trap mask empty; flags are then cleared before the singular checks.
    EXPECT_EQ(p.getTrapMask(), 0);
    p.clearFlags();

    // Singular, judged on the scaled matrix: rows in proportion, a zero column,
    // two equal rows. Each determinant is a zero, not NAN.
    const ElementPtr proportional = matrixOfDoubles({{1e-250, 2e-250}, {2e-250, 4e-250}});
    // Column 1 holds Integer zeros, since matrixOfDoubles turns each 0 into one.
    const ElementPtr zeroColumn = matrixOfDoubles({{4e300, 0, -1e300}, {2e299, 0, 1e300}, {-1e300, 0, 5e300}});
    const ElementPtr equalRows = matrixOfDoubles({{1e-300, 2e-300, 3e-300, 4e-300},
                                                  {-5e-300, 6e-300, 7e-300, -8e-300},
                                                  {1e-300, 2e-300, 3e-300, 4e-300},
                                                  {9e-300, -1e-300, 2e-300, 3e-300}});
    // Scaling toward 1 must not turn an exact cancellation into a tiny nonzero value, nor into
    // NaN.
    for (const ElementPtr& singular : {proportional, zeroColumn, equalRows}) {
        EXPECT_TRUE(p.isZero(p.determinant(singular))) << describe(singular);
    }
    // Singular at order 2 and 3 gives BadArgument; the 4×4 below gives InvalidValue, as with the
    // exact matrices.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(proportional); }, "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(zeroColumn); }, "DET_ZERO", context));
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.inv(equalRows); }, "DET_ZERO", context));
    EXPECT_EQ(p.getTrapMask(), 0);
    // Neither the singular determinants nor the failed inverses may leave a flag set.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixAlgebra, PartialProductsOfTheDiagonalDoNotDecide)
{
    // Products of the first five diagonal entries leave the range both ways;
    // the determinant is 1.
    const double large = std::ldexp(1.0, 250);
    // 2^-250; five of them multiply to 2^-1250, far below the smallest double.
    const double small = std::ldexp(1.0, -250);
    // Builds an n×n matrix of Integer zeros with the given entries on its diagonal.
    const auto diagonal = [](const std::vector<ElementPtr>& entries) {
        std::vector<engine::ElementVector> rows(entries.size(), engine::ElementVector(entries.size(), integer(0)));
        for (size_t i = 0; i < entries.size(); ++i) rows[i][i] = entries[i];
        return matrix(rows);
    };
    // Ten entries: 2^250 five times, then 2^-250 five times, so the running product goes past the
    // top of the range before coming back to 1.
    std::vector<ElementPtr> entries(5, floating(large));
    entries.insert(entries.end(), 5, floating(small));
    EXPECT_EQ(describe(p.determinant(diagonal(entries))), "Floating 1");
    // Reversed, the running product first falls to 2^-1250 and then climbs back to 1.
    std::reverse(entries.begin(), entries.end());
    EXPECT_EQ(describe(p.determinant(diagonal(entries))), "Floating 1");
    // With a Complex on the diagonal the elements carry the product, which is
    // whole again before it meets the Complex.
    entries.back() = complex(floating(large), floating(0.0));
    EXPECT_EQ(describe(p.determinant(diagonal(entries))), "Complex(Floating 1, Floating 0)");
    // A partial product that leaves the range raises no flag when the final determinant is in
    // range.
    EXPECT_EQ(p.getFlags(), 0);
}

// An entry of 1e-300 must not push a matrix of otherwise small integers onto a path that turns
// exact terms into Floating.
TEST_F(MatrixAlgebra, ExactEntriesOfOrdinarySizeKeepTheirRoad)
{
    // A far entry whose row and column hold entries of ordinary size: the
    // exact terms stay exact.
    EXPECT_EQ(describe(p.determinant(matrix({{floating(1e-300), integer(5)}, {integer(7), integer(0)}}))),
              "Integer -35");
    EXPECT_EQ(p.getFlags(), 0);
}

// A Rational over zero (no number) beside a far entry has no exponent to
// scale by: the matrix takes the road of one near 1, which answers as it does
// for any such matrix, and no exponent overflows on the way (the sanitizer
// build sees one).
TEST_F(MatrixAlgebra, ARationalOverZeroBesideAFarEntryTakesTheOrdinaryRoad)
{
    // The Rational 1/0 sits beside entries of 1e300 and 1e-300.
    const ElementPtr far = matrix({{floating(1e300), rational(1, 0)}, {integer(0), floating(1e-300)}});
    // Only completion without an exception matters; the value is discarded.
    static_cast<void>(p.determinant(far));
    static_cast<void>(p.inv(far));
    // Neither call may leave bits in the trap mask.
    EXPECT_EQ(p.getTrapMask(), 0);
}

// Ordinary matrices on which an elimination without pivots by magnitude, or
// a scaling that looks only at the largest entry of each row and column, or
// none at all for Complex entries, gives a plainly wrong value. The expected
// values are those of exact rational arithmetic on the operands' doubles
// (mpmath at 300 bits and more), each within a few units in the last place.

std::complex<double> complexValueOf(const ElementPtr& x)
{
    // A non-Complex element is read with valueOf and returned with a zero imaginary part.
    if (!x->isType(engine::ElementType::Complex)) return valueOf(x);
    const auto& z = engine::as<engine::Complex>(x);
    return {valueOf(z.getReal()), valueOf(z.getImaginary())};
}

// Every entry becomes a Complex of two Floatings, even when its imaginary part is 0, so a real
// value v becomes Complex(Floating v, Floating 0).
ElementPtr complexMatrix(const std::vector<std::vector<std::complex<double>>>& rows)
{
    std::vector<engine::ElementVector> elements;
    for (const auto& values : rows) {
        engine::ElementVector& entries = elements.emplace_back();
        for (const std::complex<double> v : values) entries.push_back(complex(floating(v.real()), floating(v.imag())));
    }
    return matrix(elements);
}

// One operand with reference values from exact arithmetic.
struct TrueValueCase {
    const char* name;
    // Built when the table is first built, and shared by every call.
    ElementPtr operand;
    // Only the real part is tested for NaN to decide whether to check the determinant.
    std::complex<double> determinant;                        // NAN where not checked
    std::vector<std::vector<std::complex<double>>> inverse;  // empty where not checked
};

// Built once, as a function-local static; the NaN and the two shared Integer elements are needed
// only while it is built.
const std::vector<TrueValueCase>& trueValueCases()
{
    // Marks cases whose determinant is not checked.
    const double nan = std::nan("");
    // One Integer 0 and one Integer 1, shared by every entry that uses them.
    const ElementPtr o = integer(0);
    const ElementPtr l = integer(1);
    static const std::vector<TrueValueCase> cases = {
        {"4x4 whose first pivot would be 1e-17",
         matrix({{floating(1e-17), l, l, o}, {l, l, integer(2), o}, {l, integer(3), l, o}, {o, o, o, l}}),
         3.0,
         {}},
        {"4x4 Complex whose first pivot would be (1 + i)1e-17",
         matrix({{complex(floating(1e-17), floating(1e-17)), l, l, o},
                 {l, l, integer(2), o},
                 {l, integer(3), l, o},
                 {o, o, o, l}}),
         {3.0, -5.0000000000000005e-17},
         {}},
        {"4x4 whose first pivot would be 1e-20",
         matrix({{floating(1e-20), l, o, o}, {l, l, o, o}, {o, o, l, o}, {o, o, o, l}}),
         nan,
         {{-1.0, 1.0, 0.0, 0.0}, {1.0, -1e-20, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}},
        {"4x4 whose first pivot would be 0.001",
         matrix({{floating(0.001), l, o, o}, {l, l, o, o}, {o, o, l, o}, {o, o, o, l}}),
         nan,
         {{-1.001001001001001, 1.001001001001001, 0.0, 0.0},
          {1.001001001001001, -0.001001001001001001, 0.0, 0.0},
          {0.0, 0.0, 1.0, 0.0},
          {0.0, 0.0, 0.0, 1.0}}},
        {"3x3 whose far entries lie in rows and columns of ordinary size",
         matrixOfDoubles({{1e57, 1e-19, 1e-76}, {1e-85, 3e-160, 0}, {1e-33, 0, 6e-165}}),
         1.71e-267,
         {}},
        {"2x2 Complex near 1e200",
         matrix({{complex(floating(3e200), floating(1e200)), floating(1e200)}, {floating(1e200), floating(2e200)}}),
         nan,
         {{{3.448275862068966e-201, -1.3793103448275863e-201}, {-1.724137931034483e-201, 6.896551724137932e-202}},
          {{-1.724137931034483e-201, 6.896551724137932e-202}, {5.862068965517242e-201, -3.448275862068966e-202}}}},
        {"3x3 Complex with entries from 1e-300 to 1e250",
         complexMatrix({{{2e250, -1e250}, 1e-100, {0.0, 3e200}},
                        {{1e-150, 1e-150}, {-4e-120, 2e-121}, 5e-300},
                        {7e100, {1e80, 1e81}, {0.0, -2e150}}}),
         {8.799999999999999e+280, 1.5599999999999998e+281},
         {{{4e-251, 2e-251},
           {-0.6770573566084788, 1.541147132169576},
           {6.000000000000001e-201, 3.0000000000000004e-201}},
          {{4.239401496259352e-282, 1.521197007481297e-281},
           {-2.493765586034913e+119, -1.2468827930174563e+118},
           {0.0, 0.0}},
          {{7e-301, -1.4e-300}, {-1.2531172069825435e+50, 6.234413965087283e+48}, {1.05e-250, 5e-151}}}},
        {"4x4 Complex with rows and columns from 1e-150 to 1e150",
         complexMatrix(
             {{{3000000000.0, 1000000000.0}, 5e+280, 2.5e+149, 1e+50},
              {{3.9999999999999997e-290, 1.9999999999999999e-290}, 5.0000000000000005e-21, {0.0, 1e-162}, 1.25e-241},
              {5e-41, {0.0, 2.5e+229}, 1.0000000000000001e+99, 60000000000.00001},
              {9.999999999999998e-275, 7500000000.0, {7e-120, -1e-120}, 5e-211}}),
         {8.856226562504546e-118, 2.965578124992426e-118},
         {{{-2.0179457655890186e-12, 1.0391700974341083e-12},
           {2.016287939245653e+289, -1.0135619660335287e+289},
           {-4.269123021531237e+37, 2.13526807513512e+37},
           {8.222777812694122e+256, -2.8416775286157137e+256}},
          {{2.024935242442595e-281, -9.997101419529887e-285},
           {-1.4264487691639677e+18, 2.0722654883007254e+17},
           {8.888547369257159e-234, 4.1104619818211895e-235},
           {-7.100134960697377e-13, -1.0113218098737299e-13}},
          {{-2.1498455309199355e-152, -2.3988378192419596e-153},
           {2.7927224886791374e+147, -4.693914154366038e+146},
           {-1.180003994951111e-102, -1.6767648778390762e-103},
           {1.4090229877626324e+119, 2.0238526388407834e+118}},
          {{2.0357636008860336e-63, -9.263224627718535e-63},
           {-1.6762600473179226e+238, 9.048526561021666e+237},
           {1.6722080694344518e-11, -1.8702853900251352e-14},
           {-2.4590332034549104e+207, -1.778917037260893e+205}}}},
        // Scaled to entries near 1, the pivots multiply to far below the
        // smallest double before the scale brings the product back; the
        // determinant is -(3e80 - 1e80i)(3e-160 - 1e-160i)(-1e-80 - 1e-80i)(2e120 + 3e120i).
        {"4x4 Complex whose product of pivots leaves the range partway",
         matrix({{complex(floating(3e80), floating(-1e80)), complex(floating(-2e40), floating(-1e40)), o, o},
                 {o, o, complex(floating(3e-160), floating(-1e-160)), complex(floating(-2e-40), floating(-1e-40))},
                 {o, complex(floating(-1e-80), floating(-1e-80)), complex(floating(1e200), floating(1e200)), o},
                 {o, o, o, complex(floating(2e120), floating(3e120))}}),
         {2.1999999999999997e-39, 4.6e-39},
         {}},
    };
    // Cases with an empty inverse are checked only for their determinant.
    return cases;
}

TEST_F(MatrixAlgebra, OrdinaryMatricesGiveTheirTrueValues)
{
    // Each case is checked within 4e-16 relative to the reference, a few units in the last place.
    for (const TrueValueCase& c : trueValueCases()) {
        // Each case starts with cleared flags, checked at its end.
        p.clearFlags();
        if (!std::isnan(c.determinant.real())) {
            // complexValueOf accepts a real or a Complex result, so a real determinant is compared
            // as a complex number with zero imaginary part.
            const std::complex<double> det = complexValueOf(p.determinant(c.operand));
            // The error is measured as the modulus of the difference and compared with 4e-16 times
            // the modulus of the reference.
            EXPECT_LE(std::abs(det - c.determinant), 4e-16 * std::abs(c.determinant))
                << c.name << ": " << det.real() << " + i" << det.imag();
        }
        if (c.inverse.empty()) continue;
        // Column j of the inverse scales with row j of the operand: each column
        // is compared against its largest entry.
        const ElementPtr result = p.inv(c.operand);
        const auto& inverse = engine::as<engine::Matrix>(result);
        // The tolerance for column j is 4e-16 times the largest modulus in that column of the
        // reference.
        for (size_t j = 0; j < c.inverse.size(); ++j) {
            double largest = 0;
            for (size_t i = 0; i < c.inverse.size(); ++i) largest = std::max(largest, std::abs(c.inverse[i][j]));
            for (size_t i = 0; i < c.inverse.size(); ++i)
                EXPECT_LE(std::abs(complexValueOf(inverse.getElement(i, j)) - c.inverse[i][j]), 4e-16 * largest)
                    << c.name << " (" << i << ", " << j << ")";
        }
        // None of these cases may raise a flag.
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

// Rows scaled by powers of two, within the band and beyond it: the pivots of
// Floating data weigh each row by its own scale, so the elimination takes the
// same pivots and gives the same digits, scaled by the same powers.
TEST_F(MatrixAlgebra, RowsScaledByPowersOfTwoTakeTheSamePivots)
{
    // A fixed seed, so the matrix is the same on every run.
    std::mt19937_64 rng(49);
    // The top 53 bits of a 64-bit draw times 2^-53 give a double in [0, 1).
    const auto unit = [&] { return std::ldexp(static_cast<double>(rng() >> 11), -53); };
    // Order 5, so inversion goes through elimination.
    constexpr size_t n = 5;
    // A diagonally dominant matrix of entries from 1e-14 to 8, rows exchanged.
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            a[i][j] = (i == j ? 40 + unit() : std::exp2(-46 + 49 * unit())) * (rng() % 2 ? 1 : -1);
    // Rotating the rows moves the dominant entries off the diagonal, so elimination must exchange
    // rows to find them.
    std::rotate(a.begin(), a.begin() + 2, a.end());
    const ElementPtr base = matrixOfDoubles(a);
    // The unscaled determinant and inverse are the references for both sets of shifts.
    const ElementPtr det = p.determinant(base);
    const ElementPtr inverseElement = p.inv(base);
    const auto& inverse = engine::as<engine::Matrix>(inverseElement);
    // Row i is multiplied by 2^shifts[i]. The first set sums to -34; the second, to 352, reaches
    // 2^600 and 2^-700 in single rows.
    for (const std::vector<int>& shifts : {std::vector<int>{90, -100, 0, 37, -61}, {600, -700, 3, 450, -1}}) {
        std::vector<std::vector<double>> scaled = a;
        int sum = 0;
        for (size_t i = 0; i < n; ++i) {
            for (double& x : scaled[i]) x = std::ldexp(x, shifts[i]);
            // Scaling row i by 2^s multiplies the determinant by 2^s, so the total factor is
            // 2^sum.
            sum += shifts[i];
        }
        const ElementPtr operand = matrixOfDoubles(scaled);
        // Exact equality of the text: the same pivots must give the same digits.
        EXPECT_EQ(describe(p.determinant(operand)), describe(timesPowerOfTwo(det, sum))) << shifts[0];
        const ElementPtr resultElement = p.inv(operand);
        const auto& result = engine::as<engine::Matrix>(resultElement);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                EXPECT_EQ(describe(result.getElement(i, j)),
                          describe(timesPowerOfTwo(inverse.getElement(i, j), -shifts[j])))
                    << shifts[0] << " (" << i << ", " << j << ")";
    }
    // Every scaled value stays within the range of doubles, so no flag may be set.
    EXPECT_EQ(p.getFlags(), 0);
}

// A matrix of ordinary scale whose rows and columns are then scaled by
// factors from 1e-150 to 1e150: its pivots must be those of the matrix of
// ordinary scale, or entries of the inverse small beside the largest lose
// most of their digits (here one of the four columns' scales decided every
// row's weight). The inverse is exact to the last bits in every entry; the
// expected values are the exact inverse, by elimination on rationals,
// rounded to doubles.
TEST_F(MatrixAlgebra, RowsAndColumnsScaledFarApartKeepEveryEntryOfTheInverse)
{
    // Each entry is written as a hexadecimal double so the operand's bits are exact.
    const std::vector<std::vector<double>> a = {
        {0x1.520b165e35a6dp+41, 0x1.f1ae6c725604fp+521, -0x1.9a82339cbeb00p-40, -0x1.66c56a140217ep-161},
        {0x1.13ddc4c2bcffap-63, 0x1.4afdd4ebc6927p+375, -0x1.61c4a3171f1b6p-184, 0x1.b471bfed28d38p-269},
        {0x1.9e9dd948d50f1p-47, 0x1.29f11391d2cf5p+432, -0x1.4c16d5c048d89p-126, 0x1.3018588b89ab8p-264},
        {0x1.324b3269c9b06p+228, -0x1.bd07ad6a6babfp+667, 0x1.3a93fe64018e5p+99, 0x1.3836e5d7d994dp+11},
    };
    // The exact inverse of a, each entry rounded to the nearest double.
    const std::vector<std::vector<double>> expected = {
        {0x1.a58fed4a58e7dp-83, -0x1.3238251158865p+51, -0x1.02cfc729fd972p+4, 0x1.ac10524bb9922p-229},
        {0x1.2235f57d116b5p-522, 0x1.dd49a44a297c2p-415, -0x1.66bdb3d87967cp-436, -0x1.c6bc1cbc3dfb0p-706},
        {0x1.045e968fabbe7p+36, 0x1.ac3265973f9fdp+143, -0x1.b2ebb75e80374p+125, -0x1.12655bbcd93bcp-148},
        {-0x1.43be3d1bd1f4bp+123, 0x1.2c698cb3fbf85p+268, -0x1.e3b6f6eb14626p+208, -0x1.0e91b185be878p-23},
    };
    // Order 4, so the inverse comes from elimination.
    const ElementPtr inverseElement = p.inv(matrixOfDoubles(a));
    const auto& inverse = engine::as<engine::Matrix>(inverseElement);
    // Each entry must match within a relative 1e-13 on its own, not relative to its row or column.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a.size(); ++j)
            EXPECT_NEAR(valueOf(inverse.getElement(i, j)) / expected[i][j], 1.0, 1e-13) << i << ", " << j;
}

TEST_F(MatrixAlgebra, FloatingDataWithoutAPivotIsSingular)
{
    // Column 1 holds only Integer zeros.
    const ElementPtr a = matrix({{floating(1.5), integer(0), floating(2.5), integer(1)},
                                 {floating(0.5), integer(0), integer(1), floating(2.0)},
                                 {integer(3), integer(0), floating(1.25), integer(1)},
                                 {integer(1), integer(0), integer(2), floating(0.25)}});
    // A column of Integer zeros gives an exact Integer 0 even when the other entries are Floating.
    EXPECT_EQ(describe(p.determinant(a)), "Integer 0");
    // At order 4 the missing pivot is reported as InvalidValue with DET_ZERO.
    EXPECT_TRUE(
        throwsExactly<engine::InvalidValue>([&] { p.inv(a); }, "DET_ZERO", "engine::GeneralProcessor::invMatrix"));
    // The failed elimination leaves the trap mask empty.
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST_F(MatrixAlgebra, AnInfiniteDeterminantGivesNoInverse)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    const ElementPtr l = integer(1);
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>(
        [&] {
            // det = ∞·2 - 1·1 = +∞, so the inverse would need a division by an infinite
            // determinant; this is reported as TOO_LRGE.
            p.inv(matrix({{infinity(1), l}, {l, integer(2)}}));
        },
        "TOO_LRGE", context));
    // The trap mask is empty again after the failure.
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
