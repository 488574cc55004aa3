#include "console/platform.h"

#include "console/memory_policy.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <new>
#include <vector>

#include "support/allocation_failure.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_TEST_SANITIZED 1
#endif
#endif

namespace {

#ifdef TARVIK_TEST_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// The address space the process holds now.
std::size_t addressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

constexpr int heldAnswer = 0;
constexpr int notHeldAnswer = 1;
constexpr int noLimitAnswer = 77;

// In a child whose address space is limited: memory filled with blocks of a
// quarter of the reserve, then every other block freed, so that the memory
// free lies in holes apart from one another, each too small for the whole
// reserve. Answers whether a reserve could then be taken whole.
int reserveAfterFreeingEveryOtherBlockInAChild()
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        constexpr std::size_t room = std::size_t{16} << 20;
        constexpr std::size_t blockBytes = MemoryPolicy::Reserve::totalBytes / 4;
        // Memory the heap already holds free is filled too before the limit strikes.
        std::vector<void*> blocks;
        blocks.reserve(2 * (room + mallinfo2().fordblks) / blockBytes);
        const rlimit limit{addressSpaceBytes() + room, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(noLimitAnswer);
        try {
            // A limit that is not kept (as under an emulator) ends the filling here.
            while (blocks.size() < blocks.capacity()) blocks.push_back(::operator new(blockBytes));
            _exit(noLimitAnswer);
        } catch (const std::bad_alloc&) {
        }
        for (std::size_t i = 0; i < blocks.size(); i += 2) ::operator delete(blocks[i]);
        const MemoryPolicy::Reserve reserve;
        _exit(reserve.held() ? heldAnswer : notHeldAnswer);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// After a stack that took all memory is removed, what it held is free in
// pieces here and there, not in one piece: the memory set aside for drawing
// is taken back from such pieces.
TEST(MemoryReserve, IsTakenBackFromMemoryFreedHereAndThere)
{
    if (sanitized) GTEST_SKIP() << "the address sanitizer cannot run under a limit of the address space";
    const int answer = reserveAfterFreeingEveryOtherBlockInAChild();
    if (answer == noLimitAnswer) GTEST_SKIP() << "the limit of the address space is not kept here";
    EXPECT_EQ(answer, heldAnswer);
}

// Held means all of it: with room for only some of its pieces the reserve is
// not held, so that what waits for it still waits; once room is back, it is.
TEST(MemoryReserve, IsHeldOnlyWhenEveryPieceIs)
{
    MemoryPolicy::Reserve reserve;
    reserve.release();
    {
        const tarvik_test::LittleMemoryLeft memory(MemoryPolicy::Reserve::totalBytes / 2);
        reserve.retake();
        EXPECT_FALSE(reserve.held());
    }
    reserve.retake();
    EXPECT_TRUE(reserve.held());
}

// Lent, the memory stays held until memory runs short: making room then
// gives it to what runs, and it is not taken again while the lending lives.
// Handed over at once, it is given back from the lending's start. The
// lending's end takes it back.
TEST(MemoryReserve, IsGivenBackWhileLentOnceMemoryRunsShort)
{
    UndoHistory history;
    CalculatorState state;
    MemoryPolicy policy(history, state);
    {
        const MemoryPolicy::Lending lending(policy);
        EXPECT_TRUE(policy.lent());
        EXPECT_TRUE(policy.reserveHeld());
        for (int stage = 0; stage < 2; ++stage) {
            policy.giveBackFreeMemory();
            EXPECT_FALSE(policy.reserveHeld());
        }
    }
    EXPECT_FALSE(policy.lent());
    EXPECT_TRUE(policy.reserveHeld());
    {
        const MemoryPolicy::Lending lending(policy, MemoryPolicy::Lending::Handover::AtOnce);
        EXPECT_FALSE(policy.reserveHeld());
    }
    EXPECT_TRUE(policy.reserveHeld());
}

}  // namespace
