#pragma once

#include <functional>
#include <ostream>
#include <string>

// Creates or replaces a file whole or not at all. `write` fills a temporary
// file beside it ("NAME.tmp"), which takes the file's name only once all was
// written and flushed; a file of that name keeps its old content until then.
// Answers true when the file could not be written (`write` answering true
// counts as such); the temporary file is then removed, as it is when `write`
// throws, whose exception passes on.
bool writeFileWhole(const std::string& fileName, const std::function<bool(std::ostream&)>& write);
