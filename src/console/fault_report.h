#pragma once

#include <functional>
#include <ostream>

#include "engine/elements/exceptions.h"

// How the console reports a failure that is no status code: the text goes to
// the stream being drawn into and the user acknowledges it with one key
// before the program stops.

// Flushes what was written to `shown`, then reads one character from
// standard input; returns at once at the end of input.
void waitForKey(std::ostream& shown);

// The fault's code and, on a second line after "From: ", the function it came
// from; then a key wait.
void reportEngineFault(std::ostream& out, const engine::TarvikException& fault);

// Runs action. An engine fault or a standard exception that leaves it is shown
// (as reportEngineFault does, or its text) with a key wait and thrown on; an
// exception of any other kind passes unseen, and so does running out of
// memory, which the caller refuses rather than reports.
void reportAndRethrow(std::ostream& out, const std::function<void()>& action);

// Runs action. An exception that leaves it prints its text ("Unknown
// exception!" for one that is no standard exception), waits for a key and
// answers true.
bool catchUnexpected(std::ostream& out, const std::function<void()>& action);
