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

struct ReferenceValue {
    const char* label;
    Call call;
    std::vector<double> parts;  // the real and, for a complex value, the imaginary part
};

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
#include "engine/processor/accuracy_reference_values.inc"
    };
    return values;
}

#undef U
#undef B

::testing::AssertionResult withinTwoUnits(const ElementPtr& part, double expected)
{
    const double actual = partValue(part);
    if (expected == 0.0 ? actual == 0.0 : std::fabs(actual - expected) <= 2 * unitInTheLastPlace(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(part) << " instead of " << doubleText(expected);
}

}  // namespace

TEST(AccuracyReference, EveryPartIsWithinTwoUnitsInTheLastPlace)
{
    for (const auto& reference : referenceValues()) {
        GeneralProcessor p;
        const ElementPtr result = reference.call(p);
        if (reference.parts.size() == 1) {
            EXPECT_TRUE(withinTwoUnits(result, reference.parts[0])) << reference.label;
            continue;
        }
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << reference.label << ": " << describe(result);
        const auto& z = engine::as<engine::Complex>(result);
        EXPECT_TRUE(withinTwoUnits(z.getReal(), reference.parts[0])) << reference.label;
        EXPECT_TRUE(withinTwoUnits(z.getImaginary(), reference.parts[1])) << reference.label;
    }
}
