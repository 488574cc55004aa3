#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "engine/operators/operator_catalogue.h"
#include "engine/state/random_engine.h"

namespace engine {

namespace {

// The pushers take no operand, so they check no depth and cannot fail; they
// clear the flags like every calculation but report none.
bool pushNew(CalculatorState& state, const std::string& operationCode, ElementPtr element)
{
    startOperation(state, operationCode);
    state.stack().push_back(std::move(element));
    return false;
}

}  // namespace

bool EpsilonOperator::operate(CalculatorState& state)
{
    return pushNew(state, "OP_EPS", makeElement<Floating>(std::numeric_limits<double>::epsilon()));
}

bool RadixOperator::operate(CalculatorState& state)
{
    return pushNew(state, "OP_RDX", makeElement<Integer>(int64_t{std::numeric_limits<double>::radix}));
}

bool RandomFloatingOperator::operate(CalculatorState& state)
{
    return pushNew(state, "OP_FRND", makeElement<Floating>(randomUnitValue(randomEngine())));
}

// The top bit is cleared, so every draw is a non-negative Integer.
bool RandomIntegerOperator::operate(CalculatorState& state)
{
    return pushNew(state, "OP_RAND", makeElement<Integer>(static_cast<int64_t>(randomEngine() >> 1)));
}

}  // namespace engine
