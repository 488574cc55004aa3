#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/operators/operator_catalogue.h"

namespace engine {

namespace {

// The rearranging operators calculate nothing: they write their codes and
// check the depth, then make their move, and leave the flags as the last
// calculation raised them. A move answers the code of a failed check, or
// nullptr once it has changed the stack.
template <typename Move>
bool rearrange(const GeneralOperator& stackOperator, CalculatorState& state, const char* operationCode, Move&& move)
{
    writeOperationCodes(state, operationCode);
    if (!stackOperator.hasEnoughArguments(state)) return true;
    if (const char* refusal = move(state.stack())) return refuse(state, refusal);
    return false;
}

// What a count X must satisfy before its move; nullptr when it does.
using CountCheck = const char* (*)(const ElementStack& stack, const uint64_t& count);
// The move itself, the count still on top.
using CountedMove = void (*)(ElementStack& stack, const uint64_t& count);

bool rearrangeByCount(const GeneralOperator& stackOperator, CalculatorState& state, const char* operationCode,
                      CountCheck check, CountedMove move)
{
    return rearrange(stackOperator, state, operationCode, [check, move](ElementStack& stack) -> const char* {
        uint64_t count = 0;
        if (const char* refusal = readCount(stack, count)) return refusal;
        if (const char* refusal = check(stack, count)) return refusal;
        move(stack, count);
        return nullptr;
    });
}

const char* fitsBelowCount(const ElementStack& stack, const uint64_t& count)
{
    return count > entriesBelowCount(stack) ? "BAD_CNT" : nullptr;
}

// Unpick reaches one entry deeper than its count.
const char* leavesOneMoreBelowCount(const ElementStack& stack, const uint64_t& count)
{
    return count >= entriesBelowCount(stack) ? "BAD_CNT" : nullptr;
}

// The deepest stack that "dupn" and "ndupn" build: far beyond any use at the
// console, and well within what memory holds. Without it, a few words that
// each double the stack would fill any memory.
constexpr uint64_t deepestDuplication = uint64_t{1} << 24;

// Both leave depth - 1 + count entries: "dupn" pops its count and pushes count
// entries, "ndupn" pushes count - 1 copies and its count back.
const char* keepsTheStackWithinLimit(const ElementStack& stack, const uint64_t& count)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    return depth > deepestDuplication || count - 1 > deepestDuplication - depth ? "TOO_LRGE" : nullptr;
}

const char* fitsBelowCountWithinLimit(const ElementStack& stack, const uint64_t& count)
{
    if (const char* refusal = fitsBelowCount(stack, count)) return refusal;
    return keepsTheStackWithinLimit(stack, count);
}

void dropCountAndBlock(ElementStack& stack, const uint64_t& count) { stackDrop(stack, count + 1); }

// Each move below opens the entries it reads or changes and makes room for what
// it pushes before it pops the count, so that nothing can fail after the pop.

void duplicateBlock(ElementStack& stack, const uint64_t& count)
{
    const uint64_t belowCount = static_cast<uint64_t>(stack.size()) - 1;
    stack.prepareChange(belowCount - count, belowCount + count);
    stackDrop(stack, 1);
    stackDuplicateBlock(stack, count);
}

// Y stands count times on the stack, with the count element back on top.
void repeatEntryBelowCount(ElementStack& stack, const uint64_t& count)
{
    const uint64_t belowCount = static_cast<uint64_t>(stack.size()) - 1;
    stack.prepareChange(belowCount - 1, belowCount + count);
    const ElementPtr countElement = stack.back();
    stackDrop(stack, 1);
    stackDuplicateTop(stack, count - 1);
    stack.push_back(countElement);
}

using StackUtility = bool (*)(ElementStack& stack, const uint64_t& n);

// Pops the count, then applies the utility to the count-th entry below it,
// counted from 1.
template <StackUtility utility>
void atCountedEntry(ElementStack& stack, const uint64_t& count)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    stack.prepareChange(depth - 1 - count, depth);
    stackDrop(stack, 1);
    utility(stack, count - 1);
}

// The count-th entry below the count takes its place on top; only the top changes.
void pickCountedEntry(ElementStack& stack, const uint64_t& count) { stackReplace(stack, 0, stackPeek(stack, count)); }

// The top entry replaces the one count places below it.
void unpickCountedEntry(ElementStack& stack, const uint64_t& count)
{
    const uint64_t depth = static_cast<uint64_t>(stack.size());
    stack.prepareChange(depth - 2 - count, depth);
    stackDrop(stack, 1);
    stackUnpick(stack, count);
}

bool anyRegisterHolds(const CalculatorState& state)
{
    const ElementVector& registers = state.registers();
    return std::any_of(registers.begin(), registers.end(), [](const ElementPtr& entry) { return entry != nullptr; });
}

void emptyRegisters(CalculatorState& state)
{
    for (ElementPtr& entry : state.registers()) entry.reset();
}

}  // namespace

#define FIXED_STACK_OPERATOR(Class, keywords, count, code, utility, ...) \
    bool Class::operate(CalculatorState& state)                          \
    {                                                                    \
        return rearrange(*this, state, code, [](ElementStack& stack) {   \
            utility(stack, __VA_ARGS__);                                 \
            return static_cast<const char*>(nullptr);                    \
        });                                                              \
    }
#define COUNTED_STACK_OPERATOR(Class, keywords, count, code, check, move) \
    bool Class::operate(CalculatorState& state) { return rearrangeByCount(*this, state, code, check, move); }
#include "engine/operators/operator_catalogue.def"

bool StackDepthOperator::operate(CalculatorState& state)
{
    writeOperationCodes(state, "OP_DPTH");
    const int64_t depth = static_cast<int64_t>(state.stack().size());
    state.stack().push_back(makeElement<Integer>(depth));
    return false;
}

// The clearing operators begin a new calculation, so they clear the flags;
// clearing what is already empty is a failure.

bool StackClearOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_SC");
    if (state.stack().empty()) return refuse(state, "S_EMPTY");
    state.stack().clear();
    return false;
}

bool RegisterClearOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_RC");
    if (!anyRegisterHolds(state)) return refuse(state, "R_EMPTY");
    emptyRegisters(state);
    return false;
}

bool AllClearOperator::operate(CalculatorState& state)
{
    startOperation(state, "OP_AC");
    if (state.stack().empty() && !anyRegisterHolds(state)) return refuse(state, "SR_EMPTY");
    state.stack().clear();
    emptyRegisters(state);
    return false;
}

}  // namespace engine
