#include "resource_budget.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

using Clock = std::chrono::steady_clock;

bool armed = false;
bool exceeded = false;
std::size_t liveBytes = 0;
std::size_t liveLimit = 0;
Clock::time_point deadline;

void* allocate(std::size_t bytes)
{
    if (armed && (bytes > liveLimit || liveBytes > liveLimit - bytes || Clock::now() > deadline)) {
        exceeded = true;
        throw std::bad_alloc();
    }
    // malloc(0) may answer null; operator new must not.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) throw std::bad_alloc();
    if (armed) liveBytes += malloc_usable_size(block);
    return block;
}

void* allocateOrNull(std::size_t bytes) noexcept
{
    try {
        return allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release(void* block) noexcept
{
    // A block handed out before the budget was armed may bring the count
    // short of the truth, never below zero.
    if (armed && block != nullptr) liveBytes -= std::min(liveBytes, malloc_usable_size(block));
    std::free(block);
}

}  // namespace

namespace tarvik_fuzz {

void armResourceBudget(std::size_t bytes, Clock::duration time)
{
    liveBytes = 0;
    liveLimit = bytes;
    deadline = Clock::now() + time;
    exceeded = false;
    armed = true;
}

void disarmResourceBudget() { armed = false; }

bool resourceBudgetExceeded() { return exceeded; }

}  // namespace tarvik_fuzz

// Every form but the over-aligned ones, so that each block is freed by the
// function family that handed it out.
void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocateOrNull(bytes); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
