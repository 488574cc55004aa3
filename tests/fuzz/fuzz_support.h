#pragma once

// What the fuzz targets share: a scratch working directory of their own, and
// standard streams that neither wait for a key nor flood the fuzzer's output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik_fuzz {

// For the targets that run console sessions. Once per process: a new
// directory under the temporary directory becomes the working directory (and
// goes when the process exits), standard input stands at its end, so that a
// key wait returns at once, and standard output and error keep only their last
// few kilobytes.
void setUpSessionProcess();
// Before each input: forgets what the last one wrote to the standard streams.
void startSessionInput();
// After each input: removes what it wrote into the working directory, so that
// inputs stay independent.
void finishSessionInput();

// Reports a broken promise with the tail of the captured output on the real
// error stream, then aborts so that the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

// The input cut into lines at line feeds; nothing when it has more lines than
// `maxLines`, so that one input cannot run an unbounded session.
bool splitLines(const uint8_t* data, std::size_t size, std::size_t maxLines, std::vector<std::string>& lines);

}  // namespace tarvik_fuzz
