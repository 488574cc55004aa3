/*
 * describe turns any element into text naming its class and every field, and it recurses into
 * Complex parts, tuple members and matrix rows. sameElement compares two elements only through
 * those texts. newElementEqualTo first rejects a result that is the very same pointer as an
 * operand. The builders make binary words and booleans, and the two throw checks match an
 * exception's class and text exactly, letting other exceptions propagate.
 */
#pragma once

// Helpers for the engine tests: a readable description of any element, value
// comparison of elements, and exact checks of the engine's exceptions.

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/elements/element.h"
#include "engine/elements/exceptions.h"
#include "engine/elements/rational_value.h"

namespace test {

// Declared ahead because describeMembers and describe call each other.
inline std::string describe(const engine::ElementPtr& element);

inline std::string describeMembers(const engine::ElementVector& members)
{
    std::string text;
    // A comma goes before every member but the first; an empty vector gives an empty string.
    for (const auto& member : members) text += (text.empty() ? "" : ", ") + describe(member);
    return text;
}

template <typename Word>
std::string describeWord(const char* name, const engine::ElementPtr& element)
{
    std::ostringstream out;
    // The cast to uint64_t makes a Binary8 print as a number rather than a character; hex output
    // has no leading zeros, so 0x0f prints as 0xf.
    out << name << "(0x" << std::hex << static_cast<uint64_t>(engine::as<Word>(element).getValue()) << ")";
    return out.str();
}

// Class and every field, exact: doubles with 17 digits, so -0.0 and 0.0 differ.
inline std::string describe(const engine::ElementPtr& element)
{
    using engine::as;
    // A null pointer describes as "null", so two nulls compare equal in sameElement.
    if (!element) return "null";
    std::ostringstream out;
    switch (element->type()) {
        case engine::ElementType::Error: out << "Error(" << as<engine::Error>(element).getText() << ")"; break;
        case engine::ElementType::EString: out << "EString(" << as<engine::EString>(element).getText() << ")"; break;
        case engine::ElementType::EInfinity:
            out << "EInfinity(" << as<engine::EInfinity>(element).getSign() << ")";
            break;
        case engine::ElementType::UInteger:
            out << "UInteger(" << as<engine::UInteger>(element).getValue() << ")";
            break;
        case engine::ElementType::Integer: out << "Integer(" << as<engine::Integer>(element).getValue() << ")"; break;
        case engine::ElementType::Floating:
            out << "Floating(" << std::setprecision(17) << as<engine::Floating>(element).getValue() << ")";
            break;
        case engine::ElementType::Rational: {
            const auto value = as<engine::Rational>(element).getValue();
            out << "Rational(" << value.getNumerator() << "/" << value.getDenominator() << ")";
            break;
        }
        case engine::ElementType::Boolean:
            out << "Boolean(" << (as<engine::Boolean>(element).getValue() ? "true" : "false") << ")";
            break;
        // describeWord builds its own stream, so these cases return at once instead of using out.
        case engine::ElementType::Binary8: return describeWord<engine::Binary8>("Binary8", element);
        case engine::ElementType::Binary16: return describeWord<engine::Binary16>("Binary16", element);
        case engine::ElementType::Binary32: return describeWord<engine::Binary32>("Binary32", element);
        case engine::ElementType::Binary64: return describeWord<engine::Binary64>("Binary64", element);
        case engine::ElementType::Complex: {
            const auto& z = as<engine::Complex>(element);
            // Each part is described in full, so a Complex with Integer parts differs from one
            // with Floating parts of the same value.
            out << "Complex(" << describe(z.getReal()) << ", " << describe(z.getImaginary()) << ")";
            break;
        }
        case engine::ElementType::ETuple: {
            const auto& tuple = as<engine::ETuple>(element);
            out << "ETuple(" << tuple.getOrientation() << "; " << describeMembers(tuple.getElements()) << ")";
            break;
        }
        case engine::ElementType::Matrix: {
            const auto& matrix = as<engine::Matrix>(element);
            out << "Matrix(";
            // Each row appears in its own brackets, so a 2×2 and a 1×4 matrix with the same
            // members describe differently.
            for (uint64_t row = 0; row < matrix.getRowCount(); ++row)
                out << (row == 0 ? "[" : ", [") << describeMembers(matrix.getRow(row)) << "]";
            out << ")";
            break;
        }
        default: out << "unknown type " << element->type();
    }
    return out.str();
}

// Same class and same field values (the objects may differ).
inline ::testing::AssertionResult sameElement(const engine::ElementPtr& actual, const engine::ElementPtr& expected)
{
    // Equality rests only on the text, so two elements pass whenever every printed field agrees.
    const std::string a = describe(actual);
    const std::string e = describe(expected);
    if (a == e) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << a << ", expected " << e;
}

// Same class and value as expected, and a new element: none of the operands.
inline ::testing::AssertionResult newElementEqualTo(const engine::ElementPtr& result,
                                                    const engine::ElementVector& operands,
                                                    const engine::ElementPtr& expected)
{
    // Comparing shared pointers tests identity, so an equal-valued copy of an operand passes while
    // the operand object itself fails.
    for (const auto& operand : operands)
        if (result == operand)
            return ::testing::AssertionFailure() << "the result is the operand " << describe(operand);
    return sameElement(result, expected);
}

inline engine::ElementPtr b8(uint8_t bits) { return std::make_shared<engine::Binary8>(bits); }
inline engine::ElementPtr b16(uint16_t bits) { return std::make_shared<engine::Binary16>(bits); }
inline engine::ElementPtr b32(uint32_t bits) { return std::make_shared<engine::Binary32>(bits); }
inline engine::ElementPtr b64(uint64_t bits) { return std::make_shared<engine::Binary64>(bits); }
inline engine::ElementPtr boolean(bool value) { return std::make_shared<engine::Boolean>(value); }

// A word of 8, 16, 32 or 64 bits holding the low bits of the pattern.
inline engine::ElementPtr binaryWord(int width, uint64_t bits)
{
    // Any width other than 8, 16 or 32 falls to the 64-bit case.
    switch (width) {
        case 8: return b8(static_cast<uint8_t>(bits));
        case 16: return b16(static_cast<uint16_t>(bits));
        case 32: return b32(static_cast<uint32_t>(bits));
        default: return b64(bits);
    }
}

// Passes when the call throws exactly the engine exception class Expected (a
// subclass does not count) with the given code and context.
template <typename Expected, typename Call>
::testing::AssertionResult throwsExactly(Call&& call, const std::string& code, const std::string& context)
{
    try {
        call();
    } catch (const engine::TarvikException& e) {
        // typeid on a reference to a polymorphic class gives its dynamic type, so a subclass of
        // Expected fails here.
        if (typeid(e) != typeid(Expected))
            return ::testing::AssertionFailure()
                   << "threw " << typeid(e).name() << " \"" << e.what() << "\" instead of " << typeid(Expected).name();
        // what() is compared with a std::string, so the texts are compared by content.
        if (e.what() != code || e.getContext() != context)
            return ::testing::AssertionFailure() << "threw \"" << e.what() << "\" from \"" << e.getContext()
                                                 << "\", expected \"" << code << "\" from \"" << context << "\"";
        return ::testing::AssertionSuccess();
    }
    // Reached only when the call returns; an exception not derived from TarvikException passes
    // straight out of the check.
    return ::testing::AssertionFailure() << "nothing was thrown, expected \"" << code << "\"";
}

// Passes when the call throws OverflowException with the given text.
template <typename Call>
::testing::AssertionResult throwsOverflow(Call&& call, const std::string& text)
{
    try {
        call();
    } catch (const OverflowException& e) {
        // Only the exact text passes. Exceptions of other classes are not caught here and
        // propagate out.
        if (e.what() == text) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw \"" << e.what() << "\", expected \"" << text << "\"";
    }
    return ::testing::AssertionFailure() << "nothing was thrown, expected \"" << text << "\"";
}

}  // namespace test
