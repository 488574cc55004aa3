// The yardstick of the deep-stack task: copies a vector of 100,000 shared
// pointers as often as the argument says (0 measures the rest of the process).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    std::vector<std::shared_ptr<long>> source;
    for (long value = 0; value < 100000; ++value) source.push_back(std::make_shared<long>(value));
    unsigned long copied = 0;
    for (long round = 0; round < rounds; ++round) {
        const std::vector<std::shared_ptr<long>> copy = source;
        copied += copy.size();
    }
    // Printed so that the copies have an observable result.
    std::printf("%lu\n", copied);
    return 0;
}
