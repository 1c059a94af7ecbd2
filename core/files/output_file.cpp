#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "temporary_files.h"

namespace talvor {
namespace {

std::string resolveLinks(const std::string& path) {
    if (path == "-") return path;
    std::error_code ec;
    const auto resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

std::string temporaryName(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + target.filename().string() + ".talvor-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(attempt) + ".tmp";
    return (target.parent_path() / name).string();
}

std::string folderOf(const std::string& target) {
    const auto parent = std::filesystem::path(target).parent_path();
    return parent.empty() ? "." : parent.string();
}

}  // namespace

OutputFile::OutputFile(std::string target, bool unnamedFirst)
    : target_(resolveLinks(target)), unnamedFirst_(unnamedFirst) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail() {
    error_ = systemErrorText();
    discard();
    return false;
}

void OutputFile::discard() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        unregisterTemporary(temporary_.c_str());
    }
    temporary_.clear();
}

bool OutputFile::create() {
    struct stat existing {};
    const bool exists = target_ != "-" && ::stat(target_.c_str(), &existing) == 0;
    if (target_ == "-" || (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))) return createDirect();
    if (!(unnamedFirst_ && createUnnamed()) && !createNamed()) return false;
    // A replaced file keeps its permissions; a new one gets the usual ones from the umask.
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) return fail();
    sink_ = FdSink(fd_);
    return true;
}

bool OutputFile::createDirect() {
    mode_ = Mode::Direct;
    if (target_ == "-") {
        fd_ = STDOUT_FILENO;
        ownsFd_ = false;
    } else {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) return fail();
    }
    sink_ = FdSink(fd_);
    return true;
}

// Naming an unnamed file later goes through /proc; without it there is no way to.
bool OutputFile::createUnnamed() {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0) return false;
    fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    mode_ = Mode::Unnamed;
    return true;
#else
    return false;
#endif
}

// A signal that comes while a temporary file is being made finds it registered.
bool OutputFile::interrupted() {
    error_ = "interrupted";
    discard();
    return false;
}

bool OutputFile::createNamed() {
    mode_ = Mode::Named;
    const SignalGuard guard;
    if (!guard.entered()) return interrupted();
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            return fail();
        }
    }
    registerTemporary(temporary_.c_str());
    return true;
}

// Gives the unnamed file a temporary name beside the target; rename() then
// replaces the target in one step, which linking over an existing name cannot.
bool OutputFile::nameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const SignalGuard guard;
    if (!guard.entered()) return interrupted();
    for (unsigned attempt = 0;; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        registerTemporary(temporary_.c_str());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        unregisterTemporary(temporary_.c_str());
        temporary_.clear();
        if (errno != EEXIST || attempt == 100) return fail();
    }
}

bool OutputFile::prepare() {
    if (mode_ == Mode::Direct) {
        const int fd = fd_;
        fd_ = -1;
        if (ownsFd_ && fd >= 0 && ::close(fd) != 0) return fail();
        return true;
    }
    if (fd_ < 0) return true;  // prepared already
    if (::fsync(fd_) != 0) return fail();
    if (mode_ == Mode::Unnamed && !nameUnnamed()) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail();
    return true;
}

bool OutputFile::place() {
    if (mode_ == Mode::Direct) return true;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail();
    unregisterTemporary(temporary_.c_str());
    temporary_.clear();
    return true;
}

bool OutputFile::commit() { return prepare() && place(); }

}  // namespace talvor
