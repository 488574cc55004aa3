// The determinant and the inverse of orders 2 and 3 on Floating data: the
// exact values for the operands' doubles rounded once, however the terms
// cancel. Every expected value is that exact value (python3's fractions on
// the operands' doubles: the determinant, and each entry of the inverse as
// cofactor / determinant, a complex one part by part), rounded by float().

#include <string>
#include <vector>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using MatrixFormulas = ProcessorTest;

// f wraps a double as a Floating, and c builds a Complex whose two parts are both Floating, so the
// table below stays readable.
ElementPtr f(double v) { return floating(v); }
ElementPtr c(double re, double im) { return complex(floating(re), floating(im)); }

// One case: a label used in failure messages, the square operand, and the describe() text expected
// for its determinant and for its inverse.
struct FormulaCase {
    const char* name;
    ElementPtr operand;
    const char* determinant;
    const char* inverse;  // or the code of the refusal
};

const std::vector<FormulaCase>& formulaCases()
{
    // This Integer 0 is shared by several cases as an exact zero entry, unlike f(0.0); so an
    // expected inverse may show Integer 0 where every product behind an entry was exact.
    const ElementPtr o = integer(0);
    // The table is built once, on the first call, and returned by reference, so the test loop
    // reads the same vector on every pass.
    static const std::vector<FormulaCase> cases = {
        {"3x3 whose row 1 is row 0 / 2",
         matrix({{f(-8.6), f(-9.6), f(17.8)}, {f(-4.3), f(-4.8), f(8.9)}, {f(-0.5), f(6.1), f(-0.4)}}), "Floating 0",
         "DET_ZERO"},
        {"3x3 singular, its terms near 1e182",
         matrix({{f(0.0), f(0.7e200), f(0.3)}, {f(0.0), f(1.4e200), f(0.6)}, {f(0.1), o, o}}), "Floating 0",
         "DET_ZERO"},
        {"3x3 whose row 2 is row 0 times 3, rounded",
         matrix({{f(3.7), f(-1.2), f(5.9)},
                 {f(2.3), f(4.4), f(-0.8)},
                 {f(11.100000000000001), f(-3.5999999999999996), f(17.700000000000003)}}),
         "Floating 1.5287771049088404e-14",
         "Matrix[Floating 4905881947026685, Floating 0.22512708787218591, Floating -1635293982342228.2; "
         "Floating -3243769143374044, Floating 0.08714596949891068, Floating 1081256381124681.1; "
         "Floating -3736319690855523, Floating -0.1234567901234568, Floating 1245439896951841]"},
        {"2x2 whose products round to the same double", matrix({{f(21.81), f(-25.41)}, {f(-72.7), f(84.7)}}),
         "Floating -1.2889245226688218e-13",
         "Matrix[Floating -657137004613907.5, Floating -197141101384172.25; "
         "Floating -564036130288442.38, Floating -169210839086532.72]"},
        {"2x2 whose determinant lies on a midpoint: to even",
         matrix({{f(-4.721030564862138), integer(7)}, {f(0.3359942146225201), integer(-7)}}),
         "Floating 30.695254451677329",
         "Matrix[Floating -0.22804828059073112, Floating -0.22804828059073112; "
         "Floating -0.010946128990442686, Floating -0.15380327184758555]"},
        {"3x3 whose terms beyond the range cancel exactly",
         matrix({{f(1.5e300), f(1.5e300), o}, {f(1.5e300), f(1.5e300), f(1e-250)}, {o, f(1e-250), f(1e-100)}}),
         "Floating -1.5000000000000003e-200", "TOO_LRGE"},
        // Products with an Integer 0 factor are exact zeros, and a tiny entry
        // keeps its digits beside a far larger one.
        {"3x3 with exact zeros in its cofactors",
         matrix({{f(-2e3), f(4.4e-156), f(-3.5)}, {o, f(7e-2), o}, {f(-1e-3), f(-4.4e-1), o}}),
         "Floating -0.00024500000000000005",
         "Matrix[Integer 0, Floating -6285.7142857142853, Floating -1000; "
         "Integer 0, Floating 14.285714285714285, Integer 0; "
         "Floating -0.2857142857142857, Floating 3591836.7346938769, Floating 571428.57142857136]"},
        {"3x3 whose cofactor (2, 2) is far below the others",
         matrix({{f(1.25), o, o}, {f(4.4e176), f(-0.3e-186), f(3.5e-1)}, {o, f(-9.1e2), o}}), "Floating 398.125",
         "Matrix[Floating 0.80000000000000004, Integer 0, Integer 0; "
         "Integer 0, Integer 0, Floating -0.0010989010989010989; "
         "Floating -1.0057142857142858e+177, Floating 2.8571428571428572, Floating -9.4191522762951349e-190]"},
        {"3x3 Complex whose row 1 is row 0 times i",
         matrix({{c(1.3, -2.7), c(0.9, 3.1), c(0.2, 0.3)},
                 {c(2.7, 1.3), c(-3.1, 0.9), c(-0.3, 0.2)},
                 {f(1.1), f(2.2), f(4.4)}}),
         "Complex(Floating 0, Floating 0)", "DET_ZERO"},
        {"2x2 Complex, nearly singular",
         matrix({{c(94.3, -27.9), c(42.9, -91.2)}, {c(33.2, -61.099999999999994), c(-24.150000000000002, -67.05)}}),
         "Complex(Floating -3.7729819268861321e-13, Floating 5.0661697059695141e-13)",
         "Matrix[Complex(Floating -62295744247775.469, Floating 94063315053829.578), "
         "Complex(Floating 156359059301605.06, Floating -31767570806054.105); "
         "Complex(Floating 108969917549273.89, Floating -15621570946277.051), "
         "Complex(Floating -124591488495550.95, Floating -93348346602996.828)]"},
        // A part whose products are all exact keeps its exact element.
        {"2x2 Complex with an exact imaginary part",
         matrix({{complex(f(1.0), integer(2)), integer(5)}, {integer(7), integer(1)}}),
         "Complex(Floating -34, Integer 2)",
         "Matrix[Complex(Floating -0.029310344827586206, Floating -0.0017241379310344827), "
         "Complex(Floating 0.14655172413793102, Floating 0.0086206896551724137); "
         "Complex(Floating 0.20517241379310344, Floating 0.012068965517241379), "
         "Complex(Floating -0.025862068965517241, Floating -0.060344827586206899)]"},
    };
    return cases;
}

// For each case: the determinant must match its text and raise no flag. The inverse must then
// either throw the named refusal or match the expected matrix, again with no flag. The trap mask
// must stay zero throughout.
TEST_F(MatrixFormulas, FloatingDataGiveTheExactValuesRoundedOnce)
{
    // Every refusal is expected to carry this context, even though the test calls p.inv rather
    // than p.invMatrix.
    const char* context = "engine::GeneralProcessor::invMatrix";
    for (const FormulaCase& formula : formulaCases()) {
        // Flags are cleared per case, so a flag raised by one case cannot fail the flag checks of
        // the next.
        p.clearFlags();
        EXPECT_EQ(describe(p.determinant(formula.operand)), formula.determinant) << formula.name;
        // An exact determinant raises no flag even when the true value is 0. For the first case,
        // row 1 is exactly row 0 halved in the exact values, so the result is "Floating 0" and the
        // flag word stays 0.
        EXPECT_EQ(p.getFlags(), 0) << formula.name;
        const std::string inverse = formula.inverse;
        // The sentinel strings in the inverse field choose the expected exception. In the 1.5e300
        // case the determinant is -1.5e-200 and cofactor (0, 0) is about 1.5e300 * 1e-100 =
        // 1.5e200, so that inverse entry would be about -1e400, beyond the double range, giving
        // InvalidValue TOO_LRGE.
        if (inverse == "DET_ZERO") {
            EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.inv(formula.operand); }, "DET_ZERO", context))
                << formula.name;
        } else if (inverse == "TOO_LRGE") {
            EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.inv(formula.operand); }, "TOO_LRGE", context))
                << formula.name;
        } else {
            // The inverse is compared through its describe() text, so an Integer 0 where a
            // Floating 0 is expected fails just as a wrong digit does.
            EXPECT_EQ(describe(p.inv(formula.operand)), inverse) << formula.name;
            EXPECT_EQ(p.getFlags(), 0) << formula.name;
        }
        // No case may leave a trap enabled, whether it refused or answered.
        EXPECT_EQ(p.getTrapMask(), 0) << formula.name;
    }
}

}  // namespace
}  // namespace tarvik_test
