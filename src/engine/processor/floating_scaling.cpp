#include "engine/processor/floating_scaling.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/processor/processor_support.h"
#include "engine/processor/scaled_numbers.h"

namespace engine::support {

namespace {

// The exponent e for which a magnitude multiplied by 2^-e lies in [0.5, 1); 0 for zero.
int exponentOf(double magnitude)
{
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    return exponent;
}

}  // namespace

void TermRange::addProduct(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        refuse();
        return;
    }
    addTerm(x * y, x != 0.0 && y != 0.0);
}

// A normal term stays exact to its one rounding; a zero is a true zero only
// where some factor is.
void TermRange::addTerm(double term, bool factorsNonzero)
{
    if (!std::isfinite(term)) {
        beyond = true;
        return;
    }
    const double magnitude = std::fabs(term);
    if (magnitude == 0.0 ? factorsNonzero : !(magnitude >= DBL_MIN && magnitude <= kLargestTerm)) beyond = true;
    magnitudes += magnitude;
}

// Each product is its factors' mantissas multiplied, rounded once as the plain
// product is, with the sum of their exponents apart. The largest is brought to
// just below 2^1022 / 2^b, b the bits of the count, so that no partial sum of
// the count of terms can overflow; a term can only underflow where it lies some
// 2^2000 below the largest.
double scaledDotProduct(std::span<const double> x, std::span<const double> y)
{
    const auto termOf = [&](std::size_t i, int& exponent) {
        int exponentX = 0;
        int exponentY = 0;
        const double mantissa = std::frexp(x[i], &exponentX) * std::frexp(y[i], &exponentY);
        exponent = exponentX + exponentY;
        return mantissa;
    };
    int largest = INT_MIN;
    for (std::size_t i = 0; i < x.size(); ++i) {
        int exponent = 0;
        if (termOf(i, exponent) != 0.0) largest = std::max(largest, exponent);
    }
    const int shift = largest == INT_MIN ? 0 : DBL_MAX_EXP - 2 - static_cast<int>(std::bit_width(x.size())) - largest;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        int exponent = 0;
        const double mantissa = termOf(i, exponent);
        const double term = std::ldexp(mantissa, exponent + shift);
        sum = i == 0 ? term : sum + term;
    }
    return std::ldexp(sum, -shift);
}

ComplexValue scaledComplexDotProduct(std::span<const ComplexValue> x, std::span<const ComplexValue> y)
{
    const auto termOf = [&](std::size_t i) {
        return ScaledComplex::of(x[i]).times(ScaledComplex::of({y[i].real, -y[i].imaginary}));
    };
    ScaledComplex sum = termOf(0);
    for (std::size_t i = 1; i < x.size(); ++i) sum = sum.plus(termOf(i));
    return sum.toValue();
}

// A sum of magnitudes (p = 1) forms no term beyond the values themselves and
// never passes its own result. A higher power is judged by its bounds, without
// forming it: with |v| in [2^(e-1), 2^e), |v|^p lies in [2^((e-1)p), 2^(ep)).
// Where the lower bound lies below the normal range the term counts as lost
// there, where the upper one passes the largest term as beyond it; otherwise
// the upper bound stands for the term.
void PowerSumRange::add(double v)
{
    if (!std::isfinite(v)) {
        terms.refuse();
    } else if (p == 2) {
        terms.addTerm(v * v, v != 0.0);
    } else if (p != 1 && v != 0.0) {
        const int e = exponentOf(std::fabs(v));
        const double lowest = (e - 1) * static_cast<double>(p);
        const double highest = e * static_cast<double>(p);
        if (lowest < DBL_MIN_EXP - 1) {
            terms.addTerm(0.0, true);
        } else if (highest > DBL_MAX_EXP - 4) {
            terms.addTerm(HUGE_VAL, true);
        } else {
            terms.addTerm(std::ldexp(1.0, static_cast<int>(highest)), true);
        }
    }
}

double scaledPowerNorm(std::span<const double> values, uint64_t p)
{
    double largest = 0.0;
    for (const double v : values) largest = std::max(largest, std::fabs(v));
    if (largest == 0.0) return 0.0;
    if (p == 2) {
        const int exponent = exponentOf(largest);
        double sum = 0.0;
        for (const double v : values) {
            const double part = std::ldexp(v, -exponent);
            sum += part * part;
        }
        return std::ldexp(std::sqrt(sum), exponent);
    }
    const auto exponent = static_cast<double>(p);
    double sum = 0.0;
    for (const double v : values) sum += std::pow(std::fabs(v) / largest, exponent);
    return largest * std::pow(sum, 1.0 / exponent);
}

}  // namespace engine::support
