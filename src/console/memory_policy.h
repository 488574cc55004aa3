#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#include "console/undo_history.h"
#include "engine/elements/element_pool.h"
#include "engine/state/calculator_state.h"

// What the console does when memory runs out, in one place.
//
// Memory for the stack and its screen comes before memory for undo, and the
// screen that shows a refusal can always be drawn: memory is set aside for
// drawing (the reserve), lent to each screen and to the JSON document, and
// held while lines run. While it cannot be taken back, a line that may add to
// what memory holds is refused before any word of it runs (the gate). Held,
// it costs address space and no page; lent to a screen, it costs nothing
// until memory runs short.
//
// Work that runs out of memory is tried again after each stage of making room:
//   1. free memory goes back: the element pool's empty chunks and freed blocks
//      of their own, the heap's free top, and the reserve when it is lent to
//      what runs; else the reserve is taken back;
//   2. the oldest undo steps go, 1, then 2, then 4 and so on, each batch
//      followed by the give-back of stage 1. For a word, only as long as a
//      step holds an element that the snapshot shown does not: that snapshot
//      is never given up, so steps that share every element with it free
//      next to nothing, and are kept. For the reserve, a screen and reading a
//      line, which come before undo, and for the line's snapshot, which is
//      newer than every step, any.
// When the last try fails too, the work is refused by its caller. What the
// refusal may have cost is the undo steps given up on the way. The line's
// snapshot is not refused: the snapshot shown goes too, and the state's is
// taken alone (UndoHistory::startFrom), so that the next line can be undone.
// Nothing else gives up undo steps for want of memory.
//
// The sites that retry so:
//   - every word of a line or of a macro: literal, keyword, angle word,
//     register command (ConsoleSession::runStackWord)
//   - the empty line, which repeats the top of the stack
//   - undo and redo, the mode words, the paging words, "json"
//     (ConsoleSession::runSingleCommand)
//   - the unit conversion and the answers to its questions, the reset and
//     digit-count questions (ConsoleSession::offerToPrompts)
//   - "run": splitting the macro's text; its words retry each as above
//   - configuration lines (ConsoleSession::runConfigLine)
//   - the line's snapshot (ConsoleSession::recordLine)
//   - copying a line: one-word lines, the word buffer, a batch argument, the
//     pieces of an interactive line (readInputLine)
//   - forming a screen, which is written only once it is whole
//   - the JSON document: "json" and batch -j. The file is named in room
//     taken at start and written through buffers of fixed size, so that a
//     document of texts at hand needs no memory at all. Batch -dj is not
//     tried again, as what it wrote to the error stream cannot be taken back:
//     it is written once everything was given back (releaseForTheLastDocument),
//     and memory running out on the way ends the run with the fatal end.
//
// Why a retry cannot double an effect: every work run here takes all the
// memory it needs before it changes anything (an operator builds its result
// before it replaces its operands, a snapshot is made before it is stored, a
// screen is formed before it is written). A work that throws has therefore
// changed nothing, and running it again runs it once. Checked where it is
// cheap: a try after which the stack's depth or top entry differs is not
// tried again, its refusal stands.
class MemoryPolicy {
public:
    // Memory held back from the calculator's words. Most of it is a mapping
    // of its own where the system allows (from a source of its own, as the
    // element pool's chunks), outside the C library's heap: given back and taken back it
    // neither pins the heap's top nor waits for a hole of its size. A few
    // pieces are held in the heap itself, taken with the session, low in it:
    // where the heap cannot grow into the room a mapping leaves (its end
    // walled in by other mappings), the C library asks the system for a
    // megabyte at least, which no mapping of the reserve's size makes room
    // for, while a freed piece serves a screen's small texts at once. When no
    // mapping can be had the rest is taken in pieces too, so that memory freed
    // here and there can hold it; the next time it is taken back, a
    // mapping is tried first again.
    class Reserve {
    public:
        static constexpr std::size_t totalBytes = std::size_t{256} * 1024;
        static constexpr std::size_t pieceBytes = std::size_t{8} * 1024;
        // The pieces always held in the heap, whether or not a mapping is.
        static constexpr std::size_t heapPieces = 8;

        Reserve() { retake(); }
        ~Reserve() { release(); }
        Reserve(const Reserve&) = delete;
        Reserve& operator=(const Reserve&) = delete;

        // Puts another source of the mapping in place, and answers the one it
        // replaced: memory of its own, as the element pool's chunks, in the
        // program; a test counts what is held there, or makes it fail.
        static engine::element_pool::ChunkSource replaceSource(
            const engine::element_pool::ChunkSource& source) noexcept;

        // Gives the memory back for what comes next.
        void release();
        // Takes what it lacks, as much as memory has room for.
        void retake();
        // Whether all of it is held: the heap's pieces, and the mapping or
        // every other piece.
        bool held() const;

    private:
        void releasePiecesFrom(const std::size_t& first);
        void takePieces(const std::size_t& count);

        void* mapping = nullptr;
        // The source the mapping came from, where it goes back.
        void (*giveBack)(void* memory, std::size_t bytes) noexcept = nullptr;
        std::array<void*, totalBytes / pieceBytes> pieces{};
    };

    // While one lives, the reserve is lent to what runs, and taken back at
    // its end. It is handed over when memory runs short on the way (the first
    // stage of making room gives it back), so that lending it to work that
    // needs no more than memory holds costs no system call; or at once, for a
    // work whose room is made around the lending rather than inside it.
    class Lending {
    public:
        enum class Handover { WhenShort, AtOnce };

        explicit Lending(MemoryPolicy& policy, const Handover handover = Handover::WhenShort) : policy(policy)
        {
            if (handover == Handover::AtOnce) policy.reserve.release();
            ++policy.lendings;
        }
        ~Lending()
        {
            --policy.lendings;
            policy.reserve.retake();
        }
        Lending(const Lending&) = delete;
        Lending& operator=(const Lending&) = delete;

    private:
        MemoryPolicy& policy;
    };

    MemoryPolicy(UndoHistory& history, const CalculatorState& state) : history(history), state(state) {}

    // Which undo steps stage 2 may give up: for a word, only while a step
    // holds an element the snapshot shown does not; for the reserve, a
    // screen, reading a line and the line's snapshot, any.
    enum class Steps { HoldingEntriesAlone, Any };

    // Runs the work; when memory runs out on the way, makes room in stages and
    // tries again after each, until it runs or no room is left to make: then
    // the last std::bad_alloc goes on to the caller.
    template <typename Work>
    auto withRoom(Work&& work, Steps steps = Steps::HoldingEntriesAlone);

    // Stage 1 of making room.
    void giveBackFreeMemory();
    // After reset: the reserve's pieces go back with the free memory and are
    // taken again where a fresh session takes them, low in the heap. Taken
    // while memory was full, some of them may lie at its top and keep the
    // free room below them from going back.
    void giveBackAllFreeMemory();
    // The gate: takes the reserve back, making room as withRoom does when it
    // cannot; whether it is held.
    bool retakeReserveMakingRoom();
    // Whether the reserve is held.
    bool reserveHeld() const { return reserve.held(); }
    // Takes the reserve back, when the last screen could not.
    void retakeReserve() { reserve.retake(); }
    // Before the document that ends a batch run: the undo steps and the free
    // memory go back, and the reserve goes to the document for good, as no
    // undo step and no screen is to come: no stage of making room takes it back.
    void releaseForTheLastDocument();
    // Whether a Lending lives: what runs has the memory, and taking it back waits.
    bool lent() const { return lendings > 0; }

private:
    // What a try that threw must leave as it was for another try to be safe.
    struct StackMark {
        std::size_t depth;
        const engine::Element* top;
        bool operator==(const StackMark&) const = default;
    };
    StackMark stackMark() const;
    void giveBackFreeMemory(const bool withTheReserve);
    // Stage 2, one batch: false when no step is left that may go.
    bool giveUpOldestSteps(const uint64_t& count, Steps steps);

    UndoHistory& history;
    const CalculatorState& state;
    Reserve reserve;
    int lendings = 0;
};

template <typename Work>
auto MemoryPolicy::withRoom(Work&& work, const Steps steps)
{
    const StackMark before = stackMark();
    try {
        return work();
    } catch (const std::bad_alloc&) {
        if (stackMark() != before) throw;
        giveBackFreeMemory();
    }
    for (uint64_t batch = 1;; batch *= 2) {
        try {
            return work();
        } catch (const std::bad_alloc&) {
            if (stackMark() != before || !giveUpOldestSteps(batch, steps)) throw;
        }
    }
}
