#include "engine/calculator/stack_calculator.h"

namespace engine {

std::shared_ptr<StackOperator> StackCalculator::findOperator(const std::string& keyword) const
{
    const auto entry = operators.find(keyword);
    return entry == operators.end() ? nullptr : entry->second;
}

void StackCalculator::addOperator(const std::string& keyword, const std::shared_ptr<StackOperator>& stackOperator)
{
    operators.emplace(keyword, stackOperator);
}

}  // namespace engine
