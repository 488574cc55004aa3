#pragma once

#include <chrono>
#include <cstddef>

// A bound on what one input may cost, for a target that runs whole console
// sessions: a few words ask for a million-entry matrix, a product of two such
// matrices or a stack that doubles at every word, each as specified and each
// far beyond what a fuzzer can wait for. Linked into such a target, this file
// replaces operator new. While a budget is armed, an allocation that would hold
// more live bytes than the budget allows, or that comes after its time is up,
// fails as memory running out does, with std::bad_alloc; the session then ends
// as it would then, and the target drops the input instead of reporting it.
// (Every calculation allocates its result, so a long one meets the deadline.)
namespace tarvik_fuzz {

void armResourceBudget(std::size_t liveBytes, std::chrono::steady_clock::duration time);
void disarmResourceBudget();
// True once an allocation failed for the armed budget.
bool resourceBudgetExceeded();

}  // namespace tarvik_fuzz
