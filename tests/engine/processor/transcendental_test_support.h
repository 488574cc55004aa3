#pragma once

// Case tables for the roots, powers, trigonometric and hyperbolic tests: exact
// results compared by their description, library results within a tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Complex formulas go through several rounded steps.
constexpr double kFormula = 1e-12;

using engine::GeneralProcessor;
using Call = std::function<ElementPtr(GeneralProcessor&)>;
using UnaryOperation = ElementPtr (GeneralProcessor::*)(const ElementPtr&);
using BinaryOperation = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);

inline Call unary(UnaryOperation operation, const ElementPtr& x)
{
    return [=](GeneralProcessor& p) { return (p.*operation)(x); };
}

inline Call binary(BinaryOperation operation, const ElementPtr& a, const ElementPtr& b)
{
    return [=](GeneralProcessor& p) { return (p.*operation)(a, b); };
}

inline ElementPtr floatingComplex(double real, double imaginary)
{
    return complex(floating(real), floating(imaginary));
}

inline std::string context(const char* name) { return std::string("engine::GeneralProcessor::") + name; }

// A result whose every digit is decided by exact arithmetic or by the order of
// rounded steps, compared in full with the flags it leaves raised.
struct ExactCase {
    const char* label;
    Call call;
    std::string expected;
    int32_t flags = 0;
};

inline void expectExact(const std::vector<ExactCase>& cases)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        EXPECT_EQ(describe(c.call(p)), c.expected) << c.label;
        EXPECT_EQ(p.getFlags(), c.flags) << c.label;
    }
}

inline double partValue(const ElementPtr& x)
{
    switch (x->type()) {
        case engine::ElementType::Integer: return static_cast<double>(engine::as<engine::Integer>(x).getValue());
        case engine::ElementType::Floating: return engine::as<engine::Floating>(x).getValue();
        case engine::ElementType::Rational: return engine::as<engine::Rational>(x).getValue().toDouble();
        default: return std::nan("");
    }
}

// The distance from |v| to the next double up.
inline double unitInTheLastPlace(double v)
{
    return std::nextafter(std::fabs(v), std::numeric_limits<double>::infinity()) - std::fabs(v);
}

// A part that a library computes, within the given number of units in the last
// place of its reference; a part whose value is exactly zero exactly zero.
inline ::testing::AssertionResult withinUnits(const ElementPtr& part, double reference, double units)
{
    const double actual = partValue(part);
    const bool close =
        reference == 0.0 ? actual == 0.0 : std::fabs(actual - reference) <= units * unitInTheLastPlace(reference);
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(part) << " is more than " << units
                                         << " units in the last place from " << doubleText(reference);
}

// A real or Complex result against the correctly rounded parts of a reference
// computed apart, measured normwise as complex arithmetic is: the modulus of
// the difference within the given number of units in the last place of the
// reference's modulus. Both are scaled by one power of two first, so that a
// modulus beyond the largest double is measured as well. The reference is not
// zero.
inline ::testing::AssertionResult withinUnitsNormwise(const ElementPtr& result, double real, double imaginary,
                                                      double units)
{
    double actualReal = 0.0;
    double actualImaginary = 0.0;
    if (result->isType(engine::ElementType::Complex)) {
        const auto& z = engine::as<engine::Complex>(result);
        actualReal = partValue(z.getReal());
        actualImaginary = partValue(z.getImaginary());
    } else {
        actualReal = partValue(result);
    }
    const int shift = std::ilogb(std::max(std::fabs(real), std::fabs(imaginary)));
    const auto scaled = [shift](double v) { return std::ldexp(v, -shift); };
    const double error = std::hypot(scaled(actualReal) - scaled(real), scaled(actualImaginary) - scaled(imaginary));
    const double modulus = std::hypot(scaled(real), scaled(imaginary));
    if (error <= units * unitInTheLastPlace(modulus)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(result) << " is " << error / unitInTheLastPlace(modulus)
                                         << " units in the last place of the modulus from " << doubleText(real) << " + "
                                         << doubleText(imaginary) << "i";
}

inline bool within(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

// A result that comes from the C library: a Floating, or a Complex when an
// imaginary part is expected, each part within the tolerance (relative above 1,
// absolute below).
struct NearCase {
    const char* label;
    Call call;
    double real;
    std::optional<double> imaginary = std::nullopt;
    double tolerance = 1e-14;
};

inline void expectNear(const std::vector<NearCase>& cases)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = c.call(p);
        if (!c.imaginary) {
            ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << c.label << ": " << describe(result);
            EXPECT_TRUE(within(partValue(result), c.real, c.tolerance)) << c.label << ": " << describe(result);
        } else {
            ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << c.label << ": " << describe(result);
            const auto& z = engine::as<engine::Complex>(result);
            EXPECT_TRUE(within(partValue(z.getReal()), c.real, c.tolerance)) << c.label << ": " << describe(result);
            EXPECT_TRUE(within(partValue(z.getImaginary()), *c.imaginary, c.tolerance))
                << c.label << ": " << describe(result);
        }
    }
}

// A result against the correctly rounded values of its parts, from an exact
// reference computed apart: each part within two units in the last place, and
// a part whose value is exactly zero exactly zero.
struct ReferenceValue {
    const char* label;
    Call call;
    std::vector<double> parts;  // the real and, for a complex value, the imaginary part
};

inline void expectReferenceValues(const std::vector<ReferenceValue>& values)
{
    for (const auto& reference : values) {
        GeneralProcessor p;
        const ElementPtr result = reference.call(p);
        if (reference.parts.size() == 1) {
            EXPECT_TRUE(withinUnits(result, reference.parts[0], 2)) << reference.label;
            continue;
        }
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << reference.label << ": " << describe(result);
        const auto& z = engine::as<engine::Complex>(result);
        EXPECT_TRUE(withinUnits(z.getReal(), reference.parts[0], 2)) << reference.label;
        EXPECT_TRUE(withinUnits(z.getImaginary(), reference.parts[1], 2)) << reference.label;
    }
}

// Complex results of exact operands whose real part is exactly zero: the
// Integer 0, not a Floating leftover of the formulas.
inline void expectExactZeroRealParts(const std::vector<std::pair<const char*, Call>>& calls)
{
    for (const auto& [label, call] : calls) {
        GeneralProcessor p;
        const ElementPtr result = call(p);
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << label << ": " << describe(result);
        EXPECT_EQ(describe(engine::as<engine::Complex>(result).getReal()), "Integer 0") << label;
    }
}

enum class Thrown { TechnicalError, BadArgument, InvalidValue };

// A refusal: the exact exception class, its code and the context that names
// the operation which raised it.
struct ThrowCase {
    const char* label;
    Call call;
    Thrown thrown;
    const char* code;
    std::string context;
};

inline ::testing::AssertionResult throwsAs(const ThrowCase& c)
{
    GeneralProcessor p;
    const auto call = [&] { c.call(p); };
    switch (c.thrown) {
        case Thrown::TechnicalError: return throwsExactly<engine::TechnicalError>(call, c.code, c.context.c_str());
        case Thrown::BadArgument: return throwsExactly<engine::BadArgument>(call, c.code, c.context.c_str());
        default: return throwsExactly<engine::InvalidValue>(call, c.code, c.context.c_str());
    }
}

inline void expectThrows(const std::vector<ThrowCase>& cases)
{
    for (const auto& c : cases) EXPECT_TRUE(throwsAs(c)) << c.label;
}

}  // namespace tarvik_test
