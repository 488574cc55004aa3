#include "console/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::filesHere;
using tarvik_test::readFile;
using tarvik_test::ScratchDirectory;
using Names = std::vector<std::string>;

// Writes the text and answers the stream's state, as the real writers do.
bool writeText(const std::string& fileName, const std::string& text)
{
    return writeFileWhole(fileName, [&](std::ostream& out) {
        out << text;
        return !out;
    });
}

unsigned permissionsOf(const std::string& name)
{
    struct stat status {};
    EXPECT_EQ(lstat(name.c_str(), &status), 0) << name;
    return status.st_mode & 07777;
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(writeText("out.txt", "old\n")); }

    void expectOldFileAlone() const
    {
        EXPECT_EQ(readFile("out.txt"), "old\n");
        EXPECT_EQ(filesHere(), Names{"out.txt"});
    }

    ScratchDirectory scratch;
};

TEST_F(WholeFile, ReplacesTheFileOnlyOnceAllIsWritten)
{
    EXPECT_EQ(readFile("out.txt"), "old\n");
    const bool failed = writeFileWhole("out.txt", [](std::ostream& out) {
        out << "new\n";
        out.flush();
        // While it is written, the file keeps its old text and the new one
        // stands beside it, readable by the owner alone.
        EXPECT_EQ(readFile("out.txt"), "old\n");
        const Names names = filesHere();
        EXPECT_EQ(names.size(), 2u);
        for (const std::string& name : names) {
            if (name == "out.txt") continue;
            EXPECT_TRUE(name.starts_with("out.txt.") && name.ends_with(".tmp")) << name;
            EXPECT_EQ(permissionsOf(name), 0600u);
            EXPECT_EQ(readFile(name), "new\n");
        }
        return !out;
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(readFile("out.txt"), "new\n");
    EXPECT_EQ(filesHere(), Names{"out.txt"});
}

TEST_F(WholeFile, TheFileGetsTheModeOfANewFile)
{
    const mode_t saved = umask(027);
    EXPECT_FALSE(writeText("out.txt", "new\n"));
    umask(saved);
    EXPECT_EQ(permissionsOf("out.txt"), 0640u);
}

TEST_F(WholeFile, AFailedWriteKeepsTheOldFile)
{
    const bool failed = writeFileWhole("out.txt", [](std::ostream& out) {
        out << "half";
        return true;
    });
    EXPECT_TRUE(failed);
    expectOldFileAlone();

    {
        const tarvik_test::FileWritesFail writesFail;
        EXPECT_TRUE(writeText("out.txt", "new\n"));
    }
    expectOldFileAlone();

    // No temporary file can be made where there is no directory.
    EXPECT_TRUE(writeText("gone/out.txt", "new\n"));
    expectOldFileAlone();
}

TEST_F(WholeFile, AnExceptionWhileWritingKeepsTheOldFileAndPassesOn)
{
    const auto throwing = [](std::ostream& out) -> bool {
        out << "half";
        throw std::runtime_error("no text");
    };
    EXPECT_THROW(writeFileWhole("out.txt", throwing), std::runtime_error);
    expectOldFileAlone();
}

// A second run writing the same name while the first is half-way, as two
// runs in one second: each writes a temporary file of its own, and the file
// is always one whole text, never a mix of both.
TEST_F(WholeFile, TwoWritersOfOneNameEachWriteWhole)
{
    const std::string first(100000, 'a');
    const std::string second(50000, 'b');
    const bool firstFailed = writeFileWhole("out.txt", [&](std::ostream& out) {
        out << first.substr(0, first.size() / 2) << std::flush;
        const pid_t other = fork();
        if (other == 0) _exit(writeText("out.txt", second) ? 1 : 0);
        int status = -1;
        EXPECT_EQ(waitpid(other, &status, 0), other);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(readFile("out.txt") == second);
        out << first.substr(first.size() / 2);
        return !out;
    });
    EXPECT_FALSE(firstFailed);
    EXPECT_TRUE(readFile("out.txt") == first);
    EXPECT_EQ(filesHere(), Names{"out.txt"});
}

// Links planted where a temporary file might be made are never followed:
// the files they point to keep their text, the links stay as they were.
TEST_F(WholeFile, SymbolicLinksAtTemporaryNamesAreLeftAlone)
{
    std::ofstream("target") << "precious\n";
    const Names planted = {"out.txt.tmp", temporaryFileName("out.txt", 0), temporaryFileName("out.txt", 1)};
    for (const std::string& name : planted) fs::create_symlink("target", name);
    fs::create_symlink("nowhere", "dangling");

    for (const std::string& name : Names{planted[1], "dangling"}) EXPECT_EQ(createPrivateFile(name.c_str()), -1);
    EXPECT_FALSE(writeText("out.txt", "new\n"));

    EXPECT_EQ(readFile("out.txt"), "new\n");
    EXPECT_EQ(readFile("target"), "precious\n");
    EXPECT_FALSE(fs::exists("nowhere"));
    for (const std::string& name : planted) {
        EXPECT_TRUE(fs::is_symlink(name)) << name;
        EXPECT_EQ(fs::read_symlink(name), "target");
    }
    EXPECT_EQ(filesHere().size(), planted.size() + 3);
}

TEST_F(WholeFile, AFinalNameThatIsALinkIsReplacedNotWrittenThrough)
{
    std::ofstream("target") << "precious\n";
    fs::create_symlink("target", "linked.txt");
    EXPECT_FALSE(writeText("linked.txt", "new\n"));
    EXPECT_FALSE(fs::is_symlink("linked.txt"));
    EXPECT_EQ(readFile("linked.txt"), "new\n");
    EXPECT_EQ(readFile("target"), "precious\n");
}

TEST(TemporaryFileName, StandsBesideTheFileAndNamesTheProcess)
{
    char pid[32];
    std::snprintf(pid, sizeof pid, "%lx", static_cast<unsigned long>(getpid()));
    EXPECT_EQ(temporaryFileName("dir/a.json", 0xABCDEF), "dir/a.json." + std::string(pid) + ".0000000000abcdef.tmp");
    EXPECT_NE(temporaryFileName("a", 1), temporaryFileName("a", 2));
}

// A signal that ends the run while the temporary file exists removes it
// first, and the run still ends by that signal.
TEST_F(WholeFile, ASignalThatEndsTheRunRemovesTheTemporaryFile)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The file size signal would leave a core file behind.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            std::signal(signalNumber, SIG_DFL);
            writeFileWhole("out.txt", [&](std::ostream& out) {
                out << "half" << std::flush;
                std::raise(signalNumber);
                return false;
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signalNumber);
        }
        expectOldFileAlone();
    }
}

// A signal the run ignores stays ignored while a file is written.
TEST_F(WholeFile, AnIgnoredSignalStaysIgnored)
{
    const auto saved = std::signal(SIGHUP, SIG_IGN);
    const bool failed = writeFileWhole("out.txt", [](std::ostream& out) {
        std::raise(SIGHUP);
        out << "new\n";
        return !out;
    });
    std::signal(SIGHUP, saved);
    EXPECT_FALSE(failed);
    EXPECT_EQ(readFile("out.txt"), "new\n");
}

}  // namespace
