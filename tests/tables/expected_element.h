/*
 * Describes an expected table element as plain numbers and checks a real element against it,
 * returning a gtest AssertionResult whose failure text says what was found. The integer, rational
 * and floating builders fill the fields that their type uses, and leave denominator at 1 and
 * floating at 0.0 otherwise. holds() compares the element's type first, and then only the fields
 * of that type.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/elements/element.h"

// The class and value that a table element must have, written as the figures the tables list.
struct ExpectedElement {
    int32_t type;
    // For an Integer this is the whole value. For a Rational it is compared to getNumerator() as
    // is, with neither side reduced, so an expected 2/4 does not match a stored 1/2.
    int64_t numerator;
    int64_t denominator;
    double floating;
};

inline ExpectedElement integer(const int64_t& value) { return {engine::ElementType::Integer, value, 1, 0.0}; }

inline ExpectedElement rational(const int64_t& numerator, const int64_t& denominator)
{
    return {engine::ElementType::Rational, numerator, denominator, 0.0};
}

inline ExpectedElement floating(const double& value) { return {engine::ElementType::Floating, 0, 1, value}; }

inline ::testing::AssertionResult holds(const engine::ElementPtr& element, const ExpectedElement& expected)
{
    // A null pointer fails here, before type() is called on it.
    if (!element) return ::testing::AssertionFailure() << "empty element";
    if (element->type() != expected.type)
        return ::testing::AssertionFailure()
               << "type 0x" << std::hex << element->type() << ", expected 0x" << expected.type;
    switch (expected.type) {
        case engine::ElementType::Integer: {
            const int64_t value = engine::as<engine::Integer>(element).getValue();
            if (value == expected.numerator) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "Integer " << value << ", expected " << expected.numerator;
        }
        case engine::ElementType::Rational: {
            const RationalValue value = engine::as<engine::Rational>(element).getValue();
            if (value.getNumerator() == expected.numerator && value.getDenominator() == expected.denominator)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "Rational " << value.getNumerator() << "/" << value.getDenominator()
                                                 << ", expected " << expected.numerator << "/" << expected.denominator;
        }
        // Every type other than Integer and Rational is read as a Floating; the type check above
        // has already made the element's type equal the expected one. The comparison is exact ==,
        // so a value one rounding step off fails, and NaN never matches.
        default: {
            const double value = engine::as<engine::Floating>(element).getValue();
            if (value == expected.floating) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(value) << ", expected " << ::testing::PrintToString(expected.floating);
        }
    }
}
