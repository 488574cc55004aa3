#pragma once

// Builders and a readable description of elements for the processor tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"

namespace tarvik_test {

using engine::ElementPtr;

inline ElementPtr integer(int64_t v) { return std::make_shared<engine::Integer>(v); }
inline ElementPtr floating(double v) { return std::make_shared<engine::Floating>(v); }
inline ElementPtr rational(int64_t n, int64_t d) { return std::make_shared<engine::Rational>(n, d); }
inline ElementPtr infinity(int32_t sign) { return std::make_shared<engine::EInfinity>(sign); }
inline ElementPtr complex(const ElementPtr& re, const ElementPtr& im)
{
    return std::make_shared<engine::Complex>(re, im);
}
inline ElementPtr complex(int64_t re, int64_t im) { return complex(integer(re), integer(im)); }
inline ElementPtr boolean(bool v) { return std::make_shared<engine::Boolean>(v); }
inline ElementPtr binary8(uint8_t v) { return std::make_shared<engine::Binary8>(v); }
inline ElementPtr binary16(uint16_t v) { return std::make_shared<engine::Binary16>(v); }
inline ElementPtr binary32(uint32_t v) { return std::make_shared<engine::Binary32>(v); }
inline ElementPtr binary64(uint64_t v) { return std::make_shared<engine::Binary64>(v); }
inline ElementPtr string(const std::string& text) { return std::make_shared<engine::EString>(text); }
inline ElementPtr error(const std::string& text) { return std::make_shared<engine::Error>(text); }
inline ElementPtr row(const engine::ElementVector& elements) { return std::make_shared<engine::ETuple>(elements, 1); }
inline ElementPtr column(const engine::ElementVector& elements)
{
    return std::make_shared<engine::ETuple>(elements, 0);
}
inline ElementPtr matrix(const std::vector<engine::ElementVector>& rows)
{
    return std::make_shared<engine::Matrix>(rows);
}

constexpr int64_t kInt64Min = INT64_C(-9223372036854775807) - 1;
constexpr int64_t kInt64Max = INT64_C(9223372036854775807);

// The shortest text that tells two doubles apart: 17 significant digits, with
// the sign of a zero kept.
inline std::string doubleText(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// "Integer 5", "Rational 1/3", "Floating 2.5", "EInfinity -1", "Error NAN",
// "Complex(Integer 3, Rational 1/2)", "Binary8 255", "Row[Integer 1, Integer 2]".
inline std::string describe(const ElementPtr& x)
{
    using engine::as;
    using engine::ElementType;
    if (!x) return "null";
    switch (x->type()) {
        case ElementType::Error: return "Error " + as<engine::Error>(x).getText();
        case ElementType::EString: return "EString " + as<engine::EString>(x).getText();
        case ElementType::EInfinity: {
            const int32_t sign = as<engine::EInfinity>(x).getSign();
            return "EInfinity " + std::string(sign > 0 ? "+" : "") + std::to_string(sign);
        }
        case ElementType::Integer: return "Integer " + std::to_string(as<engine::Integer>(x).getValue());
        case ElementType::Floating: return "Floating " + doubleText(as<engine::Floating>(x).getValue());
        case ElementType::Rational: {
            const auto v = as<engine::Rational>(x).getValue();
            return "Rational " + std::to_string(v.getNumerator()) + "/" + std::to_string(v.getDenominator());
        }
        case ElementType::Complex: {
            const auto& z = as<engine::Complex>(x);
            return "Complex(" + describe(z.getReal()) + ", " + describe(z.getImaginary()) + ")";
        }
        case ElementType::Boolean: return as<engine::Boolean>(x).getValue() ? "Boolean true" : "Boolean false";
        case ElementType::Binary8: return "Binary8 " + std::to_string(as<engine::Binary8>(x).getValue());
        case ElementType::Binary16: return "Binary16 " + std::to_string(as<engine::Binary16>(x).getValue());
        case ElementType::Binary32: return "Binary32 " + std::to_string(as<engine::Binary32>(x).getValue());
        case ElementType::Binary64: return "Binary64 " + std::to_string(as<engine::Binary64>(x).getValue());
        case ElementType::ETuple: {
            const auto& t = as<engine::ETuple>(x);
            std::string text = t.getOrientation() == 1 ? "Row[" : "Column[";
            for (uint64_t i = 0; i < t.getSize(); ++i) text += (i ? ", " : "") + describe(t.getElement(i));
            return text + "]";
        }
        case ElementType::Matrix: {
            const auto& m = as<engine::Matrix>(x);
            std::string text = "Matrix[";
            for (uint64_t r = 0; r < m.getRowCount(); ++r) {
                text += r ? "; " : "";
                for (uint64_t c = 0; c < m.getColumnCount(); ++c)
                    text += (c ? ", " : "") + describe(m.getElement(r, c));
            }
            return text + "]";
        }
        default: return "type " + std::to_string(x->type());
    }
}

// Runs the call and checks that it throws exactly the class Expected (not a
// subclass of it) with the given code and context.
template <typename Expected>
::testing::AssertionResult throwsExactly(const std::function<void()>& call, const char* code, const char* context)
{
    try {
        call();
    } catch (const engine::TarvikException& e) {
        if (typeid(e) != typeid(Expected))
            return ::testing::AssertionFailure() << "wrong exception class, code " << e.what();
        if (std::strcmp(e.what(), code) != 0) return ::testing::AssertionFailure() << "code " << e.what();
        if (std::strcmp(e.getContext(), context) != 0)
            return ::testing::AssertionFailure() << "context " << e.getContext();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

// A test with a processor of its own, so that its flag word starts empty.
class ProcessorTest : public ::testing::Test {
protected:
    engine::GeneralProcessor p;
};

}  // namespace tarvik_test
