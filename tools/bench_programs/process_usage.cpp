// Runs a command and prints on standard error what its process used: its peak
// resident memory in bytes, its processor time in seconds (user and system)
// and its page faults. Standard input and output stay the command's. A small
// program of its own: the peak of a process counts from its fork, so a child
// forked by a large benchmark script would start at the script's size.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: process_usage COMMAND [ARGUMENT ...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("process_usage");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("process_usage");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("process_usage");
        return 2;
    }
    std::fprintf(stderr, "%ld %.6f %ld\n", usage.ru_maxrss * 1024L, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                 usage.ru_minflt + usage.ru_majflt);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
