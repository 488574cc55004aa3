// Undo and redo, JSON output, the display-mode words and the paging words:
// commands on the console rather than on the stack, taken only as a line of
// their own while no question is pending.

#include "console/console_session.h"
#include "console/handler_answer.h"

// Answers Handled, Failed (the page did not move) or NotMine; every word still
// goes on to the word chain until these commands are in.
int32_t ConsoleSession::handleSingleCommand([[maybe_unused]] const std::string& word) { return HandlerAnswer::NotMine; }
