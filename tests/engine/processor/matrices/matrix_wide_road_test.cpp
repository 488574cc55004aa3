// Matrices whose entries spread over the whole double range, so that no
// scaling of rows and columns brings every entry that counts near 1, and
// matrices whose equilibrated entries spread too far for partial pivoting:
// the determinant and the inverse against exact rational arithmetic on the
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
        // Its real part, 1e-152 of the imaginary one, comes from a pivot whose
        // parts lie 188 orders apart: ranked by its smaller part, that pivot
        // loses the real part while the modulus stays right.
        {"4x4 Complex, a pivot's parts far apart",
         matrix({{c(2.6e-147, 2.6e41), floating(-2e-127), o, floating(9.1e-159)},
                 {o, o, floating(-9.1e8), floating(1.25e-126)},
                 {o, o, c(1e217, 9.1e-107), o},
                 {c(0.3e111, 5.7e-9), c(1e94, -3.5e-89), o, floating(2.6e-158)}}),
         {-7.5e+74, -3.2500000000000003e+226},
         4},
        // The same slip where every value of the elimination keeps the normal
        // range, so that it runs on doubles: the imaginary part, 1e-113 of the
        // real one, is lost.
        {"4x4 Complex within the normal range, a pivot's parts far apart",
         matrix({{o, o, floating(4.7e-28), floating(7.6e-68)},
                 {floating(-7e81), o, floating(3.9e67), floating(-4.8e31)},
                 {o, c(-9e-58, 2.7), o, floating(-9.3e19)},
                 {c(-4.2e46, -3.5e-24), floating(8.3e89), floating(-5.3e-20), floating(6.8e-51)}}),
         {-2.539551e+164, -2.5586401175999997e+51},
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
        // Its rows and columns scaled apart, the matching's scaling leaves some
        // entries off the dominant diagonal as large as the matched ones, and a
        // step of elimination brings one to three times its pivot: taken as
        // the pivot, it would leave some entries with half their digits.
        {"4x4 of a dominant diagonal, rows permuted, rows and columns scaled from 1e-150 to 1e150",
         {{4.594699086579825e+43, 4.655724955848622e+117, -5.0433962745688214e+184, -3.235419046350141e+16},
          {-2.8422823881943478e-74, 1.956012909175003, 1.7737517751064784e+57, 9.431480954555063e-113},
          {1.1117698873411979e-15, 8.088227820683487e+59, 8.397025206444501e+129, -2.5486988808630104e-44},
          {6.5893947828229e-35, 6.135603928185995e+51, -4.942606926625309e+109, -2.6822966161905905e-63}},
         {{-1.03548217115724e-55, -3.518299251888269e+73, 72.83032244895614, 1.1216236959922475e+22},
          {-1.426763169469217e-131, 3.923086522865759e-13, 9.592559559911606e-73, 1.6298314097568802e-52},
          {-9.381245013376189e-191, 4.506569118479848e-72, 1.1908923030242457e-130, -1.706437152717567e-122},
          {-3.090775118602638e-17, -4.9971267921465634e+100, -1.856372145502542e+38, 3.940811436112155e+49}}},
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

// Rows of the powers of nodes of different sizes (Vandermonde matrices) and
// their transposes, of ordinary size and well conditioned by entries (the
// determinant's condition and Skeel's at most 4) though not by norms: their
// digits lie in entries far below the largest of their rows and columns,
// which partial pivoting adds to ones near 1. The references are exact
// rational arithmetic on the operands' doubles (python3's fractions), the
// first two confirmed by mpmath at 300 digits.
struct VandermondeCase {
    const char* name;
    ElementPtr operand;
    double determinant;
    std::vector<std::vector<double>> inverse;
};

const std::vector<VandermondeCase>& vandermondeCases()
{
    const ElementPtr one = integer(1);
    const auto f = [](double x) { return floating(x); };
    static const std::vector<VandermondeCase> cases = {
        {"4x4, nodes 1e10, 1e3, 1e-3 and -1e12 under a row of Integer ones",
         matrix({{one, one, one, one},
                 {f(1e10), f(1e3), f(1e-3), f(-1e12)},
                 {f(1e20), f(1e6), f(1e-6), f(1e24)},
                 {f(1e30), f(1e9), f(1e-9), f(-1e36)}}),
         1.00999889001e+59,
         {{9.90099108911e-21, -9.901000990101079e-18, 9.900991079209e-21, 9.90099108911e-33},
          {-1.000001099001109e-06, 0.001000001099001208, -9.900010880110968e-14, -1.0000010990011088e-25},
          {1.000001000001099, -0.001000001099001198, 9.90000989001087e-14, 1.000001000001099e-25},
          {9.900990089108902e-27, -9.90099999009998e-24, 9.9009910792089e-27, -9.9009900891089e-37}}},
        {"4x4, powers 1, 0, 3 and 2 of four nodes",
         realMatrix({{9.538476684547683e+23, 40470770.011935905, 1.0852328500159273e-07, -3.718325598748368e+29},
                     {1.0, 1.0, 1.0, 1.0},
                     {8.678348122790276e+71, 6.62863953199123e+22, 1.2781116520758927e-21, -5.140936618085806e+88},
                     {9.098253746165975e+47, 1637883225359010.5, 1.1777303387536922e-14, 1.382594525830741e+59}}),
         1.892966272448068e+144,
         {{-4.448179543371989e-41, 4.8273105632361167e-48, 2.9559250943385424e-78, 1.0991091946261687e-48},
          {2.4709191342420128e-08, -2.681522614212347e-15, -6.966779953260571e-62, -2.590468978858759e-32},
          {-2.4709191342420128e-08, 1.0000000000000027, 6.966779953260571e-62, 2.590468978858759e-32},
          {-7.508913931024095e-58, 8.148920065889556e-65, -1.9451658501824577e-89, 1.8553919109543745e-65}}},
        {"6x6, nodes within 1e+-3",
         realMatrix({{1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
                     {-955.3337455023737, 0.10862737284634161, 1.0718135233428268, 0.008662771114216587,
                      6.843310592996397, -0.04575395411453871},
                     {912662.5652955942, 0.011799906131498113, 1.1487842288205643, 7.504360337730529e-05,
                      46.8308998722167, 0.002093424317115314},
                     {-871897346.8836447, 0.001281792802898078, 1.231282471852841, 6.500855596436466e-07,
                      320.4783931750941, -9.57824401475536e-05},
                     {832952958091.9348, 0.00013923778471216678, 1.3197052043868585, 5.6315424078503064e-09,
                      2193.1331828415855, 4.3824253714897184e-06},
                     {-795748069281249.8, 1.5125034754227186e-05, 1.4144778848877442, 4.878476289921136e-11,
                      15008.291541991726, -2.0051328935753084e-07}}),
         1411332217401264.2,
         {{-3.935639136736484e-19, 4.087766429869765e-17, 6.102000070012259e-16, -9.841066428331271e-15,
           9.953372362952856e-15, -1.2462496189107353e-15},
          {-0.029037094983765947, 2.7486092356621947, 70.32673468476092, -78.61284707968926, 9.905719120805387,
           0.010455073508339444},
          {4.455913097503336e-05, -0.0045865307132581775, -0.0733706420125008, 1.0456741692671716, -0.1501380577076674,
           -0.00015830352801949655},
          {0.9222736906000538, 10.672710005628632, -198.01647336585518, 201.62950117363448, -25.087905390243726,
           -0.026482032165924665},
          {-2.5035833565577765e-08, 2.5966716485370372e-06, 3.9198902811467674e-05, -0.0006202523741631644,
           0.0005418736057541556, 5.678883461261279e-07},
          {0.10671887028857065, -13.416735307249217, 127.76307012420394, -124.06170801083823, 15.331782453540244,
           0.016184694297259838}}},
        {"5x5 transposed, nodes within 1e+-6",
         realMatrix(
             {{1.0, -0.15198425572095914, 0.0230992139870539, -0.003510716845561556, 0.0005335736868197065},
              {1.0, 7.913283468556199, 62.62005525372483, 495.53024803937643, 3921.2713199795503},
              {1.0, 6.452557004301215e-06, 4.163549189375667e-11, 2.686553848465861e-16, 1.7335141852350775e-21},
              {1.0, 1.3957473095741456e-06, 1.9481105521834658e-12, 2.719070061963076e-18, 3.795134723528569e-24},
              {1.0, -2.2696221146891043e-06, 5.151184543485842e-12, -1.1691242356740165e-17, 2.653470220104744e-23}}),
         2.26840063068602e-15,
         {{-5.7123971662933296e-15, 7.773241364438898e-22, -0.07181921587444265, 0.7901092205584029,
           0.28170999531604546},
          {2.4611150961104437e-09, -3.3489519966341e-16, 19811.591470037605, 225679.77608597765, -245491.36755601774},
          {0.001559041681155319, -2.1215148778014826e-10, 22671630477.338505, -53949820281.95044, 31278189804.61038},
          {-279.4644031670898, 3.8027170146403904e-05, 146305064101.3269, -348161754314.73706, 201856690492.87454},
          {35.31583409866951, 0.0002502138516227881, -18850591448.97184, 44858670839.292725, -26008079425.636967}}},
    };
    return cases;
}

TEST_F(MatrixWideRoad, VandermondeMatricesKeepTheDigitsOfTheirSmallEntries)
{
    for (const VandermondeCase& c : vandermondeCases()) {
        p.clearFlags();
        const double det = doubleOf(p.determinant(c.operand));
        EXPECT_LE(std::fabs(det - c.determinant), 1e-14 * std::fabs(c.determinant)) << c.name << ": " << det;
        const ElementPtr result = p.inv(c.operand);
        const auto& inverse = engine::as<engine::Matrix>(result);
        for (size_t i = 0; i < c.inverse.size(); ++i) {
            for (size_t j = 0; j < c.inverse.size(); ++j) {
                const double value = doubleOf(inverse.getElement(i, j));
                EXPECT_LE(std::fabs(value - c.inverse[i][j]), 1e-13 * std::fabs(c.inverse[i][j]))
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
