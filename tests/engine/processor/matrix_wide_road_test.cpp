// Matrices whose entries spread over the whole double range, so that no
// scaling of rows and columns brings every entry that counts near 1: the
// determinant and the inverse against exact rational arithmetic on the
// operands' doubles (python3's fractions), and the answers beyond the range.

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using MatrixWideRoad = ProcessorTest;

// A 0 stands for the Integer 0, every other value for a Floating.
ElementPtr realMatrix(const std::vector<std::vector<double>>& rows)
{
    std::vector<engine::ElementVector> elements;
    for (const std::vector<double>& values : rows) {
        engine::ElementVector& entries = elements.emplace_back();
        for (const double v : values) entries.push_back(v == 0 ? integer(0) : floating(v));
    }
    return matrix(elements);
}

double doubleOf(const ElementPtr& x)
{
    EXPECT_EQ(x->type(), engine::ElementType::Floating) << describe(x);
    return x->isType(engine::ElementType::Floating) ? engine::as<engine::Floating>(x).getValue() : std::nan("");
}

std::complex<double> complexOf(const ElementPtr& x)
{
    if (!x->isType(engine::ElementType::Complex)) return doubleOf(x);
    const auto& z = engine::as<engine::Complex>(x);
    return {doubleOf(z.getReal()), doubleOf(z.getImaginary())};
}

// Whether a part is within `units` units in the last place of the reference.
bool isWithinUnits(double value, double reference, double units)
{
    return std::fabs(value - reference) <= units * std::ldexp(1.0, std::ilogb(reference) - 52);
}

struct DeterminantCase {
    const char* name;
    ElementPtr operand;
    std::complex<double> determinant;
    double units;  // allowed error of each part, in units in the last place
};

const std::vector<DeterminantCase>& determinantCases()
{
    const ElementPtr o = integer(0);
    const ElementPtr two = integer(2);
    const auto c = [](double re, double im) { return complex(floating(re), floating(im)); };
    static const std::vector<DeterminantCase> cases = {
        {"upper bidiagonal, the large entries off the diagonal",
         realMatrix({{3.5e+53, -1.3e+147, 0}, {0, -2.5e-186, -2.8e+297}, {0, 0, 5.3e+26}}), -4.6375e-106, 2},
        {"3x3 whose one nonzero term lies on the antidiagonal",
         realMatrix({{0, 1.2e190, 1.4e-184}, {0, -9.4e153, 0}, {2.2e28, 0, -1.1e50}}), 0.028951999999999995, 2},
        {"4x4 sparse from 1e-293 to 1e242",
         realMatrix({{1.2624800286279507e-287, 5.544553194596557e+242, 0, 0},
                     {5.675921466834386e-82, 0, -1.2180871472627662e-52, 0},
                     {0, 0, 3.0843398662537615e-278, 2.5221522006615577e+120},
                     {-4.1898912192154777e-293, 4.111054855651746e+116, 9.00533039837113e-218, 0}}),
         7.147824395891708e+64, 4},
        // A tie on the exponent between two candidates for a pivot: the
        // larger mantissa must win.
        {"4x4 whose pivots tie on their exponents",
         realMatrix({{1.25, 1, 1, 1.5}, {0, 1.75, 0, 0.3}, {0, 1, 1.25, 1}, {1.75, 0, 0, 1.25}}), 0.86953125, 2},
        // Complex entries with one far part: each entry is scaled by its
        // larger part, the other keeping its digits.
        {"4x4 Complex, one part of some entries far from the other",
         matrix({{c(1, 1e200), c(1e-200, 1), two, c(1e-200, 1)},
                 {c(1e-200, 1), c(1, 1e-200), o, two},
                 {c(1, 1e-200), o, two, c(1e200, 1)},
                 {o, c(1, 1e-200), o, c(1, 1e-200)}}),
         {2.0, -4e+200},
         4},
    };
    return cases;
}

TEST_F(MatrixWideRoad, DeterminantsGiveTheirTrueValues)
{
    for (const DeterminantCase& c : determinantCases()) {
        p.clearFlags();
        const std::complex<double> det = complexOf(p.determinant(c.operand));
        EXPECT_TRUE(isWithinUnits(det.real(), c.determinant.real(), c.units)) << c.name << ": " << det.real();
        if (c.determinant.imag() != 0) {
            EXPECT_TRUE(isWithinUnits(det.imag(), c.determinant.imag(), c.units)) << c.name << ": " << det.imag();
        }
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

struct InverseCase {
    const char* name;
    std::vector<std::vector<double>> operand;
    std::vector<std::vector<double>> inverse;
};

// Each entry of an inverse whose componentwise condition is about 1: the
// references are exact rationals rounded once.
const std::vector<InverseCase>& inverseCases()
{
    static const std::vector<InverseCase> cases = {
        {"3x3 whose determinant the antidiagonal carries",
         {{0, 1.2e190, 1.4e-184}, {0, -9.4e153, 0}, {2.2e28, 0, -1.1e50}},
         {{3.571428571428572e+205, 4.559270516717326e+241, 4.545454545454546e-29},
          {0.0, -1.0638297872340426e-154, 0.0},
          {7.142857142857144e+183, 9.118541033434651e+219, 0.0}}},
        {"4x4 sparse from 1e-293 to 1e242",
         {{1.2624800286279507e-287, 5.544553194596557e+242, 0, 0},
          {5.675921466834386e-82, 0, -1.2180871472627662e-52, 0},
          {0, 0, 3.0843398662537615e-278, 2.5221522006615577e+120},
          {-4.1898912192154777e-293, 4.111054855651746e+116, 9.00533039837113e-218, 0}},
         {{-1.7669694826301192e+120, 1.7618284640533035e+81, 0.0, 2.3831003559105454e+246},
          {1.8035718387092936e-243, 0.0, 0.0, -5.426256183248944e-284},
          {-8.233548839455937e+90, 819722.240578319, 0.0, 1.11045342676253e+217},
          {1.0068806680112421e-307, 0.0, 3.964867781324621e-121, -1.3579734691995967e-181}}},
        {"5x5 dense from 1e-236 to 1e299, its determinant beyond the range",
         {{2.6e+51, -8.1e-54, -2.1e-214, 6.6e-95, 8.9e+99},
          {9e+27, -2.5e+255, -1.2e-236, 6.5e-112, -4.2e-160},
          {-4.4e+65, 2.7e+240, -1.5e-111, -3.8e-27, 2.4e-58},
          {-3.3e+139, 5.1e+84, 1.2e-185, -1.8e+299, 1.3e+69},
          {1.8e+153, 5.6e+42, 2.5e-194, 1.1e-19, 5.7e+50}},
         {{-3.5580524344569286e-203, 1e-251, 9.259259259259259e-237, 0.0, 5.5555555555555556e-154},
          {0.0, -4e-256, 0.0, 0.0, 0.0},
          {1.0436953807740323e-26, -7.2e+95, -6.666666666666666e+110, 1.4074074074074074e-215, -1.6296296296296296e+23},
          {0.0, 0.0, 0.0, -5.5555555555555554e-300, -1.0185185185e-313},
          {1.1235955056179774e-100, -1.6988764044943817e-218, -1.5730337078651684e-203, 0.0,
           -1.6229712858926342e-202}}},
    };
    return cases;
}

TEST_F(MatrixWideRoad, InversesGiveTheirTrueValues)
{
    for (const InverseCase& c : inverseCases()) {
        p.clearFlags();
        const ElementPtr result = p.inv(realMatrix(c.operand));
        const auto& inverse = engine::as<engine::Matrix>(result);
        for (size_t i = 0; i < c.inverse.size(); ++i) {
            for (size_t j = 0; j < c.inverse.size(); ++j) {
                const ElementPtr& x = inverse.getElement(i, j);
                const double value = x->isType(engine::ElementType::Integer) ? 0.0 : doubleOf(x);
                // Below the normal range a reference keeps fewer digits.
                const double allowed = std::max(1e-10 * std::fabs(c.inverse[i][j]), 1e-300 * 1e-13);
                EXPECT_LE(std::fabs(value - c.inverse[i][j]), allowed)
                    << c.name << " (" << i << ", " << j << "): " << value;
            }
        }
        EXPECT_EQ(p.getFlags(), 0) << c.name;
    }
}

// A 9x9 of Integer zeros and Floating entries from 1e-214 to 3.5e289: nine on
// its one nonzero diagonal, two off it. Its determinant, about -2.35e470, is
// beyond the range: from order 4 on that is "TOO_LRGE", never a zero.
TEST_F(MatrixWideRoad, DeterminantsBeyondTheRangeGiveTheOverflowAnswer)
{
    const std::vector<size_t> columnOf = {3, 7, 0, 5, 1, 8, 2, 6, 4};
    const std::vector<double> diagonal = {-3.5e289, -1e-214, 2e150, 5e100, 7e80, -1.5e60, 2.6e61, 4.1e-90, 6e30};
    std::vector<std::vector<double>> rows(9, std::vector<double>(9, 0.0));
    for (size_t i = 0; i < 9; ++i) rows[i][columnOf[i]] = diagonal[i];
    rows[0][columnOf[4]] = -2.5e-120;
    rows[2][columnOf[8]] = 1.25e200;
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.determinant(realMatrix(rows)); }, "TOO_LRGE",
                                                    "engine::GeneralProcessor::determinant"));
    p.clearFlags();

    // Order 3: an infinity with FLT_OF; below the range a Floating zero.
    const ElementPtr large = realMatrix({{1e200, 1e300, 0}, {0, 1e-100, 1e300}, {0, 0, 1e250}});
    EXPECT_EQ(describe(p.determinant(large)), describe(infinity(1)));
    EXPECT_EQ(p.getFlags(), engine::FLT_OF);
    p.clearFlags();
    const ElementPtr small = realMatrix({{1e-200, 1e300, 0}, {0, 1e-100, 1e300}, {0, 0, 1e-150}});
    EXPECT_EQ(describe(p.determinant(small)), describe(floating(0.0)));
    EXPECT_EQ(p.getFlags(), 0);
}

TEST_F(MatrixWideRoad, SingularMatricesHaveNoInverse)
{
    const char* context = "engine::GeneralProcessor::invMatrix";
    // No nonzero diagonal: an Integer 0 determinant, and no inverse.
    const ElementPtr noDiagonal =
        realMatrix({{1e300, 1e-300, 0, 0}, {2e-300, 0, 0, 0}, {0, 0, 0, 1e200}, {0, 3, 0, 1}});
    EXPECT_EQ(describe(p.determinant(noDiagonal)), "Integer 0");
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.inv(noDiagonal); }, "DET_ZERO", context));
    const ElementPtr small = realMatrix({{1e300, 1e-300, 0}, {2e-300, 0, 0}, {0, 5, 0}});
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(small); }, "DET_ZERO", context));
    EXPECT_EQ(p.getTrapMask(), 0);
}

}  // namespace
}  // namespace tarvik_test
