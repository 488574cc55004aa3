#include "engine/calculator/stack_calculator.h"

namespace engine {

void StackCalculator::addOperator(const std::string& keyword, const std::shared_ptr<StackOperator>& stackOperator)
{
    operators.emplace(keyword, stackOperator);
}

}  // namespace engine
