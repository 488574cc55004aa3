#include "console/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <streambuf>

namespace {

// The signals whose default action ends the run while a temporary file may
// exist; the file is removed first.
constexpr std::array<int, 4> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The temporary file that exists now, for the signal handler: written only
// while the ending signals are blocked.
char temporaryInUse[PATH_MAX];
volatile std::sig_atomic_t temporaryExists = 0;

extern "C" void removeTemporaryAndEnd(int signalNumber)
{
    if (temporaryExists != 0) unlink(temporaryInUse);
    // The signal is blocked while its handler runs: raised again with its
    // default action, it ends the run as soon as the handler returns.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Blocks the ending signals for its lifetime, so that the name held for the
// handler and the file it names change together.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signalNumber : endingSignals) sigaddset(&blocked, signalNumber);
        sigprocmask(SIG_BLOCK, &blocked, &previous);
    }
    ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous{};
};

// The handler in place of each ending signal's default action while the
// temporary file exists; a signal the run ignores stays ignored, so that a
// write beyond the file size limit then fails as a write.
class TemporaryFileGuard {
public:
    TemporaryFileGuard()
    {
        struct sigaction handler {};
        handler.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&handler.sa_mask);
        for (const int signalNumber : endingSignals) sigaddset(&handler.sa_mask, signalNumber);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            struct sigaction current {};
            sigaction(endingSignals[i], nullptr, &current);
            replaced[i] = current.sa_handler == SIG_DFL;
            if (replaced[i]) sigaction(endingSignals[i], &handler, nullptr);
        }
    }
    ~TemporaryFileGuard()
    {
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        for (std::size_t i = 0; i < endingSignals.size(); ++i)
            if (replaced[i]) sigaction(endingSignals[i], &defaultAction, nullptr);
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

private:
    std::array<bool, endingSignals.size()> replaced{};
};

// A stream buffer that writes to a file descriptor through a buffer of its
// own: writing allocates nothing.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(const int& descriptor) : descriptor(descriptor)
    {
        setp(buffer.data(), buffer.data() + buffer.size());
    }

protected:
    int_type overflow(int_type character) override
    {
        if (!drain()) return traits_type::eof();
        if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
        return character;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (count < epptr() - pptr()) {
            std::memcpy(pptr(), text, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
            return count;
        }
        // A long piece goes out as it is, after what was gathered.
        if (!drain() || !writeAll(text, static_cast<std::size_t>(count))) return 0;
        return count;
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer.data(), buffer.data() + buffer.size());
        return written;
    }

    bool writeAll(const char* bytes, std::size_t count) const
    {
        while (count > 0) {
            const ssize_t written = ::write(descriptor, bytes, count);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int descriptor;
    std::array<char, 16 * 1024> buffer{};
};

// The mode a new file gets from the process's file mode mask.
mode_t modeOfNewFile()
{
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

unsigned long long randomToken()
{
    unsigned long long token = 0;
    if (getrandom(&token, sizeof token, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof token)) return token;
    // Without the system's random bytes, the clock: the name is still
    // checked to be new when the file is made.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    static unsigned long long calls = 0;
    return (static_cast<unsigned long long>(now.tv_sec) << 30) ^ static_cast<unsigned long long>(now.tv_nsec) ^
           (++calls << 48);
}

// How often a new name is tried when one exists already.
constexpr int nameAttempts = 32;

// Makes the temporary file and holds its name for the signal handler; -1 when
// no name that fits was free or the file cannot be made.
int createTemporary(const std::string& fileName)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const std::string name = temporaryFileName(fileName, randomToken());
        if (name.size() >= sizeof temporaryInUse) return -1;
        const EndingSignalsBlocked blocked;
        std::memcpy(temporaryInUse, name.c_str(), name.size() + 1);
        const int descriptor = createPrivateFile(temporaryInUse);
        if (descriptor >= 0) {
            temporaryExists = 1;
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Removes the temporary file, or gives it the final name; true when renaming failed.
bool finishTemporary(const std::string& fileName, const bool& keep)
{
    const EndingSignalsBlocked blocked;
    bool failed = !keep;
    if (keep && std::rename(temporaryInUse, fileName.c_str()) != 0) failed = true;
    if (failed) unlink(temporaryInUse);
    temporaryExists = 0;
    return failed;
}

// Writes the file's bytes and makes them durable; true when any step failed.
bool writeDurably(const int& descriptor, const std::function<bool(std::ostream&)>& write)
{
    DescriptorBuffer buffer(descriptor);
    std::ostream out(&buffer);
    if (write(out)) return true;
    out.flush();
    if (!out) return true;
    return fchmod(descriptor, modeOfNewFile()) != 0 || fsync(descriptor) != 0;
}

}  // namespace

std::string temporaryFileName(const std::string& fileName, const unsigned long long& token)
{
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%lx.%016llx.tmp", static_cast<unsigned long>(getpid()), token);
    return fileName + suffix;
}

int createPrivateFile(const char* name)
{
    return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool writeFileWhole(const std::string& fileName, const std::function<bool(std::ostream&)>& write)
{
    const TemporaryFileGuard guard;
    const int descriptor = createTemporary(fileName);
    if (descriptor < 0) return true;
    bool failed = true;
    try {
        failed = writeDurably(descriptor, write);
    } catch (...) {
        ::close(descriptor);
        finishTemporary(fileName, false);
        throw;
    }
    if (::close(descriptor) != 0) failed = true;
    return finishTemporary(fileName, !failed);
}
