#pragma once

#include <string>

#include "engine/calculator/stack_calculator.h"

namespace engine {

// The calculator the console owns: built with its full keyword table.
class EngineeringCalculator final : public StackCalculator {
public:
    EngineeringCalculator() { initialize(); }

    bool execute(const std::string& keyword) override;

    // Empties the stack, gives 26 empty registers, replaces every operator of
    // the keyword table and reseeds the random engine. The three code strings
    // keep what the caller wrote.
    void initialize();
};

}  // namespace engine
