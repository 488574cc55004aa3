/*
 * Checks that each operator class generated from the class definitions has the base class and
 * argument count given by its test row. builtCatalogue expands operator_classes.def with each row
 * macro turned into a factsOf call, giving one map entry per class name. That map is compared as a
 * whole with the rows of catalogueClasses, so a missing, extra or differing class fails. Two
 * further tests spot-check counts and run hasEnoughArguments on chosen stacks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/operators/catalogue_rows.h"
#include "engine/operators/operator_catalogue.h"
#include "engine/state/calculator_state.h"

namespace {

// The base class name and argument count of one class, comparable and printable so gtest can
// report which map entries differ.
struct ClassFacts {
    std::string base;
    uint64_t argumentCount;
    bool operator==(const ClassFacts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ClassFacts& facts)
    {
        return out << facts.base << " " << facts.argumentCount;
    }
};

// Builds an object of the class, reads its facts and destroys it as a StackOperator.
template <typename Class>
ClassFacts factsOf()
{
    // Any data member would make the class larger than its virtual table pointer.
    static_assert(sizeof(Class) == sizeof(void*), "an operator object holds nothing but its virtual table");
    std::unique_ptr<engine::StackOperator> object = std::make_unique<Class>();
    const auto* general = dynamic_cast<const engine::GeneralOperator*>(object.get());
    // A class outside GeneralOperator reports the base "none" with a count of 0.
    if (general == nullptr) return {"none", 0};
    std::string base = "GeneralOperator";
    if (dynamic_cast<const engine::PrefixOperator*>(general) != nullptr) base = "PrefixOperator";
    // Checked last, so a class deriving from both PrefixOperator and RandomOperator is reported as
    // RandomOperator.
    if (dynamic_cast<const engine::RandomOperator*>(general) != nullptr) base = "RandomOperator";
    return {base, general->argumentCount()};
}

std::map<std::string, ClassFacts> builtCatalogue()
{
    std::map<std::string, ClassFacts> built;
// emplace keeps the first entry, so a class name repeated in the definitions yields a single map
// entry.
#define GENERAL_OPERATOR(Class, keywords, count) built.emplace(#Class, factsOf<engine::Class>());
#define PREFIX_OPERATOR(Class, keywords) built.emplace(#Class, factsOf<engine::Class>());
#define RANDOM_OPERATOR(Class, keywords) built.emplace(#Class, factsOf<engine::Class>());
#include "engine/operators/operator_classes.def"
    return built;
}

TEST(OperatorCatalogue, EveryClassHasTheBaseAndArgumentCountOfItsRow)
{
    std::map<std::string, ClassFacts> expected;
    for (const tarvik_test::CatalogueClass& row : tarvik_test::catalogueClasses())
        expected.emplace(row.name, ClassFacts{row.base, row.argumentCount});
    EXPECT_EQ(builtCatalogue(), expected);
}

// Examples of classes whose counts are easily got wrong: the counted stack
// operators need the count and one entry more, the folds two entries.
TEST(OperatorCatalogue, ExamplesOfBasesAndArgumentCounts)
{
    const std::map<std::string, ClassFacts> built = builtCatalogue();
    const std::vector<std::pair<std::string, ClassFacts>> examples = {
        {"PickOperator", {"GeneralOperator", 3}},
        {"RollOperator", {"GeneralOperator", 3}},
        {"UnpickOperator", {"GeneralOperator", 3}},
        {"Drop3Operator", {"GeneralOperator", 3}},
        {"DmsToOperator", {"GeneralOperator", 3}},
        {"GetElementFromMatrixOperator", {"GeneralOperator", 3}},
        {"DupnOperator", {"GeneralOperator", 2}},
        {"NipnOperator", {"GeneralOperator", 2}},
        {"SwapOperator", {"GeneralOperator", 2}},
        {"SumOperator", {"GeneralOperator", 2}},
        {"PartialHarmonicAverageWDOperator", {"GeneralOperator", 2}},
        {"ShiftLeftCountOperator", {"GeneralOperator", 2}},
        {"MakeComplexPolDegreeOperator", {"GeneralOperator", 2}},
        {"MagArgGradeOperator", {"GeneralOperator", 1}},
        {"ComplementaryAngleRadian", {"GeneralOperator", 1}},
        {"DupDupOperator", {"GeneralOperator", 1}},
        {"WeekToDayOperator", {"GeneralOperator", 1}},
        {"StackDepthOperator", {"GeneralOperator", 0}},
        {"EpsilonOperator", {"GeneralOperator", 0}},
        {"KiloOperator", {"PrefixOperator", 1}},
        {"ToYobiOperator", {"PrefixOperator", 1}},
        {"RandomFloatingOperator", {"RandomOperator", 0}},
    };
    for (const auto& [name, facts] : examples) {
        // ASSERT stops the test before at() could throw on a name the catalogue lacks.
        ASSERT_EQ(built.count(name), 1u) << name;
        EXPECT_EQ(built.at(name), facts) << name;
    }
}

TEST(OperatorCatalogue, DepthChecksOfTheCountedStackOperators)
{
    CalculatorState state;
    state.stack() = {std::make_shared<engine::Integer>(1), std::make_shared<engine::Integer>(1)};
    // Two entries are one short of PickOperator's three, and the failed check writes FEW_ARG into
    // the state; the code is reset before DupnOperator, which needs only two.
    EXPECT_FALSE(engine::PickOperator().hasEnoughArguments(state));
    EXPECT_EQ(state.errorCode(), "FEW_ARG");
    state.setErrorCode("NO_ERROR");
    EXPECT_TRUE(engine::DupnOperator().hasEnoughArguments(state));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    state.stack().clear();
    EXPECT_TRUE(engine::StackDepthOperator().hasEnoughArguments(state));
    EXPECT_TRUE(engine::RandomIntegerOperator().hasEnoughArguments(state));
    // KiloOperator needs one entry, so the empty stack fails it while the zero-count operators
    // pass.
    EXPECT_FALSE(engine::KiloOperator().hasEnoughArguments(state));
}

}  // namespace
