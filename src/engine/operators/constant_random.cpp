#include <cstdint>
#include <memory>

#include "engine/state/random_engine.h"
#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(EpsilonOperator)
OPERATE_PLACEHOLDER(RadixOperator)

bool RandomFloatingOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_FRND");
    state.stack().push_back(std::make_shared<Floating>(randomUnitValue(randomEngine())));
    return false;
}

bool RandomIntegerOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_RAND");
    state.stack().push_back(std::make_shared<Integer>(static_cast<int64_t>(randomEngine() >> 1)));
    return false;
}

}  // namespace engine
