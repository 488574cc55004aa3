#pragma once

#include <istream>
#include <string>

#include "console/console_session.h"

// The two ways the program runs, each answering the process exit status: 0,
// or 1 after the fatal end ("TARVIK terminated by fatal error" on the error
// stream and a wait for one key).

// Loads "config", then draws, prompts and reads lines until an exit word;
// the end of the input and an internal failure are fatal ends. A line that
// memory cannot hold is refused on the screen.
int runInteractive(ConsoleSession& session, const bool& clearsScreen);

enum class LineRead { Read, TooLarge, Ended };

// Reads one line without its line feed. A line that memory cannot hold, even
// once the memory policy (when given) made room as it does for any work, is
// read to its end and dropped (TooLarge), so that the next read starts at the
// next line; Ended when the input has no more or fails.
LineRead readInputLine(std::istream& in, std::string& line, MemoryPolicy* memory = nullptr);

// Runs each argument after the first one that begins with "--" as one line and
// writes the JSON document: to a new file when clearsScreen, else to the error stream.
// A line that memory cannot hold is refused like a word ("TOO_LRGE").
int runBatch(ConsoleSession& session, const char* const* arguments, const bool& clearsScreen);

// The whole run of the program on its argument vector: the options, the one
// session, then the batch or the interactive run. Memory running out where no
// step can be refused (the session cannot be made, a screen cannot be drawn)
// takes the fatal end, as any failure there does; nothing ends the run by an abort.
int runProgram(const char* const* arguments);
