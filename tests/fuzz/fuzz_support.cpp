/*
 * Shared setup for the fuzz targets. setUpSessionProcess runs once per process: it makes a scratch
 * directory with mkdtemp and works inside it, points standard input at an empty buffer, and sends
 * output and error into a bounded tail buffer. Around each input, startSessionInput resets the
 * captured text and stream flags, and finishSessionInput empties the directory. fail prints the
 * captured tail and aborts.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <streambuf>

namespace tarvik_fuzz {

namespace {

// Set once by setUpSessionProcess; removeScratchDirectory and finishSessionInput both use it.
std::filesystem::path scratchDirectory;

void removeScratchDirectory()
{
    std::error_code ignored;
    // Moves out of the directory before removing it. Errors are ignored because this runs at
    // process exit.
    std::filesystem::current_path(std::filesystem::temp_directory_path(ignored), ignored);
    std::filesystem::remove_all(scratchDirectory, ignored);
}

// Keeps the last `keep` to 2 * `keep` characters written to it.
class TailBuffer final : public std::streambuf {
public:
    std::string text() const { return buffer; }
    void clear() { buffer.clear(); }

protected:
    int_type overflow(int_type character) override
    {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            buffer.push_back(traits_type::to_char_type(character));
            trim();
        }
        // Returning a value other than eof tells the stream the write succeeded, so the stream
        // never enters a failed state.
        return traits_type::not_eof(character);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        buffer.append(text, static_cast<std::size_t>(count));
        trim();
        return count;
    }

private:
    static constexpr std::size_t keep = 16384;
    void trim()
    {
        // With keep = 16384, once the text exceeds 32768 characters it is cut back to the last
        // 16384. Cutting only then keeps erase calls rare.
        if (buffer.size() > 2 * keep) buffer.erase(0, buffer.size() - keep);
    }
    std::string buffer;
};

TailBuffer capturedOutput;
std::stringbuf emptyInput;

}  // namespace

void setUpSessionProcess()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern then holds the name it made.
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch directory");
    scratchDirectory = pattern;
    std::filesystem::current_path(scratchDirectory);
    std::atexit(removeScratchDirectory);
    std::cin.rdbuf(&emptyInput);
    std::cout.rdbuf(&capturedOutput);
    std::cerr.rdbuf(&capturedOutput);
}

void startSessionInput()
{
    capturedOutput.clear();
    // Clears flags left by the previous input, such as end-of-file on the empty input.
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
}

void finishSessionInput()
{
    // Removes only what is inside the directory; the directory itself stays for the next input.
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory))
        std::filesystem::remove_all(entry.path());
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "==== output before the failure ====\n%s\n==== %s\n", capturedOutput.text().c_str(),
                 what.c_str());
    std::fflush(stderr);
    std::abort();
}

bool splitLines(const uint8_t* data, std::size_t size, std::size_t maxLines, std::vector<std::string>& lines)
{
    lines.clear();
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(input, line);) {
        // Refuses only when a line beyond maxLines exists; a final line without a line feed still
        // counts.
        if (lines.size() == maxLines) return false;
        lines.push_back(line);
    }
    return true;
}

}  // namespace tarvik_fuzz
