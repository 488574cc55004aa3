/*
 * Checks the operator table a StackCalculator subclass inherits: it starts empty alongside an
 * empty stack and register set, the first operator added under a keyword is kept, lookups need the
 * exact keyword, and clearing drops every table reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/calculator/stack_calculator.h"

namespace {

// Its operate returns false, so a call that reached an operator is told apart from a missing
// keyword, which ProbeCalculator answers with true.
class NamedProbe final : public engine::StackOperator {
public:
    bool operate(CalculatorState&) override { return false; }
};

// The smallest concrete calculator: its table starts empty.
class ProbeCalculator final : public engine::StackCalculator {
public:
    bool execute(const std::string& keyword) override
    {
        const auto entry = operatorMap().find(keyword);
        return entry == operatorMap().end() ? true : invokeOperator(state(), entry->second);
    }
};

TEST(StackCalculator, StartsWithEmptyStateAndTable)
{
    ProbeCalculator calculator;
    EXPECT_TRUE(calculator.operatorMap().empty());
    EXPECT_TRUE(calculator.state().stack().empty());
    EXPECT_TRUE(calculator.state().registers().empty());
}

TEST(StackCalculator, AddingAKnownKeywordKeepsTheFirstOperator)
{
    ProbeCalculator calculator;
    const auto first = std::make_shared<NamedProbe>();
    const auto second = std::make_shared<NamedProbe>();
    calculator.addOperator("word", first);
    calculator.addOperator("word", second);
    EXPECT_EQ(calculator.operatorMap().size(), 1u);
    EXPECT_EQ(calculator.operatorMap().at("word"), first);
    // A count of 1 shows the table kept no reference to the rejected second operator.
    EXPECT_EQ(second.use_count(), 1);
    EXPECT_TRUE(calculator.hasOperator("word"));
    // Lookup is case-sensitive and needs the whole keyword, not a prefix.
    EXPECT_FALSE(calculator.hasOperator("Word"));
    EXPECT_FALSE(calculator.hasOperator("wor"));
    EXPECT_EQ(calculator.findOperator("word"), first);
    EXPECT_EQ(calculator.findOperator("Word"), nullptr);
    EXPECT_EQ(calculator.findOperator("wor"), nullptr);
}

TEST(StackCalculator, ClearingReleasesEveryOperator)
{
    ProbeCalculator calculator;
    const auto probe = std::make_shared<NamedProbe>();
    calculator.addOperator("a", probe);
    calculator.addOperator("b", std::make_shared<NamedProbe>());
    // False is NamedProbe's answer, so the operator was found and run.
    EXPECT_FALSE(calculator.execute("a"));
    calculator.clearOperatorMap();
    EXPECT_EQ(probe.use_count(), 1);
    EXPECT_FALSE(calculator.hasOperator("a"));
    // True now means neither keyword is found any more.
    EXPECT_TRUE(calculator.execute("a"));
    EXPECT_TRUE(calculator.execute("b"));
}

}  // namespace
