#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/elements/element.h"

namespace tables {

// A value of a fixed table as it is written there: exact (numerator and
// denominator, an Integer when the denominator is 1) or a Floating literal.
// Kept constexpr so that the lists stay static data.
struct ElementLiteral {
    bool isExact;
    int64_t numerator;
    int64_t denominator;
    double floating;
};

constexpr ElementLiteral exact(const int64_t& numerator, const int64_t& denominator = 1)
{
    return {true, numerator, denominator, 0.0};
}

constexpr ElementLiteral floating(const double& value) { return {false, 0, 1, value}; }

// A new Integer, Rational or Floating holding the literal's value.
engine::ElementPtr makeElement(const ElementLiteral& literal);

}  // namespace tables

// An element of a table together with the text that describes it.
using DescribedElement = std::pair<engine::ElementPtr, std::string>;
