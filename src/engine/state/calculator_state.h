#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "engine/elements/element.h"
#include "engine/state/element_stack.h"

// The registers A to Z once the keyword table has been initialised.
inline constexpr std::size_t registerCount = 26;

// What an undo snapshot holds of a state: its stack frozen and its registers,
// both shared and never changed.
struct StateSnapshot {
    std::shared_ptr<const SharedElementBlocks> stack;
    std::shared_ptr<const engine::ElementVector> registers;
};

// A code or detail text of the state. Every word writes codes, mostly those
// that stand there already, and the rest are short: compared first, a short
// text is copied into bytes of its own, which costs less than a string's
// general replace; only a longer one goes to a string.
class StateText {
public:
    void assign(const std::string_view& text)
    {
        if (view() == text) return;
        if (text.size() <= shortCapacity) {
            std::copy_n(text.data(), text.size(), shortBytes.data());
            shortLength = static_cast<uint8_t>(text.size());
            isLong = false;
        } else {
            longText.assign(text);
            isLong = true;
        }
    }
    std::string_view view() const
    {
        return isLong ? std::string_view(longText) : std::string_view(shortBytes.data(), shortLength);
    }

private:
    static constexpr std::size_t shortCapacity = 31;
    std::array<char, shortCapacity> shortBytes{};
    uint8_t shortLength = 0;
    bool isLong = false;
    std::string longText;
};

// The record every operation works on: the value stack (top at the back), the
// registers (an empty pointer is an empty register) and three code strings.
// Copies share the elements, which are immutable. It knows what changed since
// its last snapshot, so that the next one copies only that.
class CalculatorState {
public:
    ElementStack& stack() { return stackEntries; }
    const ElementStack& stack() const { return stackEntries; }
    // Access for a change: the registers count as changed until the next snapshot.
    engine::ElementVector& registers()
    {
        recordedRegisters.reset();
        return registerEntries;
    }
    const engine::ElementVector& registers() const { return registerEntries; }

    // The stack and the registers as they are now, sharing what is unchanged
    // since the last snapshot or restore. When memory cannot hold it, it
    // throws and the stack and registers stay as they were.
    StateSnapshot snapshot();
    // Puts a snapshot's stack and registers in place of the state's. The stack
    // is taken back whole; only the registers are copied, and when memory
    // cannot hold them it throws and the state stays as it was.
    void restore(const StateSnapshot& snapshot);

    void setOperationCode(const std::string_view& code)
    {
        operation.assign(code);
        ++operationWrites;
    }
    void setErrorCode(const std::string_view& code) { status.assign(code); }
    void setDetail(const std::string_view& text) { detailText.assign(text); }
    // The operation code and the status code of one step, written together.
    void writeCodes(const std::string_view& operationCode, const std::string_view& errorCode)
    {
        setOperationCode(operationCode);
        status.assign(errorCode);
    }
    // How many operation codes have been written, the same one again included:
    // a step after which it is unchanged has not named itself.
    uint64_t operationCodeWrites() const { return operationWrites; }

    std::string operationCode() const { return std::string(operation.view()); }
    std::string errorCode() const { return std::string(status.view()); }
    std::string detail() const { return std::string(detailText.view()); }

private:
    ElementStack stackEntries;
    engine::ElementVector registerEntries;
    // The registers of the last snapshot or restore; null once they changed since.
    std::shared_ptr<const engine::ElementVector> recordedRegisters;
    StateText operation;
    StateText status;
    StateText detailText;
    uint64_t operationWrites = 0;
};

// Runs the work; false when memory ran out on the way.
template <typename Work>
bool memoryHolds(Work&& work)
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Runs the work of one word. When memory runs out on the way, the word is
// refused: the status becomes "TOO_LRGE" and the answer is `refused`. Every
// word makes room for what it adds before it changes anything, so a word that
// throws here has left the stack and the registers as they were. Every word
// writes its operation code before it takes memory, so the refusal stands
// under the word's own title; memory running out before that, while it was not
// yet known what the word is, refuses it as "ERROR", never under the title of
// the word before.
template <typename Answer, typename Work>
Answer refuseWhenOutOfMemory(CalculatorState& state, const Answer& refused, Work&& work)
{
    const uint64_t writesBefore = state.operationCodeWrites();
    Answer answer = refused;
    if (memoryHolds([&] { answer = work(); })) return answer;
    // The codes are short texts: writing them allocates nothing.
    if (state.operationCodeWrites() == writesBefore) state.setOperationCode("ERROR");
    state.setErrorCode("TOO_LRGE");
    return answer;
}

// Stack utilities of the state's stack; n counts from the top (0 = X). Those
// answering bool answer true when they refuse, and then leave the stack
// unchanged. They write no codes. Each opens no more of the stack than it
// changes, so that the next snapshot copies only that.

// Removes the top n entries; refuses when the depth is below n.
bool stackDrop(ElementStack& stack, const uint64_t& n);

// The entry n places below the top. Checks nothing: the caller has made sure
// that n is below the depth.
engine::ElementPtr stackPeek(const ElementStack& stack, const uint64_t& n);

// Pushes the top entry n more times; refuses on an empty stack. A count beyond
// what memory can hold throws before anything changes.
bool stackDuplicateTop(ElementStack& stack, const uint64_t& n);

// Pushes the top n entries again in their order; refuses when n exceeds the depth.
bool stackDuplicateBlock(ElementStack& stack, const uint64_t& n);

// Removes the entry n places below the top; refuses when n is not below the depth.
bool stackRemoveAt(ElementStack& stack, const uint64_t& n);

// Pushes a further pointer to the entry n places below the top; refuses when n
// is not below the depth.
bool stackPick(ElementStack& stack, const uint64_t& n);

// Moves the entry n places below the top up to the top; the entries above it
// each move one place down. Refuses when n is not below the depth.
bool stackRoll(ElementStack& stack, const uint64_t& n);

// Moves the top entry down to n places below the top; the entries it passes
// each move one place up. Refuses when n is not below the depth.
bool stackRolld(ElementStack& stack, const uint64_t& n);

// Exchanges the entries i and j places below the top; refuses when either is
// not below the depth.
bool stackSwap(ElementStack& stack, const uint64_t& i, const uint64_t& j);

// Puts the top entry in place of the one n places below it, then pops the top.
// Refuses when n is 0 or not below the depth.
bool stackUnpick(ElementStack& stack, const uint64_t& n);

// Puts element in place of the entry n places below the top. Checks nothing:
// the caller has made sure that n is below the depth.
void stackReplace(ElementStack& stack, const uint64_t& n, engine::ElementPtr element);
