/*
 * Carries out the reserve and the stages of making room that the header declares. The reserve
 * takes its mapping through a file-wide chunk source that a test can swap, and falls back to heap
 * pieces when no mapping can be had. Giving back free memory releases the reserve while it is lent
 * and takes it back otherwise; the gate and the last document build on these steps.
 */
#include "console/memory_policy.h"

#include <algorithm>

#include "console/platform.h"
#include "engine/elements/element_pool.h"

namespace {

constinit engine::element_pool::ChunkSource reserveSource{engine::element_pool::takeMemoryOfItsOwn,
                                                          engine::element_pool::giveMemoryOfItsOwn};

}  // namespace

engine::element_pool::ChunkSource MemoryPolicy::Reserve::replaceSource(
    const engine::element_pool::ChunkSource& source) noexcept
{
    const engine::element_pool::ChunkSource replaced = reserveSource;
    reserveSource = source;
    return replaced;
}

void MemoryPolicy::Reserve::release()
{
    // giveBack is the source's give as it was when the mapping was taken, so a source swapped
    // since then still gets its own memory back.
    if (mapping != nullptr) giveBack(mapping, totalBytes);
    mapping = nullptr;
    releasePiecesFrom(0);
}

void MemoryPolicy::Reserve::releasePiecesFrom(const std::size_t& first)
{
    for (std::size_t index = first; index < pieces.size(); ++index) {
        ::operator delete(pieces[index]);
        pieces[index] = nullptr;
    }
}

void MemoryPolicy::Reserve::retake()
{
    // The heap's pieces come first and are kept whether or not a mapping follows.
    takePieces(heapPieces);
    if (mapping != nullptr) return;
    try {
        // Left untouched: holding it costs address space, no page.
        mapping = reserveSource.take(totalBytes, engine::element_pool::Pages::Untouched);
        giveBack = reserveSource.give;
        // The pieces beyond the heap's go: the mapping holds their room.
        releasePiecesFrom(heapPieces);
        return;
    } catch (const std::bad_alloc&) {
        // No room for a mapping: the pieces, from wherever the heap has room.
    }
    // Slots already held are skipped, so only the gaps are filled.
    takePieces(pieces.size());
}

void MemoryPolicy::Reserve::takePieces(const std::size_t& count)
{
    for (std::size_t index = 0; index < count; ++index) {
        if (pieces[index] != nullptr) continue;
        try {
            pieces[index] = ::operator new(pieceBytes);
        } catch (const std::bad_alloc&) {
            // Stops at the first piece the heap cannot hold; held() then answers false, and a
            // later retake fills the rest.
            return;
        }
    }
}

bool MemoryPolicy::Reserve::held() const
{
    const auto all = [](const auto& begin, const auto& end) {
        return std::all_of(begin, end, [](const void* piece) { return piece != nullptr; });
    };
    const auto heapEnd = pieces.begin() + heapPieces;
    // Of the 32 slots, the first 8 must be held; the other 24 must be held only when there is no
    // mapping.
    return all(pieces.begin(), heapEnd) && (mapping != nullptr || all(heapEnd, pieces.end()));
}

void MemoryPolicy::giveBackFreeMemory() { giveBackFreeMemory(lent()); }

void MemoryPolicy::giveBackAllFreeMemory() { giveBackFreeMemory(true); }

void MemoryPolicy::giveBackFreeMemory(const bool withTheReserve)
{
    if (withTheReserve) reserve.release();
    engine::element_pool::giveBackFreeMemory();
    giveBackFreeHeap();
    // While a Lending lives, taking the reserve back waits for its end.
    if (!lent()) reserve.retake();
}

bool MemoryPolicy::retakeReserveMakingRoom()
{
    reserve.retake();
    if (reserve.held()) return true;
    try {
        // Throwing when the retake is partial makes withRoom make more room; Steps::Any because
        // the reserve comes before undo.
        withRoom(
            [&] {
                reserve.retake();
                if (!reserve.held()) throw std::bad_alloc();
            },
            Steps::Any);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void MemoryPolicy::releaseForTheLastDocument()
{
    history.giveUpOldestSteps(history.storedSteps());
    reserve.release();
    // Lent for good: making room for the document does not take it back.
    ++lendings;
    giveBackFreeMemory();
}

MemoryPolicy::StackMark MemoryPolicy::stackMark() const
{
    const ElementStack& stack = state.stack();
    return {stack.size(), stack.empty() ? nullptr : stack.back().get()};
}

bool MemoryPolicy::giveUpOldestSteps(const uint64_t& count, const Steps steps)
{
    if (history.storedSteps() == 0) return false;
    // For a word, steps that share every element with the snapshot shown are kept.
    if (steps == Steps::HoldingEntriesAlone && !history.stepsHoldElementsAlone()) return false;
    history.giveUpOldestSteps(count);
    giveBackFreeMemory();
    return true;
}
