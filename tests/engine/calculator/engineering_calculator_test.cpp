/*
 * Tests for the engineering calculator: its starting state, the keyword-to-operator table it
 * builds from the catalogue, how execute runs or refuses a keyword, and how reinitialising, first
 * look-ups and failed allocations behave. classOf turns an operator into its catalogue class name
 * through the object's dynamic type, so table checks compare names rather than pointers.
 * StateImage captures the stack, registers and three codes, so a refusal can be shown to change
 * nothing. Two probe operators test that a running operator outlives its table entry and that
 * exceptions pass through. NthAllocationFails makes a chosen allocation fail, to check refusals
 * and words that must not allocate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/calculator/keyword_table.h"
#include "engine/operators/catalogue_rows.h"
#include "engine/processor/general_processor.h"
#include "engine/state/random_engine.h"
#include "support/allocation_failure.h"
#include "support/stack_contents.h"

namespace {

using engine::EngineeringCalculator;

// The class of every operator object, by the catalogue's rows.
const std::map<std::type_index, std::string>& classNames()
{
    // Built once, on the first call, by an immediately invoked lambda; emplace keeps the first
    // name if a type were listed twice.
    static const std::map<std::type_index, std::string> names = [] {
        std::map<std::type_index, std::string> all;
        for (const tarvik_test::CatalogueClass& row : tarvik_test::catalogueClasses()) all.emplace(row.type, row.name);
        return all;
    }();
    return names;
}

// Gives "empty" for a null pointer and "unknown" for a type the catalogue lacks, so a bad entry
// shows up in a map comparison instead of crashing.
std::string classOf(const std::shared_ptr<engine::StackOperator>& stackOperator)
{
    if (!stackOperator) return "empty";
    // typeid on the dereferenced object gives the dynamic type, which requires StackOperator to be
    // polymorphic.
    const auto found = classNames().find(typeid(*stackOperator));
    return found == classNames().end() ? "unknown" : found->second;
}

// These words have no bare keyword; each exists only with a suffix r, d or g, checked below.
const std::vector<std::string> bareAngleWords = {"sin", "cos", "tan",  "asin", "acos", "atan",
                                                 "arg", "mke", "maga", "cang", "sang"};

// Snapshot of everything execute might touch.
struct StateImage {
    engine::ElementVector stack;
    engine::ElementVector registers;
    std::string operationCode;
    std::string errorCode;
    std::string detail;

    explicit StateImage(const CalculatorState& state)
        : stack(tarvik_test::entriesOf(state.stack())),
          registers(state.registers()),
          operationCode(state.operationCode()),
          errorCode(state.errorCode()),
          detail(state.detail())
    {
    }
    // The defaulted comparison is memberwise; the element vectors compare their shared pointers,
    // so equality means the very same elements.
    bool operator==(const StateImage&) const = default;
};

TEST(EngineeringCalculator, StartsWithEmptyStackAndTwentySixEmptyRegisters)
{
    const EngineeringCalculator calculator;
    EXPECT_TRUE(calculator.state().stack().empty());
    // Exactly 26 registers, each empty (null) rather than holding a zero element.
    ASSERT_EQ(calculator.state().registers().size(), 26u);
    for (const auto& reg : calculator.state().registers()) EXPECT_EQ(reg, nullptr);
    EXPECT_EQ(calculator.state().operationCode(), "");
    EXPECT_EQ(calculator.state().errorCode(), "");
    EXPECT_EQ(calculator.state().detail(), "");
}

// The expected map is built from every row's keywords and compared whole, so a missing keyword, an
// extra one or a wrong class all fail.
TEST(EngineeringCalculator, EveryKeywordOfTheCatalogueNamesItsClass)
{
    EngineeringCalculator calculator;
    std::map<std::string, std::string> expected;
    for (const tarvik_test::CatalogueClass& row : tarvik_test::catalogueClasses())
        for (const std::string& keyword : row.keywords) expected.emplace(keyword, row.name);

    std::map<std::string, std::string> actual;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap())
        actual.emplace(keyword, classOf(stackOperator));
    EXPECT_EQ(actual, expected);
}

TEST(EngineeringCalculator, TableCoversEveryClassWithOneObjectPerKeyword)
{
    EngineeringCalculator calculator;
    std::set<std::string> classes;
    std::set<const engine::StackOperator*> objects;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        classes.insert(classOf(stackOperator));
        objects.insert(stackOperator.get());
        // A count of one means the map holds the only reference: classOf takes the pointer by
        // const reference, so it adds none.
        EXPECT_EQ(stackOperator.use_count(), 1) << keyword;
    }
    std::set<std::string> catalogue;
    for (const tarvik_test::CatalogueClass& row : tarvik_test::catalogueClasses()) catalogue.insert(row.name);
    EXPECT_EQ(classes, catalogue);
    // As many distinct objects as table entries, so no two keywords share an operator object.
    EXPECT_EQ(objects.size(), engine::keywordTable.size());

    const auto& map = calculator.operatorMap();
    // add and + reach the same class through two separate objects.
    EXPECT_NE(map.at("add"), map.at("+"));
    EXPECT_EQ(classOf(map.at("add")), "AddOperator");
    EXPECT_EQ(classOf(map.at("+")), "AddOperator");
}

TEST(EngineeringCalculator, KeywordsAreLowerCaseWordsOfAFewKinds)
{
    const EngineeringCalculator calculator;
    std::set<std::string> punctuationOnly;
    std::set<std::string> withDigits;
    std::set<std::string> oneLetter;
    std::map<std::string, int> keywordsPerClass;
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        EXPECT_GE(keyword.size(), 1u);
        EXPECT_LE(keyword.size(), 8u) << keyword;
        bool hasLetterOrDigit = false;
        for (const char c : keyword) {
            const auto byte = static_cast<unsigned char>(c);
            // Every character must be printable and not a space, not a double quote and not upper
            // case.
            EXPECT_TRUE(std::isgraph(byte) && c != '"' && !std::isupper(byte)) << keyword;
            hasLetterOrDigit = hasLetterOrDigit || std::isalnum(byte);
            if (std::isdigit(byte)) withDigits.insert(keyword);
        }
        if (!hasLetterOrDigit) punctuationOnly.insert(keyword);
        if (keyword.size() == 1 && std::isalpha(static_cast<unsigned char>(keyword[0]))) oneLetter.insert(keyword);
        ++keywordsPerClass[classOf(stackOperator)];
    }
    // Exactly these twenty keywords contain no letter or digit.
    EXPECT_EQ(punctuationOnly, (std::set<std::string>{"+",   "-",  "*",  "/", "%", "~",  "|", "&",  "<<",   ">>",
                                                      ">>>", "++", "--", "!", "^", "**", "$", "\\", "\\\\", "\\\\\\"}));
    // Digits occur only in these three keywords.
    EXPECT_EQ(withDigits, (std::set<std::string>{"dup2", "drop2", "drop3"}));
    EXPECT_EQ(oneLetter, (std::set<std::string>{"o"}));

    EXPECT_EQ(keywordsPerClass["PowerOperator"], 3);
    EXPECT_EQ(keywordsPerClass["Dup2Operator"], 3);
}

TEST(EngineeringCalculator, AngleWordsStandOnlyWithTheirUnitLetter)
{
    const EngineeringCalculator calculator;
    for (const std::string& word : bareAngleWords) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(calculator.hasOperator(word));
        // at throws if the suffixed keyword is missing, which fails the test.
        const std::string radian = classOf(calculator.operatorMap().at(word + "r"));
        const std::string degree = classOf(calculator.operatorMap().at(word + "d"));
        const std::string grade = classOf(calculator.operatorMap().at(word + "g"));
        EXPECT_NE(radian.find("Radian"), std::string::npos) << radian;
        EXPECT_NE(degree.find("Degree"), std::string::npos) << degree;
        EXPECT_NE(grade.find("Grade"), std::string::npos) << grade;
    }
}

TEST(EngineeringCalculator, UnknownKeywordsFailWithoutTouchingTheState)
{
    EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    state.stack() = {std::make_shared<engine::Integer>(1)};
    state.registers()[0] = std::make_shared<engine::Integer>(2);
    state.setOperationCode("OP");
    state.setErrorCode("NO_ERROR");
    state.setDetail("DET");
    const StateImage before(state);
    // Covers case variants, the empty word, a bare angle word and a trailing space; none may
    // match.
    for (const std::string word : {"ADD", "Add", "", "sin", "add ", "nosuchword"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(calculator.hasOperator(word));
        // execute returns true for a refusal, and the unchanged image shows an unknown word sets
        // no error code either.
        EXPECT_TRUE(calculator.execute(word));
        EXPECT_TRUE(StateImage(state) == before);
    }
    EXPECT_TRUE(calculator.hasOperator("add"));
    EXPECT_TRUE(calculator.hasOperator("sinr"));
    EXPECT_TRUE(calculator.hasOperator("dup"));
}

TEST(EngineeringCalculator, ExecuteRunsTheKeywordsOperator)
{
    EngineeringCalculator calculator;
    // A flag is set beforehand so the check below shows execute clears the processor's flags.
    engine::GeneralProcessor::instance().setFlag(engine::INT_OF);
    // false means success; rand pushes one Integer.
    EXPECT_FALSE(calculator.execute("rand"));
    EXPECT_EQ(calculator.state().operationCode(), "OP_RAND");
    EXPECT_EQ(calculator.state().errorCode(), "NO_ERROR");
    ASSERT_EQ(calculator.state().stack().size(), 1u);
    EXPECT_TRUE(calculator.state().stack()[0]->isType(engine::ElementType::Integer));
    EXPECT_EQ(engine::GeneralProcessor::instance().getFlags(), 0);
}

// An operator that empties the table it is run from, then uses itself again.
class TableClearingProbe final : public engine::GeneralOperator {
public:
    explicit TableClearingProbe(engine::StackCalculator& calculator) : calculator(calculator) {}
    bool operate(CalculatorState& state) override
    {
        // Clearing the table drops the table's reference to this very object while it runs.
        calculator.clearOperatorMap();
        // Calling a member on itself after the clear only works if execute holds its own reference
        // for the call.
        state.setErrorCode(argumentCount() == 0 ? "SURVIVED" : "?");
        return false;
    }
    uint64_t argumentCount() const override { return 0; }

private:
    engine::StackCalculator& calculator;
};

class ThrowingProbe final : public engine::GeneralOperator {
public:
    bool operate(CalculatorState&) override { throw std::runtime_error("probe"); }
    uint64_t argumentCount() const override { return 0; }
};

TEST(EngineeringCalculator, OperatorOutlivesItsTableEntryWhileItRuns)
{
    EngineeringCalculator calculator;
    calculator.addOperator("probe", std::make_shared<TableClearingProbe>(calculator));
    EXPECT_FALSE(calculator.execute("probe"));
    EXPECT_EQ(calculator.state().errorCode(), "SURVIVED");
    // The clear really emptied the table, so ordinary keywords are now refused.
    EXPECT_TRUE(calculator.operatorMap().empty());
    EXPECT_TRUE(calculator.execute("add"));
    EXPECT_TRUE(calculator.execute("dup"));
}

TEST(EngineeringCalculator, ExceptionsOfAnOperatorPassThrough)
{
    EngineeringCalculator calculator;
    calculator.addOperator("throw", std::make_shared<ThrowingProbe>());
    // execute does not catch an operator's exception; it reaches the caller unchanged.
    EXPECT_THROW(calculator.execute("throw"), std::runtime_error);
}

TEST(EngineeringCalculator, ReinitialisingResetsStackRegistersAndTableButKeepsTheCodes)
{
    EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    for (int i = 0; i < 5; ++i) state.stack().push_back(std::make_shared<engine::Integer>(i));
    state.registers()[0] = std::make_shared<engine::Integer>(42);
    state.setOperationCode("H_REST");
    state.setErrorCode("DONE");
    state.setDetail("_");
    calculator.addOperator("extra", std::make_shared<ThrowingProbe>());
    // A weak pointer, so the test does not keep the old add operator alive.
    const std::weak_ptr<engine::StackOperator> oldAdd = calculator.operatorMap().at("add");

    // Rebuilds the table and empties stack and registers.
    calculator.initialize();

    EXPECT_TRUE(state.stack().empty());
    // Nor does it keep the stack's room, which a fresh calculator does not hold.
    EXPECT_EQ(state.stack().capacity(), 0u);
    ASSERT_EQ(state.registers().size(), 26u);
    for (const auto& reg : state.registers()) EXPECT_EQ(reg, nullptr);
    // The operation, error and detail codes survive the reset.
    EXPECT_EQ(state.operationCode(), "H_REST");
    EXPECT_EQ(state.errorCode(), "DONE");
    EXPECT_EQ(state.detail(), "_");
    EXPECT_EQ(calculator.operatorMap().size(), engine::keywordTable.size());
    EXPECT_FALSE(calculator.hasOperator("extra"));
    // Expired means the table let go of its old objects rather than reusing them.
    EXPECT_TRUE(oldAdd.expired());
    EXPECT_EQ(classOf(calculator.operatorMap().at("add")), "AddOperator");
}

// The table's operators are made as their keywords are first looked up: the
// object made then is the keyword's for good, and a keyword not yet looked up
// is present all the same.
TEST(EngineeringCalculator, AnOperatorMadeOnItsFirstLookUpStaysTheKeywordsOperator)
{
    EngineeringCalculator calculator;
    const std::shared_ptr<engine::StackOperator> add = calculator.findOperator("add");
    ASSERT_NE(add, nullptr);
    // A second look-up returns the same object made by the first.
    EXPECT_EQ(calculator.findOperator("add"), add);
    EXPECT_NE(calculator.findOperator("+"), add);

    EXPECT_TRUE(calculator.hasOperator("sub"));
    // Adding under a keyword the table already has leaves the existing operator in place.
    calculator.addOperator("sub", std::make_shared<ThrowingProbe>());
    EXPECT_EQ(classOf(calculator.findOperator("sub")), "SubOperator");
    const auto extra = std::make_shared<ThrowingProbe>();
    calculator.addOperator("extra", extra);

    // Only the new keyword grows the table, by one.
    EXPECT_EQ(calculator.operatorMap().size(), engine::keywordTable.size() + 1);
    EXPECT_EQ(calculator.operatorMap().at("add"), add);
    // Two owners: the table and the local add.
    EXPECT_EQ(add.use_count(), 2);
    EXPECT_EQ(calculator.operatorMap().at("extra"), extra);
}

// Making the operator on the keyword's first look-up is part of the keyword's work.
TEST(EngineeringCalculator, RunningOutOfMemoryOnAKeywordsFirstLookUpIsARefusal)
{
    EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    state.stack() = {std::make_shared<engine::Integer>(4)};
    const StateImage before(state);
    {
        // The first allocation fails, which is the one that makes dup's operator on its first
        // look-up.
        const tarvik_test::NthAllocationFails failing(1);
        EXPECT_TRUE(calculator.execute("dup"));
        EXPECT_TRUE(failing.struck());
    }
    // A failed allocation is reported as TOO_LRGE, with stack and registers as before.
    EXPECT_EQ(state.errorCode(), "TOO_LRGE");
    EXPECT_EQ(state.stack(), before.stack);
    EXPECT_EQ(state.registers(), before.registers);
    // Without the failure the operator is made and dup succeeds, turning the one entry 4 into two.
    EXPECT_FALSE(calculator.execute("dup"));
    EXPECT_EQ(state.stack().size(), 2u);
}

// The words that only take entries away are what makes room once memory is
// full: they take no memory, not even for their operator, and a reset, which
// keeps their operators, takes none either. So also on a stack frozen by the
// snapshot of a line, a long one among them, whose room was given back.
TEST(EngineeringCalculator, WordsThatOnlyRemoveEntriesRunWithNoMemoryLeft)
{
    EngineeringCalculator calculator;
    bool resetAllocated = true;
    {
        const tarvik_test::NthAllocationFails failing(1, 1'000'000);
        calculator.initialize();
        // struck reports whether the failing allocation was reached, that is, whether the reset
        // allocated at all.
        resetAllocated = failing.struck();
    }
    EXPECT_FALSE(resetAllocated);
    CalculatorState& state = calculator.state();
    const struct {
        const char* stack;
        std::size_t below;
        bool recorded;
    } stacks[] = {{"open", 0, false}, {"recorded", 0, true}, {"recorded after a long line", 40000, true}};
    for (const auto& [stackKind, below, recorded] : stacks) {
        for (const engine::KeywordEntry& entry : engine::keywordTable) {
            // Only the table's entries marked as only removing entries are run.
            if (!entry.onlyRemovesEntries) continue;
            const std::string keyword(entry.keyword);
            SCOPED_TRACE(keyword + " on a stack " + stackKind);
            // The entries below all share one element, so building them adds no elements.
            engine::ElementVector entries(below, std::make_shared<engine::Integer>(6));
            // The top entry is 1, as a count for words that take one.
            for (const int64_t value : {7, 8, 1}) entries.push_back(std::make_shared<engine::Integer>(value));
            state.stack() = std::move(entries);
            state.registers()[0] = std::make_shared<engine::Integer>(9);
            // The snapshot's result is discarded; it is taken to leave the stack frozen.
            if (recorded) static_cast<void>(state.snapshot());
            const auto entriesHeld = [&state] {
                // Counts stack entries plus filled registers: below plus three on the stack and
                // register 0 give below plus four.
                return state.stack().size() + static_cast<std::size_t>(std::count_if(
                                                  state.registers().begin(), state.registers().end(),
                                                  [](const engine::ElementPtr& entry) { return entry != nullptr; }));
            };
            bool failed = true;
            bool allocated = true;
            {
                const tarvik_test::NthAllocationFails failing(1, 1'000'000);
                failed = calculator.execute(keyword);
                allocated = failing.struck();
            }
            EXPECT_FALSE(failed);
            EXPECT_FALSE(allocated);
            // Fewer than below plus four entries means the word removed at least one without
            // allocating.
            EXPECT_LT(entriesHeld(), below + 4);
        }
    }
}

TEST(EngineeringCalculator, InitialisingReseedsTheRandomEngine)
{
    // The global engine is seeded before the calculator exists, so the check shows constructing
    // the calculator reseeds it.
    randomEngine.seed(5489);
    EngineeringCalculator calculator;
    EXPECT_FALSE(calculator.execute("rand"));
    // The first draw after the seed 5489 would give 7257142393139058515.
    EXPECT_NE(engine::as<engine::Integer>(calculator.state().stack().back()).getValue(), int64_t{7257142393139058515});
}

}  // namespace
