/*
 * Builds test elements as shared pointers, each through std::make_shared with the engine's own
 * constructor, so a test can nest them in one call. complex wraps two built parts, integers and
 * integerMatrix turn plain int64_t lists into Integer elements, and row, column and matrix wrap
 * element vectors. The two int64_t limits at the end serve tests of the edges.
 */
#pragma once

// Elements built in one expression, for the tests of every layer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/element.h"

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
// Both parts are built as Integers first, so complex(3, -1) gives Complex(Integer 3, Integer -1).
inline ElementPtr complex(int64_t re, int64_t im) { return complex(integer(re), integer(im)); }
inline ElementPtr boolean(bool v) { return std::make_shared<engine::Boolean>(v); }
inline ElementPtr binary8(uint8_t v) { return std::make_shared<engine::Binary8>(v); }
inline ElementPtr binary16(uint16_t v) { return std::make_shared<engine::Binary16>(v); }
inline ElementPtr binary32(uint32_t v) { return std::make_shared<engine::Binary32>(v); }
inline ElementPtr binary64(uint64_t v) { return std::make_shared<engine::Binary64>(v); }
inline ElementPtr string(const std::string& text) { return std::make_shared<engine::EString>(text); }
inline ElementPtr error(const std::string& text) { return std::make_shared<engine::Error>(text); }
// Orientation 1 marks a row and column below passes 0; describe reads the same flag back as Row or
// Column.
inline ElementPtr row(const engine::ElementVector& elements) { return std::make_shared<engine::ETuple>(elements, 1); }
inline ElementPtr column(const engine::ElementVector& elements)
{
    return std::make_shared<engine::ETuple>(elements, 0);
}
inline ElementPtr matrix(const std::vector<engine::ElementVector>& rows)
{
    return std::make_shared<engine::Matrix>(rows);
}

// Integers of the given values, in that order.
inline engine::ElementVector integers(const std::vector<int64_t>& values)
{
    engine::ElementVector elements;
    // The order of the values is kept, and an empty list gives an empty vector.
    for (const int64_t value : values) elements.push_back(integer(value));
    return elements;
}

// A matrix of Integers, row by row.
inline ElementPtr integerMatrix(const std::vector<std::vector<int64_t>>& rows)
{
    std::vector<engine::ElementVector> elements;
    // Each inner list becomes one row of Integers, so {{1, 2}, {3, 4}} gives a two-by-two matrix.
    for (const std::vector<int64_t>& values : rows) elements.push_back(integers(values));
    return matrix(elements);
}

// Written as the negated maximum minus one, since the literal 9223372036854775808 does not fit in
// int64_t.
constexpr int64_t kInt64Min = INT64_C(-9223372036854775807) - 1;
constexpr int64_t kInt64Max = INT64_C(9223372036854775807);

}  // namespace tarvik_test
