#include "engine/calculator/engineering_calculator.h"

#include <memory>

#include "engine/state/random_engine.h"

namespace engine {

bool EngineeringCalculator::execute(const std::string& keyword)
{
    // Held here while it runs, whatever happens to the table meanwhile; an
    // unknown keyword (null) is a failure. The first look-up of a keyword
    // makes its operator, which may run out of memory like the work itself.
    return refuseWhenOutOfMemory(state(), true, [&] {
        const std::shared_ptr<StackOperator> stackOperator = findOperator(keyword);
        return invokeOperator(state(), stackOperator);
    });
}

void EngineeringCalculator::initialize()
{
    // The stack's room goes too, as a fresh session holds none.
    state().stack() = ElementVector{};
    state().registers().clear();
    state().registers().resize(registerCount);
    resetToKeywordTable();
    seedRandomEngine();
}

}  // namespace engine
