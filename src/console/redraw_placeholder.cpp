/*
 * Gives ConsoleSession a redraw that draws nothing and changes nothing.
 */
#include "console/console_session.h"

void ConsoleSession::redraw() {}
