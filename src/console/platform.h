#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>

// What the console takes from the operating system beside the standard streams.

// Asks the C library to keep the memory a session frees for its next
// elements instead of handing it back to the system and faulting it in again.
void keepFreedMemory();
// Gives the free memory at the top of the heap back to the system, which
// keepFreedMemory has the C library keep otherwise: once memory ran out, what
// the session freed is then there for a block of any size again, mapped or not.
void giveBackFreeHeap();

// Lets a write to a pipe whose reader has gone fail as a stream error, as
// any failed write does, instead of ending the process: a batch run whose
// standard output was closed still writes its JSON file.
void ignoreClosedPipes();

// Clears the screen and homes the cursor when standard output is a terminal.
// False when it is not (a pipe or a file), so the caller writes blank lines instead.
bool clearScreen();

// The local calendar time now; empty when the clock or the time zone fails.
std::optional<std::tm> localCalendarTime();

// Memory held back from the calculator's words, so that what must still work
// when they have taken all the rest (drawing the screen that shows their
// refusal, writing the JSON document) has room. It comes from the C library's
// heap through operator new, like every other allocation: main raises the
// heap's mapping threshold before the session takes it, so that once given
// back it serves any allocation, not an unmapped region only the next block of
// its own size could use. It is taken back in pieces, so that memory freed
// here and there can hold it again, not only memory free in one piece. Taken
// at construction when it can be.
class MemoryReserve {
public:
    // While one lives, the memory is lent to what runs: given back at its
    // start, taken back at its end.
    class Lending {
    public:
        explicit Lending(MemoryReserve& reserve) : reserve(reserve)
        {
            reserve.release();
            ++reserve.lendings;
        }
        ~Lending()
        {
            --reserve.lendings;
            reserve.retake();
        }
        Lending(const Lending&) = delete;
        Lending& operator=(const Lending&) = delete;

    private:
        MemoryReserve& reserve;
    };

    static constexpr std::size_t totalBytes = std::size_t{256} * 1024;
    static constexpr std::size_t pieceBytes = std::size_t{8} * 1024;

    MemoryReserve();
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Gives the memory back for what comes next.
    void release();
    // Takes the pieces it lacks, as many as memory has room for.
    void retake();
    // Whether all of it is held: the block of the start, or every piece.
    bool held() const;
    // Whether a Lending lives: what runs has the memory, and taking it back waits.
    bool lent() const { return lendings > 0; }

private:
    int lendings = 0;
    // The block taken at construction, until it is first released.
    void* whole = nullptr;
    std::array<void*, totalBytes / pieceBytes> pieces{};
};
