/*
 * Turns an element into text a failed test can print: the type's name, then its value. Complex,
 * tuples and matrices are described part by part through recursion. Numbers go through
 * std::to_string, except doubles, which doubleText prints with %.17g so that two values differing
 * only in the last bit read differently.
 */
#pragma once

// A readable description of elements, for the tests of every layer.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/elements/element.h"

namespace tarvik_test {

using engine::ElementPtr;

// The shortest text that tells two doubles apart: 17 significant digits, with
// the sign of a zero kept.
inline std::string doubleText(double v)
{
    // Forty bytes hold any %.17g text: a sign, 17 digits, a point and an exponent of up to three
    // digits.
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
    // A null pointer is described rather than dereferenced, so a missing result prints as null.
    if (!x) return "null";
    switch (x->type()) {
        case ElementType::Error: return "Error " + as<engine::Error>(x).getText();
        case ElementType::EString: return "EString " + as<engine::EString>(x).getText();
        case ElementType::EInfinity: {
            const int32_t sign = as<engine::EInfinity>(x).getSign();
            // A positive sign gets a plus, so 1 reads +1, while a negative one carries its minus
            // from to_string. Wrapping the literal in std::string lets the literals be joined.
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
        // std::to_string takes the uint8_t as an integer, so 255 prints as digits, not as a
        // character.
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
                // Rows are split by semicolons and entries by commas, so {{1, 2}, {3, 4}} reads
                // Matrix[Integer 1, Integer 2; Integer 3, Integer 4].
                text += r ? "; " : "";
                for (uint64_t c = 0; c < m.getColumnCount(); ++c)
                    text += (c ? ", " : "") + describe(m.getElement(r, c));
            }
            return text + "]";
        }
        // A type without a case of its own still prints, as its numeric value.
        default: return "type " + std::to_string(x->type());
    }
}

}  // namespace tarvik_test
