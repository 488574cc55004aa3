#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "engine/processor/scaled/scaled_numbers.h"

namespace tarvik_test {
namespace {

using engine::support::DoubleDouble;
using engine::support::ExactSumOfProducts;
using engine::support::ScaledExpansion;

ScaledExpansion of(double x) { return ScaledExpansion::of(DoubleDouble{x, 0.0}); }

void addProduct(ExactSumOfProducts& sum, std::initializer_list<double> factors, bool subtract = false)
{
    std::vector<ScaledExpansion> values;
    for (const double x : factors) values.push_back(of(x));
    sum.add(values, subtract);
}

// Each reference is the exact value of the doubles (python3's fractions),
// rounded by float().
TEST(ExactSumOfProducts, SumsTheProductsExactlyAndRoundsOnce)
{
    ExactSumOfProducts ordinary;
    addProduct(ordinary, {0.1, 0.3});
    addProduct(ordinary, {0.03}, true);
    EXPECT_EQ(ordinary.value().rounded().toDouble(), 0x1.eb851eb851eb8p-60);

    ExactSumOfProducts cancelling;
    addProduct(cancelling, {1.1, 2.2, 3.3});
    addProduct(cancelling, {3.3, 1.1, 2.2}, true);
    EXPECT_TRUE(cancelling.value().isZero());
}

// Products far beyond the range of doubles cancel exactly and leave one far
// below it, 3 * 2^-1600, held with its exponent apart.
TEST(ExactSumOfProducts, KeepsTheExponentsApart)
{
    ExactSumOfProducts sum;
    addProduct(sum, {0x1p700, 0x1.8p700});
    addProduct(sum, {0x1p-800, 0x1.8p-799});
    addProduct(sum, {0x1.8p700, 0x1p700}, true);
    const engine::support::ScaledReal value = sum.value().rounded();
    EXPECT_EQ(value.mantissa, 0.75);
    EXPECT_EQ(value.exponent, -1598);
}

}  // namespace
}  // namespace tarvik_test
