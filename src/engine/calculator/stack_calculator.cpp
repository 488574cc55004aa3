#include "engine/calculator/stack_calculator.h"

#include <new>
#include <string>
#include <string_view>

#include "engine/calculator/keyword_table.h"

namespace engine {

bool StackCalculator::hasOperator(const std::string_view& keyword) const
{
    return operators.find(keyword) != operators.end() || (tableOperatorsPending && findKeywordEntry(keyword));
}

std::shared_ptr<StackOperator> StackCalculator::findOperator(const std::string_view& keyword) const
{
    const auto entry = operators.find(keyword);
    if (entry != operators.end()) return entry->second;
    const std::shared_ptr<StackOperator>* const made = makeTableOperator(keyword);
    return made == nullptr ? nullptr : *made;
}

void StackCalculator::addOperator(const std::string& keyword, const std::shared_ptr<StackOperator>& stackOperator)
{
    if (operators.find(keyword) != operators.end() || makeTableOperator(keyword) != nullptr) return;
    operators.emplace(keyword, stackOperator);
}

void StackCalculator::clearOperatorMap()
{
    operators.clear();
    tableOperatorsPending = false;
}

void StackCalculator::resetToKeywordTable()
{
    // Room for every keyword, taken with the first table: grown on the way,
    // the map's buckets would be taken again wherever a full heap had room.
    operators.reserve(keywordTable.size());
    // The words that only take entries away must run when memory is full, to
    // make room: their operators are made with the first table, rather than
    // on first use, and kept for the run, so that a reset takes no memory for
    // them either (taken then, high in a full heap, it would stay there).
    // Where memory cannot hold them even at the start, their first use makes them.
    std::erase_if(operators, [](const OperatorMap::value_type& made) {
        const KeywordEntry* const entry = findKeywordEntry(made.first);
        return entry == nullptr || !entry->onlyRemovesEntries;
    });
    tableOperatorsPending = true;
    try {
        for (const KeywordEntry& entry : keywordTable)
            if (entry.onlyRemovesEntries && operators.find(entry.keyword) == operators.end()) makeOperatorOf(entry);
    } catch (const std::bad_alloc&) {
    }
}

const std::shared_ptr<StackOperator>* StackCalculator::makeTableOperator(const std::string_view& keyword) const
{
    if (!tableOperatorsPending) return nullptr;
    const KeywordEntry* const entry = findKeywordEntry(keyword);
    if (entry == nullptr) return nullptr;
    return &makeOperatorOf(*entry);
}

const std::shared_ptr<StackOperator>& StackCalculator::makeOperatorOf(const KeywordEntry& entry) const
{
    return operators.emplace(std::string(entry.keyword), entry.makeOperator()).first->second;
}

void StackCalculator::makeEveryTableOperator() const
{
    if (!tableOperatorsPending) return;
    for (const KeywordEntry& entry : keywordTable)
        if (operators.find(entry.keyword) == operators.end()) makeOperatorOf(entry);
    tableOperatorsPending = false;
}

}  // namespace engine
