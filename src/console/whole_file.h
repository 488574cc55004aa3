#pragma once

#include <functional>
#include <ostream>
#include <string>

// Creates or replaces a file whole or not at all. `write` fills a temporary
// file beside it, made new under a name of its own (never an existing file,
// never through a symbolic link, readable by the owner alone while it is
// written), which takes the file's name only once all was written, flushed
// and synced, with the permissions of the regular file it replaces, or else
// the mode a new file gets (where the file system refuses modes, the owner-only
// one it was written with); the directory is synced after, where it can be
// opened, so that a file written survives a crash of the machine. A file of
// that name keeps its old content until then; a symbolic link of that name is
// replaced, not written through. Two writers of one name each write a
// temporary of their own, so the file is always one of the whole documents.
// Answers true when the file could not be written (`write` answering true
// counts as such); the temporary file is then removed, as it is when `write`
// throws, whose exception passes on, and when a signal that ends the run
// (interrupt, quit, termination, hang-up, user signal 1, alarm) at its
// default action comes while it exists: the run then ends as that signal
// would have ended it. The file size limit does not end the
// run: its signal is ignored while the file is written (its earlier action
// back afterwards), so a write past the limit fails as any failed write.
bool writeFileWhole(const std::string& fileName, const std::function<bool(std::ostream&)>& write);

// The name of a temporary file for the file, in its directory: the name
// followed by the process number and the token, both in hexadecimal, and ".tmp".
std::string temporaryFileName(const std::string& fileName, const unsigned long long& token);

// Opens a new file of the name for writing, with the mode 0600: -1 when a file,
// a directory or a symbolic link of that name exists already, or it cannot be
// made. Never opens or changes anything that exists.
int createPrivateFile(const char* name);
