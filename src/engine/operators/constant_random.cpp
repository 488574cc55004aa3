#include <cstdint>
#include <memory>

#include "engine/calculator/random_engine.h"
#include "engine/operators/operate_placeholder.h"
#include "engine/operators/operator_catalogue.h"

namespace engine {

OPERATE_PLACEHOLDER(EpsilonOperator)
OPERATE_PLACEHOLDER(RadixOperator)

namespace {

// One engine output as a double divided by 2^64. An output of 2^63 or more is
// converted through its signed reading and lifted by 2^64, so that every
// platform rounds alike; an output that rounds to 2^64 gives 1.0.
double toUnitInterval(const uint64_t& draw)
{
    const double signedReading = static_cast<double>(static_cast<int64_t>(draw));
    const double magnitude = signedReading < 0 ? signedReading + 0x1p64 : signedReading;
    return magnitude * 0x1p-64;
}

}  // namespace

bool RandomFloatingOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_FRND");
    state.stack().push_back(std::make_shared<Floating>(toUnitInterval(randomEngine())));
    return false;
}

bool RandomIntegerOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_RAND");
    state.stack().push_back(std::make_shared<Integer>(static_cast<int64_t>(randomEngine() >> 1)));
    return false;
}

}  // namespace engine
