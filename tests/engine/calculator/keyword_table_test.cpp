// The keyword table made from the operator catalogue: its size, its families,
// and what every keyword reaches. The lists come from the catalogue's rows; the
// numbers and the examples are the calculator's own, written out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/calculator/keyword_table.h"
#include "engine/operators/catalogue_rows.h"
#include "engine/operators/operator_test_support.h"
#include "engine/state/calculator_state.h"
#include "tables/status_texts.h"

namespace {

using namespace tarvik_test;
using engine::KeywordEntry;
using engine::KeywordFamily;

std::type_index typeOf(const KeywordEntry& entry)
{
    const std::shared_ptr<engine::StackOperator> stackOperator = entry.makeOperator();
    return typeid(*stackOperator);
}

// The one place that states how large the table is: a new keyword changes it.
TEST(KeywordTable, HasItsKnownSize)
{
    EXPECT_EQ(engine::keywordTable.size(), 315u);
    EXPECT_EQ(engine::keywordFamilies.size(), 23u);

    std::map<std::size_t, std::size_t> classesByKeywordCount;
    for (const CatalogueClass& row : catalogueClasses()) ++classesByKeywordCount[row.keywords.size()];
    EXPECT_EQ(catalogueClasses().size(), 279u);
    EXPECT_EQ(classesByKeywordCount, (std::map<std::size_t, std::size_t>{{1, 245}, {2, 32}, {3, 2}}));
}

// The calculator keeps the first of two equal keywords, so a second would
// silently reach the wrong class.
TEST(KeywordTable, NamesNoKeywordTwice)
{
    std::set<std::string> seen;
    for (const KeywordEntry& entry : engine::keywordTable) {
        EXPECT_FALSE(entry.keyword.empty());
        EXPECT_TRUE(seen.emplace(entry.keyword).second) << entry.keyword;
    }
}

// Row by row: each keyword of a class, in the row's order, makes an object of
// that class, and no keyword is left over.
TEST(KeywordTable, ReachesEveryClassThroughTheKeywordsOfItsRow)
{
    std::size_t next = 0;
    for (const CatalogueClass& row : catalogueClasses()) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.keywords.empty());
        for (const std::string& keyword : row.keywords) {
            ASSERT_LT(next, engine::keywordTable.size());
            const KeywordEntry& entry = engine::keywordTable[next++];
            EXPECT_EQ(entry.keyword, keyword);
            EXPECT_TRUE(typeOf(entry) == row.type) << keyword;
        }
    }
    EXPECT_EQ(next, engine::keywordTable.size());
}

// The families, one after another, are the table; each has a name of its own
// and the keywords of its rows.
TEST(KeywordTable, FamiliesFollowOneAnotherThroughTheTable)
{
    std::map<std::string, std::vector<std::string>> rowKeywords;
    for (const CatalogueClass& row : catalogueClasses()) {
        for (const std::string& keyword : row.keywords) rowKeywords[row.family].push_back(keyword);
    }
    std::set<std::string> names;
    std::size_t next = 0;
    for (const KeywordFamily& family : engine::keywordFamilies) {
        const std::string name(family.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second);
        ASSERT_FALSE(family.entries.empty());
        EXPECT_EQ(family.entries.data(), engine::keywordTable.data() + next);
        std::vector<std::string> keywords;
        for (const KeywordEntry& entry : family.entries) keywords.emplace_back(entry.keyword);
        EXPECT_EQ(keywords, rowKeywords[name]);
        next += family.entries.size();
    }
    EXPECT_EQ(next, engine::keywordTable.size());
}

// Run on an empty state, every operator writes its operation code before it
// checks the stack; the message line needs a title for it.
TEST(KeywordTable, EveryKeywordWritesAnOperationCodeWithATitle)
{
    for (const KeywordEntry& entry : engine::keywordTable) {
        SCOPED_TRACE(std::string(entry.keyword));
        CalculatorState state;
        state.registers().resize(registerCount);
        invokeOperator(state, entry.makeOperator());
        EXPECT_FALSE(state.operationCode().empty());
        EXPECT_EQ(operationTitles().count(state.operationCode()), 1u) << state.operationCode();
    }
}

class KeywordExamples : public OperatorTest {};

// A few keywords of different rows, with the code and the result the
// calculator gives for them.
TEST_F(KeywordExamples, KeywordOperationCodeAndResult)
{
    expectCases({
        {integers({5, 3}), "-", integers({2}), "OP_SUB", "NO_ERROR", succeeds},
        {integers({2, 10}), "**", integers({1024}), "OP_POW", "NO_ERROR", succeeds},
        {integers({7, 2}), "qm", integers({3, 1}), "OP_QREM", "NO_ERROR", succeeds},
        {integers({200, 15}), "pc", integers({200, 30}), "OP_PERC", "NO_ERROR", succeeds},
        {integers({5, 2}), "comb", integers({10}), "OP_COMB", "NO_ERROR", succeeds},
        {integers({90}), "dtog", integers({100}), "OP_DTOG", "NO_ERROR", succeeds},
        {integers({5, 0}), "mked", integers({5}), "OP_MKED", "NO_ERROR", succeeds},
        {integers({3}), "tomilli", integers({3000}), "OP_TMILL", "NO_ERROR", succeeds},
        {integers({48}), "htod", integers({2}), "OP_HTOD", "NO_ERROR", succeeds},
        {integers({1, 2, 3, 4}), "sumw", integers({1, 2, 3, 4, 10}), "OP_SUMW", "NO_ERROR", succeeds},
        {integers({1, 2, 3}), "\\\\", integers({1}), "OP_DRP2", "NO_ERROR", succeeds},
        {integers({1, 2}), "yx", integers({1, 2, 1, 2}), "OP_DUP2", "NO_ERROR", succeeds},
        {integers({1, 2}), "regclear", {}, "OP_RC", "R_EMPTY", fails},
    });
}

}  // namespace

namespace {

// The entries of the stack and the registers that hold an element.
std::size_t heldEntries(const CalculatorState& state)
{
    const auto held = [](const engine::ElementPtr& entry) { return entry != nullptr; };
    return static_cast<std::size_t>(std::count_if(state.stack().begin(), state.stack().end(), held) +
                                    std::count_if(state.registers().begin(), state.registers().end(), held));
}

// Whether every entry of the state after is an element it held before, by identity.
bool holdsOnlyElementsOf(const CalculatorState& after, const std::set<const engine::Element*>& before)
{
    const auto known = [&](const engine::ElementPtr& entry) { return !entry || before.count(entry.get()) == 1; };
    return std::all_of(after.stack().begin(), after.stack().end(), known) &&
           std::all_of(after.registers().begin(), after.registers().end(), known);
}

// The keywords marked as only taking entries away are exactly those of the
// rows of drop, drop2, drop3, dropn, nip, clear, ac and regclear, with all
// their other keywords; each, run, leaves fewer entries, and no element that
// was not there before.
TEST(KeywordTable, TheRowsThatOnlyRemoveEntriesAreMarkedSo)
{
    std::set<std::type_index> removing;
    for (const char* keyword : {"drop", "drop2", "drop3", "dropn", "nip", "clear", "ac", "regclear"})
        removing.insert(typeOf(*engine::findKeywordEntry(keyword)));
    std::size_t marked = 0;
    for (const KeywordEntry& entry : engine::keywordTable) {
        SCOPED_TRACE(std::string(entry.keyword));
        EXPECT_EQ(entry.onlyRemovesEntries, removing.count(typeOf(entry)) == 1);
        if (!entry.onlyRemovesEntries) continue;
        ++marked;
        CalculatorState state;
        state.registers() = integers({7, 8, 9});
        state.stack() = integers({1, 2, 3, 4, 5, 2});
        std::set<const engine::Element*> before;
        for (const engine::ElementPtr& element : state.stack()) before.insert(element.get());
        for (const engine::ElementPtr& element : state.registers()) before.insert(element.get());
        EXPECT_FALSE(invokeOperator(state, entry.makeOperator()));
        EXPECT_LT(heldEntries(state), 9u);
        EXPECT_TRUE(holdsOnlyElementsOf(state, before));
    }
    EXPECT_EQ(marked, 13u);
}

}  // namespace
