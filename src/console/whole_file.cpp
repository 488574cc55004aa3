#include "console/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <streambuf>
#include <string_view>
#include <utility>

namespace {

// The signals whose default action ends the run while a temporary file may
// exist; the file is removed first.
constexpr std::array<int, 6> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};

// The temporary file that exists now, for the signal handler: written only
// while the ending signals are blocked. One name suffices: writes are never
// nested, so a run has at most one temporary file at a time.
char temporaryForHandler[PATH_MAX];
volatile std::sig_atomic_t temporaryForHandlerExists = 0;

extern "C" void removeTemporaryAndEnd(int signalNumber)
{
    if (temporaryForHandlerExists != 0) unlink(temporaryForHandler);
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

// The signal actions while a file is written: each ending signal at its
// default action gets the handler that removes the temporary file first (a
// signal the run ignores stays ignored), and the file size signal is ignored,
// so that a write past the file size limit fails as any failed write does
// instead of ending the run with its stack. The earlier actions come back
// afterwards.
class SignalActionsWhileWriting {
public:
    SignalActionsWhileWriting()
    {
        struct sigaction handler {};
        handler.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&handler.sa_mask);
        for (const int signalNumber : endingSignals) sigaddset(&handler.sa_mask, signalNumber);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            sigaction(endingSignals[i], nullptr, &previous[i]);
            if (previous[i].sa_handler == SIG_DFL) sigaction(endingSignals[i], &handler, nullptr);
        }
        struct sigaction ignored {};
        ignored.sa_handler = SIG_IGN;
        sigemptyset(&ignored.sa_mask);
        sigaction(SIGXFSZ, &ignored, &previousForFileSize);
    }
    ~SignalActionsWhileWriting()
    {
        sigaction(SIGXFSZ, &previousForFileSize, nullptr);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) sigaction(endingSignals[i], &previous[i], nullptr);
    }
    SignalActionsWhileWriting(const SignalActionsWhileWriting&) = delete;
    SignalActionsWhileWriting& operator=(const SignalActionsWhileWriting&) = delete;

private:
    std::array<struct sigaction, endingSignals.size()> previous{};
    struct sigaction previousForFileSize {};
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

// The permissions of the regular file the write replaces, else those of a new
// file: a link at the name is replaced, not followed, so what it points to
// does not count.
mode_t modeForFinalName(const std::string& fileName)
{
    struct stat existing {};
    if (lstat(fileName.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 0777;
    return modeOfNewFile();
}

std::string directoryOf(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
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

// What follows the file's name in the name of a temporary file: the process
// number and the token, both in hexadecimal, and ".tmp"; formed in place.
using NameSuffix = std::array<char, 64>;

std::string_view temporaryNameSuffix(const unsigned long long& token, NameSuffix& suffix)
{
    const int length =
        std::snprintf(suffix.data(), suffix.size(), ".%lx.%016llx.tmp", static_cast<unsigned long>(getpid()), token);
    return {suffix.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(suffix.size()) - 1))};
}

// The temporary file of one write, made beside the final name: it either
// takes that name or is removed, also when the write ends by an exception.
// Its name is formed in place, so that writing a file whose name is at hand
// takes no memory.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& fileName) : fileName(fileName), directory(directoryOf(fileName))
    {
        for (int attempt = 0; attempt < nameAttempts; ++attempt)
            if (create(randomToken()) != EEXIST) return;
    }
    ~TemporaryFile()
    {
        if (descriptor >= 0) ::close(descriptor);
        remove();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The open file; -1 when no name that fits was free or it cannot be made.
    int openDescriptor() const { return descriptor; }

    // Closes the file and gives it the final name; true when either failed,
    // the file then removed.
    bool replaceFinalFile()
    {
        const bool closed = ::close(std::exchange(descriptor, -1)) == 0;
        if (!closed || !rename()) {
            remove();
            return true;
        }
        syncDirectory();
        return false;
    }

private:
    // Makes the file under the name of the token and holds the name for the
    // signal handler; answers 0, or the error number when it cannot be made.
    int create(const unsigned long long& token)
    {
        NameSuffix formed;
        const std::string_view suffix = temporaryNameSuffix(token, formed);
        const std::size_t length = fileName.size() + suffix.size();
        if (length >= sizeof temporaryForHandler) return ENAMETOOLONG;
        std::memcpy(name.data(), fileName.data(), fileName.size());
        std::memcpy(name.data() + fileName.size(), suffix.data(), suffix.size());
        name[length] = '\0';
        const EndingSignalsBlocked blocked;
        descriptor = createPrivateFile(name.data());
        if (descriptor < 0) return errno;
        named = true;
        std::memcpy(temporaryForHandler, name.data(), length + 1);
        temporaryForHandlerExists = 1;
        return 0;
    }

    bool rename()
    {
        const EndingSignalsBlocked blocked;
        if (std::rename(name.data(), fileName.c_str()) != 0) return false;
        forget();
        return true;
    }

    void remove()
    {
        if (!named) return;
        const EndingSignalsBlocked blocked;
        unlink(name.data());
        forget();
    }

    void forget()
    {
        named = false;
        temporaryForHandlerExists = 0;
    }

    // Makes the new name durable, so that a file reported written survives a
    // crash of the machine. The file is written either way: a failure here
    // is no failure of the write.
    void syncDirectory() const
    {
        const int directoryDescriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directoryDescriptor < 0) return;
        fsync(directoryDescriptor);
        ::close(directoryDescriptor);
    }

    const std::string& fileName;
    // Formed before anything is written, so that nothing after the rename allocates.
    const std::string directory;
    std::array<char, sizeof temporaryForHandler> name{};
    // Whether the file of that name exists, made here.
    bool named = false;
    int descriptor = -1;
};

// Writes the file's bytes and makes them durable; true when any step failed.
bool writeDurably(const int& descriptor, const std::string& fileName, const std::function<bool(std::ostream&)>& write)
{
    DescriptorBuffer buffer(descriptor);
    std::ostream out(&buffer);
    if (write(out)) return true;
    out.flush();
    if (!out) return true;
    // A file system without modes refuses them: the file then keeps the
    // owner-only mode it was written with, which is no failure of the write.
    fchmod(descriptor, modeForFinalName(fileName));
    return fsync(descriptor) != 0;
}

}  // namespace

std::string temporaryFileName(const std::string& fileName, const unsigned long long& token)
{
    NameSuffix suffix;
    return fileName + std::string(temporaryNameSuffix(token, suffix));
}

int createPrivateFile(const char* name)
{
    return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool writeFileWhole(const std::string& fileName, const std::function<bool(std::ostream&)>& write)
{
    const SignalActionsWhileWriting signalActions;
    TemporaryFile temporary(fileName);
    if (temporary.openDescriptor() < 0) return true;
    if (writeDurably(temporary.openDescriptor(), fileName, write)) return true;
    return temporary.replaceFinalFile();
}
