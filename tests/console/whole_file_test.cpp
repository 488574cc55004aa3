#include "console/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

// While set, fchmod fails as on a file system without modes; how often it did.
bool modesRefused = false;
int modeChangesRefused = 0;

}  // namespace

// The program's fchmod is this one: the executable's definition is bound
// before the C library's. Unless modes are refused, it does what the C
// library's does.
extern "C" int fchmod(int descriptor, mode_t mode) noexcept
{
    if (modesRefused) {
        ++modeChangesRefused;
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fchmod, descriptor, mode));
}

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
    EXPECT_FALSE(writeText("new.txt", "new\n"));
    umask(saved);
    EXPECT_EQ(permissionsOf("new.txt"), 0640u);
}

// A file that is replaced keeps the permissions its owner gave it; a link at
// the name is replaced by a new file, whatever the file it points to allows.
TEST_F(WholeFile, AReplacedFileKeepsItsPermissions)
{
    const mode_t saved = umask(027);
    for (const mode_t mode : {0600, 0604, 0751}) {
        ASSERT_EQ(chmod("out.txt", mode), 0);
        EXPECT_FALSE(writeText("out.txt", "new\n"));
        EXPECT_EQ(permissionsOf("out.txt"), static_cast<unsigned>(mode));
        EXPECT_EQ(readFile("out.txt"), "new\n");
    }
    std::ofstream("target") << "precious\n";
    ASSERT_EQ(chmod("target", 0600), 0);
    fs::create_symlink("target", "linked.txt");
    EXPECT_FALSE(writeText("linked.txt", "new\n"));
    umask(saved);
    EXPECT_EQ(permissionsOf("linked.txt"), 0640u);
    EXPECT_EQ(permissionsOf("target"), 0600u);
}

// Where the file system refuses modes, the file is still written: it keeps
// the owner-only mode it was written with.
TEST_F(WholeFile, AFileSystemWithoutModesStillGetsTheFile)
{
    ASSERT_EQ(chmod("out.txt", 0644), 0);
    modesRefused = true;
    modeChangesRefused = 0;
    const bool failed = writeText("out.txt", "new\n");
    modesRefused = false;
    EXPECT_GT(modeChangesRefused, 0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(readFile("out.txt"), "new\n");
    EXPECT_EQ(permissionsOf("out.txt"), 0600u);
    EXPECT_EQ(filesHere(), Names{"out.txt"});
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

// O_NOFOLLOW alone refuses only links: a regular file, or a hard link to
// another file, planted at a temporary name is refused because the name exists.
TEST_F(WholeFile, FilesAndHardLinksAtTemporaryNamesAreLeftAlone)
{
    std::ofstream("target") << "precious\n";
    const std::string plantedFile = temporaryFileName("out.txt", 0);
    const std::string plantedLink = temporaryFileName("out.txt", 1);
    std::ofstream(plantedFile) << "planted\n";
    fs::create_hard_link("target", plantedLink);

    for (const std::string& name : {plantedFile, plantedLink}) {
        const int descriptor = createPrivateFile(name.c_str());
        EXPECT_EQ(descriptor, -1) << name;
        if (descriptor >= 0) close(descriptor);
    }
    EXPECT_FALSE(writeText("out.txt", "new\n"));

    EXPECT_EQ(readFile("out.txt"), "new\n");
    EXPECT_EQ(readFile(plantedFile), "planted\n");
    EXPECT_EQ(fs::hard_link_count(plantedFile), 1u);
    EXPECT_EQ(readFile("target"), "precious\n");
    EXPECT_EQ(fs::hard_link_count("target"), 2u);
    EXPECT_EQ(filesHere().size(), 4u);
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
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The quit signal would leave a core file behind.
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

volatile std::sig_atomic_t fileSizeSignalsCaught = 0;

extern "C" void countFileSizeSignal(int) { fileSizeSignalsCaught = fileSizeSignalsCaught + 1; }

// In a child process: writes past a file size limit of 16 bytes, with the
// given action for the file size signal, and raises that signal while
// writing. Answers what went wrong as bits: 1 the write did not fail, 2 the
// action was not restored, 4 the signal reached the handler.
int writePastTheFileSizeLimit(void (*action)(int))
{
    // Should the signal end the child, it leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit sixteenBytes{16, 16};
    setrlimit(RLIMIT_FSIZE, &sixteenBytes);
    std::signal(SIGXFSZ, action);
    const bool failed = writeFileWhole("out.txt", [](std::ostream& out) {
        std::raise(SIGXFSZ);
        out << std::string(1000, 'x') << std::flush;
        return !out;
    });
    struct sigaction after {};
    sigaction(SIGXFSZ, nullptr, &after);
    return (failed ? 0 : 1) | (after.sa_handler == action ? 0 : 2) | (fileSizeSignalsCaught == 0 ? 0 : 4);
}

// The file size limit fails a write like any other failed write: while the
// file is written the signal that limit sends is ignored, so the run goes on,
// and afterwards the signal has its earlier action again.
TEST_F(WholeFile, AWritePastTheFileSizeLimitFailsAndTheRunGoesOn)
{
    const std::array<void (*)(int), 2> actions = {SIG_DFL, countFileSizeSignal};
    for (const auto action : actions) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(writePastTheFileSizeLimit(action));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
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
