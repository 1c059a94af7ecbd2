/*
 * Replaces a target only once its new content is complete: create() opens a uniquely named file in
 * the same directory, sink() takes the bytes, and commit() syncs, closes and renames, in that
 * order. A writer that buffers over sink() must be flushed before commit(). Failed steps go
 * through fail(), which drops the temporary file.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace talvor {
namespace {

std::string resolveLinks(const std::string& path) {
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

}  // namespace

OutputFile::OutputFile(std::string target) : target_(resolveLinks(target)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail() {
    // Taken before discard(), whose system calls can change errno.
    error_ = systemErrorText();
    discard();
    return false;
}

void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::create() {
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            // No file was created under this name, so discard() must not unlink it.
            temporary_.clear();
            return fail();
        }
    }
    // A replaced file keeps its permissions; a new one gets the usual ones from the umask.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && ::fchmod(fd_, existing.st_mode & 07777) != 0) return fail();
    sink_ = FdSink(fd_);
    return true;
}

bool OutputFile::commit() {
    if (::fsync(fd_) != 0) return fail();
    const int fd = fd_;
    // Cleared before close(), so after a failed close discard() does not close the same number
    // again.
    fd_ = -1;
    if (::close(fd) != 0) return fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail();
    // After the rename the destructor must find nothing to unlink.
    temporary_.clear();
    return true;
}

}  // namespace talvor
