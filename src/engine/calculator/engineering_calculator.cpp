#include "engine/calculator/engineering_calculator.h"

#include <memory>

#include "engine/calculator/keyword_table.h"
#include "engine/state/random_engine.h"

namespace engine {

bool EngineeringCalculator::execute(const std::string& keyword)
{
    const auto entry = operatorMap().find(keyword);
    if (entry == operatorMap().end()) return true;
    // Held here while it runs, whatever happens to the table meanwhile.
    const std::shared_ptr<StackOperator> stackOperator = entry->second;
    return invokeOperator(state(), stackOperator);
}

void EngineeringCalculator::initialize()
{
    state().stack().clear();
    state().registers().clear();
    state().registers().resize(registerCount);
    clearOperatorMap();
    seedRandomEngine();
    for (const KeywordEntry& entry : keywordTable) addOperator(std::string(entry.keyword), entry.makeOperator());
}

}  // namespace engine
