#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/operators/stack_operator.h"
#include "engine/state/calculator_state.h"

namespace engine {

struct KeywordEntry;

// The state and the keyword table; a concrete calculator fills the table and
// runs keywords. Never copied, never destroyed through this base.
class StackCalculator {
public:
    // Hashed by the text alone, so that a word is looked up as a view of its
    // line: every word that is no literal is looked up here.
    struct KeywordHash {
        using is_transparent = void;
        std::size_t operator()(const std::string_view& keyword) const { return std::hash<std::string_view>{}(keyword); }
    };
    using OperatorMap = std::unordered_map<std::string, std::shared_ptr<StackOperator>, KeywordHash, std::equal_to<>>;

    StackCalculator() = default;
    StackCalculator(const StackCalculator&) = delete;
    StackCalculator& operator=(const StackCalculator&) = delete;

    // Runs the keyword's operator on the state; true on failure or for an unknown keyword.
    virtual bool execute(const std::string& keyword) = 0;

    CalculatorState& state() { return calculatorState; }
    const CalculatorState& state() const { return calculatorState; }
    // The whole table, every operator of the keyword table made.
    OperatorMap& operatorMap()
    {
        makeEveryTableOperator();
        return operators;
    }
    const OperatorMap& operatorMap() const
    {
        makeEveryTableOperator();
        return operators;
    }

    bool hasOperator(const std::string_view& keyword) const;
    // The keyword's operator, or null.
    std::shared_ptr<StackOperator> findOperator(const std::string_view& keyword) const;

    // Inserts the pair unless the keyword is present already, which keeps its operator.
    void addOperator(const std::string& keyword, const std::shared_ptr<StackOperator>& stackOperator);
    void clearOperatorMap();

protected:
    ~StackCalculator() = default;

    // Empties the table, then gives it every keyword of the keyword table. A
    // keyword's operator object is made when the keyword is first looked up
    // (or the whole table read), so a run pays only for the keywords it uses;
    // only the words that just remove entries have theirs made at once, and
    // kept through every later reset.
    void resetToKeywordTable();

private:
    // The keyword table's operator of a keyword the map does not hold yet, now
    // put there; null when the keyword table has none for it or is not in use.
    const std::shared_ptr<StackOperator>* makeTableOperator(const std::string_view& keyword) const;
    // The entry's operator, made now and put in the map.
    const std::shared_ptr<StackOperator>& makeOperatorOf(const KeywordEntry& entry) const;
    void makeEveryTableOperator() const;

    // The map goes first on destruction, then the state.
    CalculatorState calculatorState;
    // The operators made so far; the keyword table's others come on demand,
    // which changes nothing a reader can see, hence mutable.
    mutable OperatorMap operators;
    mutable bool tableOperatorsPending = false;
};

}  // namespace engine
