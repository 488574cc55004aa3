#include "tables/table_literal.h"

namespace tables {

engine::ElementPtr makeElement(const ElementLiteral& literal)
{
    if (!literal.isExact) return std::make_shared<engine::Floating>(literal.floating);
    if (literal.denominator == 1) return std::make_shared<engine::Integer>(literal.numerator);
    return std::make_shared<engine::Rational>(literal.numerator, literal.denominator);
}

}  // namespace tables
