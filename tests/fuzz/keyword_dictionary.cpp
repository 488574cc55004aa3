// Prints every keyword of the calculator as a libFuzzer dictionary, so that
// the console target reaches every operator without guessing its name.

#include <cstdio>

#include "engine/calculator/keyword_table.h"

int main()
{
    for (const engine::KeywordEntry& entry : engine::keywordTable) {
        std::putchar('"');
        for (const char character : entry.keyword) {
            if (character == '"' || character == '\\') std::putchar('\\');
            std::putchar(character);
        }
        std::puts("\"");
    }
    return 0;
}
