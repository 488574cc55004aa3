#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/processor/transcendental_test_support.h"

// The real functions against correctly rounded values from a 200-bit reference
// (tools/accuracy --emit-reference): ordinary operands, large angles, operands
// near zeros and poles, and those that the plain formulas got plainly wrong.
// Each part is to be within 2 units in the last place, and a value that is
// exactly zero is to be exactly zero.

using namespace tarvik_test;

namespace {

ElementPtr F(double v) { return floating(v); }
ElementPtr I(int64_t v) { return integer(v); }
ElementPtr R(int64_t n, int64_t d) { return rational(n, d); }

ReferenceValue reference(const char* label, Call call, std::vector<double> parts)
{
    return {label, std::move(call), std::move(parts)};
}

#define U(operation, x, ...) reference(#operation " " #x, unary(&GeneralProcessor::operation, x), {__VA_ARGS__})
#define B(operation, x, y, ...) \
    reference(#operation " " #x ", " #y, binary(&GeneralProcessor::operation, x, y), {__VA_ARGS__})

const std::vector<ReferenceValue>& referenceValues()
{
    static const std::vector<ReferenceValue> values = {
#include "engine/processor/functions/accuracy_reference_values.inc"
    };
    return values;
}

#undef U
#undef B

}  // namespace

TEST(AccuracyReference, EveryPartIsWithinTwoUnitsInTheLastPlace) { expectReferenceValues(referenceValues()); }

// A Floating operand is its exact value, so inside the domain each function
// near its sensitive points is the library's function of it: the forms from
// the distance to the unit serve exact operands, and would cost a Floating a
// unit in the last place here and there. Operands on a grid over the ranges
// where those forms take over.
TEST(AccuracyReference, FloatingOperandsTakeTheLibraryFunction)
{
    struct Function {
        const char* name;
        UnaryOperation operation;
        double (*library)(double);
        double from;
        double to;
    };
    const std::vector<Function> functions = {
        {"asin", &GeneralProcessor::asinRadian, [](double v) { return std::asin(v); }, -0.999, 0.999},
        {"acos", &GeneralProcessor::acosRadian, [](double v) { return std::acos(v); }, -0.999, 0.999},
        {"ln", &GeneralProcessor::loge, [](double v) { return std::log(v); }, 0.55, 1.45},
        {"log10", &GeneralProcessor::log10, [](double v) { return std::log10(v); }, 0.55, 1.45},
        {"log2", &GeneralProcessor::log2, [](double v) { return std::log2(v); }, 0.55, 1.45},
        {"acosh", &GeneralProcessor::acosh, [](double v) { return std::acosh(v); }, 1.001, 1.999},
        {"atanh", &GeneralProcessor::atanh, [](double v) { return std::atanh(v); }, -0.999, 0.999},
    };
    constexpr int kSteps = 200;
    for (const auto& function : functions) {
        for (int k = 0; k <= kSteps; ++k) {
            // An irrational step, so that the operands are no short binary fractions.
            const double x = function.from + (function.to - function.from) * std::fmod(k * 0.6180339887498949, 1.0);
            GeneralProcessor p;
            const ElementPtr result = (p.*function.operation)(floating(x));
            ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << function.name << " " << x;
            EXPECT_EQ(engine::as<engine::Floating>(result).getValue(), function.library(x))
                << function.name << " " << doubleText(x);
        }
    }
}
