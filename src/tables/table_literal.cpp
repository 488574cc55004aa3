/*
 * Turns a table literal into a new element: Floating when inexact, Integer when the denominator is
 * 1, otherwise Rational.
 */
#include "tables/table_literal.h"

namespace tables {

engine::ElementPtr makeElement(const ElementLiteral& literal)
{
    if (!literal.isExact) return engine::makeElement<engine::Floating>(literal.floating);
    if (literal.denominator == 1) return engine::makeElement<engine::Integer>(literal.numerator);
    return engine::makeElement<engine::Rational>(literal.numerator, literal.denominator);
}

}  // namespace tables
