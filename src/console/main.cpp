#include "console/command_line_options.h"
#include "console/console_session.h"
#include "console/platform.h"
#include "console/program.h"

int main(int, char* argv[])
{
    keepFreedMemory();
    ignoreClosedPipes();
    const CommandLineOptions options(argv);
    ConsoleSession session;
    const bool clearsScreen = !options.has('D') && !options.has('d');
    const bool batch = options.has('j') || options.has('J');
    return batch ? runBatch(session, argv, clearsScreen) : runInteractive(session, clearsScreen);
}
