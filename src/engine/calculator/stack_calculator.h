#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/operators/stack_operator.h"
#include "engine/state/calculator_state.h"

namespace engine {

// The state and the keyword table; a concrete calculator fills the table and
// runs keywords. Never copied, never destroyed through this base.
class StackCalculator {
public:
    // Hashed: every word that is no literal is looked up here.
    using OperatorMap = std::unordered_map<std::string, std::shared_ptr<StackOperator>>;

    StackCalculator() = default;
    StackCalculator(const StackCalculator&) = delete;
    StackCalculator& operator=(const StackCalculator&) = delete;

    // Runs the keyword's operator on the state; true on failure or for an unknown keyword.
    virtual bool execute(const std::string& keyword) = 0;

    CalculatorState& state() { return calculatorState; }
    const CalculatorState& state() const { return calculatorState; }
    OperatorMap& operatorMap() { return operators; }
    const OperatorMap& operatorMap() const { return operators; }

    bool hasOperator(const std::string& keyword) const { return operators.find(keyword) != operators.end(); }
    // The keyword's operator, or null.
    std::shared_ptr<StackOperator> findOperator(const std::string& keyword) const;

    // Inserts the pair unless the keyword is present already, which keeps its operator.
    void addOperator(const std::string& keyword, const std::shared_ptr<StackOperator>& stackOperator);
    void clearOperatorMap() { operators.clear(); }

protected:
    ~StackCalculator() = default;

private:
    // The map goes first on destruction, then the state.
    CalculatorState calculatorState;
    OperatorMap operators;
};

}  // namespace engine
