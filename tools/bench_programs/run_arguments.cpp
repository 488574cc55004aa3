// Starts a program with arguments read from a file, one argument per
// NUL-terminated piece: the benchmark's commands are longer than one argument
// of the benchmark tool may be. Every long command goes through it, the
// calculator and its peers alike, so that its cost is the same on both sides.
// The kernel bounds all arguments together by a quarter of the stack limit (at
// most 6 MB), so the limit is raised first: 100,000 one-number lines come near
// the 2 MB of the usual 8 MB stack.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

void raiseStackLimit()
{
    constexpr rlim_t wanted = rlim_t{256} << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
}

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_arguments FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<char*> arguments;
    for (std::size_t begin = 0; begin < text.size();) {
        arguments.push_back(const_cast<char*>(text.data() + begin));
        begin = text.find('\0', begin) + 1;
        if (begin == 0) break;
    }
    if (!file || arguments.empty() || text.back() != '\0') {
        std::fprintf(stderr, "run_arguments: cannot read %s\n", argv[1]);
        return 2;
    }
    arguments.push_back(nullptr);
    raiseStackLimit();
    execvp(arguments[0], arguments.data());
    std::perror("run_arguments");
    return 127;
}
