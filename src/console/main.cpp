/*
 * Calls the two platform setup functions, then returns runProgram's result on argv as the exit
 * status.
 */
#include "console/platform.h"
#include "console/program.h"

int main(int, char* argv[])
{
    keepFreedMemory();
    ignoreClosedPipes();
    return runProgram(argv);
}
