#pragma once

// A console session driven line by line, with the standard streams captured
// and operators of the test's own beside the keyword table.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/console_session.h"
#include "console/json_output.h"
#include "support/allocation_failure.h"
#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/stack_contents.h"

// Sets what only the lines set, so that a test can draw any mode, the
// settings outside their values among them.
struct ConsoleSessionTestAccess {
    static void setScreenMode(ConsoleSession& session, const int32_t& mode) { session.currentScreen = mode; }
    static void setAngleMode(ConsoleSession& session, const int32_t& mode) { session.currentAngleMode = mode; }
    static void setJsonFileName(ConsoleSession& session, const std::string& name)
    {
        session.lastJsonFileName.assign(name);
    }
};

namespace tarvik_test {

inline void setScreenMode(ConsoleSession& session, const int32_t& mode)
{
    ConsoleSessionTestAccess::setScreenMode(session, mode);
}
inline void setAngleMode(ConsoleSession& session, const int32_t& mode)
{
    ConsoleSessionTestAccess::setAngleMode(session, mode);
}
inline void setJsonFileName(ConsoleSession& session, const std::string& name)
{
    ConsoleSessionTestAccess::setJsonFileName(session, name);
}

// Points the standard streams at the given buffers; puts them back as they
// were, in a good state, at the end of its scope.
class StandardStreamsRedirected {
public:
    StandardStreamsRedirected(std::streambuf* in, std::streambuf* out, std::streambuf* err)
        : savedIn(std::cin.rdbuf(in)), savedOut(std::cout.rdbuf(out)), savedErr(std::cerr.rdbuf(err))
    {
    }
    ~StandardStreamsRedirected()
    {
        std::cin.rdbuf(savedIn);
        std::cout.rdbuf(savedOut);
        std::cerr.rdbuf(savedErr);
        std::cin.clear();
        std::cout.clear();
        std::cerr.clear();
    }
    StandardStreamsRedirected(const StandardStreamsRedirected&) = delete;
    StandardStreamsRedirected& operator=(const StandardStreamsRedirected&) = delete;

private:
    std::streambuf* savedIn;
    std::streambuf* savedOut;
    std::streambuf* savedErr;
};

// Standard input reads from the given text; standard output and error are
// collected. Restored when the capture ends.
class StreamCapture {
public:
    explicit StreamCapture(const std::string& input = "")
        : input(input), redirected(this->input.rdbuf(), output.rdbuf(), error.rdbuf())
    {
    }

    std::string out() const { return output.str(); }
    std::string err() const { return error.str(); }
    // What standard input still holds.
    std::string unread() { return std::string(std::istreambuf_iterator<char>(input), {}); }

private:
    std::istringstream input;
    std::ostringstream output;
    std::ostringstream error;
    StandardStreamsRedirected redirected;

public:
    // A stream to draw screens into, collected with standard output.
    std::ostream screen{output.rdbuf()};
};

// Standard output and error gathered into room taken before the run, so that
// what the run writes costs it no allocation; what does not fit is dropped.
class FixedCapture : public std::streambuf {
public:
    FixedCapture() { text.reserve(capacity); }
    std::string taken() const { return text; }
    void clear() { text.clear(); }

protected:
    int_type overflow(int_type character) override
    {
        if (!traits_type::eq_int_type(character, traits_type::eof()) && text.size() < capacity)
            text.push_back(traits_type::to_char_type(character));
        return traits_type::not_eof(character);
    }

private:
    static constexpr std::size_t capacity = std::size_t{1} << 20;
    std::string text;
};

// The standard streams of a run: input from the text, output and error into
// fixed captures; put back as they were at the end of the scope.
class RedirectedStreams {
public:
    explicit RedirectedStreams(const std::string& input) : in(input), redirected(in.rdbuf(), &out, &err) {}

    FixedCapture out;
    FixedCapture err;
    // A stream to draw screens into, collected with standard output.
    std::ostream screen{&out};

private:
    std::istringstream in;
    StandardStreamsRedirected redirected;
};

// A fresh directory of the test's own as the working directory, so that the
// files the console writes there ("config", the JSON output) are the test's.
// The previous working directory comes back, and the directory goes with
// everything in it, when the scratch directory ends.
class ScratchDirectory {
public:
    // In the base directory given, or else the temporary directory.
    explicit ScratchDirectory(const std::filesystem::path& base = std::filesystem::temp_directory_path())
        : savedDirectory(std::filesystem::current_path())
    {
        std::random_device source;
        do {
            directory = base / ("tarvik-test-" + std::to_string(source()));
        } while (!std::filesystem::create_directory(directory));
        std::filesystem::current_path(directory);
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(savedDirectory, ignored);
        std::filesystem::remove_all(directory, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Removes the directory while it stays the working directory: no file can
    // be created there any more.
    void removeWhileInside() { std::filesystem::remove_all(directory); }

private:
    std::filesystem::path savedDirectory;
    std::filesystem::path directory;
};

// A directory in memory where there is one, else the temporary directory:
// for tests that write and sync many files, where syncing to a disk would
// cost far more than the test itself.
inline std::filesystem::path memoryBackedDirectory()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                            : std::filesystem::temp_directory_path();
}

// The names in the working directory, sorted.
inline std::vector<std::string> filesHere()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// While one lives, every write to a file fails (the file size limit is 0, and
// the signal that limit sends is ignored, so the write fails as a write).
class FileWritesFail {
public:
    FileWritesFail() : savedAction(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        rlimit none = savedLimit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileWritesFail()
    {
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, savedAction);
    }
    FileWritesFail(const FileWritesFail&) = delete;
    FileWritesFail& operator=(const FileWritesFail&) = delete;

private:
    void (*savedAction)(int);
    rlimit savedLimit{};
};

// A state with all its registers, empty, as a session holds it.
inline CalculatorState stateWithRegisters()
{
    CalculatorState state;
    state.registers().resize(registerCount);
    return state;
}

// The JSON document of a state, written without failing.
inline std::string documentOf(const CalculatorState& state, const engine::StringEngine& settings = {},
                              const int32_t& angleMode = AngleMode::Radian)
{
    std::ostringstream out;
    EXPECT_TRUE(writeStateJson(state, settings, angleMode, out));
    return out.str();
}

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string readFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// An argument vector ended by a null entry, as the program is given it.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> texts) : texts(std::move(texts))
    {
        for (const std::string& text : this->texts) pointers.push_back(text.c_str());
        pointers.push_back(nullptr);
    }
    const char* const* vector() const { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};

// "tarvik_" and the time as digits shaped YYYY_MMDD_HHMMSS, then ".json".
inline bool isJsonFileName(const std::string& name)
{
    const std::string shape = "tarvik_####_####_######.json";
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (shape[i] == '#' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

// An operator whose body the test gives.
class TestOperator final : public engine::StackOperator {
public:
    explicit TestOperator(std::function<bool(CalculatorState&)> body) : body(std::move(body)) {}
    bool operate(CalculatorState& state) override { return body(state); }

private:
    std::function<bool(CalculatorState&)> body;
};

// A screen that ran short of memory, so that the memory set aside for drawing
// went to it, and after which that memory could not be taken back.
inline void redrawLeavingTheDrawingMemoryOut(ConsoleSession& session, std::ostream& out)
{
    const LargeAllocationsFail failing(MemoryPolicy::Reserve::pieceBytes);
    const NthAllocationFails once(1);
    session.redraw(out);
}

// The stack of a state from the bottom, described.
inline std::vector<std::string> describedStack(const CalculatorState& state)
{
    std::vector<std::string> texts;
    for (const engine::ElementPtr& element : state.stack()) texts.push_back(describe(element));
    return texts;
}

class SessionTest : public ::testing::Test {
protected:
    void run(const std::string& line) { session.processLine(line); }
    void run(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) session.processLine(line);
    }

    void expectCodes(const std::string& operationCode, const std::string& errorCode) const
    {
        EXPECT_EQ(session.state().operationCode(), operationCode);
        EXPECT_EQ(session.state().errorCode(), errorCode);
    }

    // The stack from the bottom, described.
    std::vector<std::string> stack() const { return describedStack(session.state()); }

    std::string describeRegister(const std::size_t& index) const
    {
        return describe(session.state().registers().at(index));
    }

    // Sets the stack to the entries in a vector without room to spare, so
    // that one more entry needs a larger vector.
    void setFullStack(const engine::ElementVector& entries)
    {
        session.state().stack() = engine::ElementVector(entries);
        ASSERT_EQ(session.state().stack().capacity(), entries.size());
    }

    // Runs the line while every allocation as large as the stack's vector
    // fails: the stack cannot grow.
    void runWithoutRoomToGrow(const std::string& line)
    {
        const LargeAllocationsFail failing(session.state().stack().size() * sizeof(engine::ElementPtr));
        run(line);
    }

    int32_t prompt() const { return session.pendingInput().state(); }
    uint64_t storedSteps() const { return session.history().storedSteps(); }

    // A keyword of the test's own: "t_push" pushes Integer 7, "t_fail" fails
    // with "T_FAIL", "t_fault" throws an engine fault.
    void addTestKeywords()
    {
        addKeyword("t_push", [](CalculatorState& state) {
            state.setOperationCode("T_PUSH");
            state.stack().push_back(integer(7));
            return false;
        });
        addKeyword("t_fail", [](CalculatorState& state) {
            state.setOperationCode("T_OP");
            state.setErrorCode("T_FAIL");
            return true;
        });
        addKeyword("t_fault", [](CalculatorState&) -> bool {
            throw engine::TechnicalError("NULLPTR", "engine::GeneralProcessor::addBinary");
        });
    }

    void addKeyword(const std::string& keyword, std::function<bool(CalculatorState&)> body)
    {
        session.calculator().operatorMap()[keyword] = std::make_shared<TestOperator>(std::move(body));
    }

    ConsoleSession session;
};

}  // namespace tarvik_test
