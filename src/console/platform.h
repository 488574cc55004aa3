#pragma once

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
