#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace talvor {

// Call it right after the failure, since a later system call may change errno.
std::string systemErrorText() { return std::strerror(errno); }

FileSource::~FileSource() {
    if (fd_ >= 0 && owned_) ::close(fd_);
}

bool FileSource::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = systemErrorText();
        return false;
    }
    return true;
}

std::ptrdiff_t FileSource::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error_ = systemErrorText();
        return -1;
    }
}

// Fails on a pipe, which has no position to set.
bool FileSource::rewind() {
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
    error_ = systemErrorText();
    return false;
}

SpooledSource::~SpooledSource() {
    if (spool_ >= 0) ::close(spool_);
}

namespace {

// An empty TMPDIR counts as unset.
std::string temporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// A file without a name where the system allows; else one whose name is gone at once.
int unnamedTemporary() {
    const std::string dir = temporaryFolder();
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    // mkostemp fills in the X's in place, so the name needs a writable buffer. Once unlinked, the
    // file lives on until its descriptor is closed.
    std::string name = dir + "/talvor-input-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

}  // namespace

bool SpooledSource::open() {
    spool_ = unnamedTemporary();
    if (spool_ >= 0) return true;
    error_ = "cannot keep the input in a temporary file: " + systemErrorText();
    return false;
}

std::ptrdiff_t SpooledSource::failed() {
    error_ = systemErrorText();
    return -1;
}

std::ptrdiff_t SpooledSource::read(char* data, std::size_t size) {
    if (replaying_) {
        for (;;) {
            const ssize_t n = ::read(spool_, data, size);
            if (n >= 0) return n;
            if (errno != EINTR) return failed();
        }
    }
    const std::ptrdiff_t n = stream_.read(data, size);
    if (n < 0) {
        error_ = stream_.errorText();
        return n;
    }
    kept_ += static_cast<std::uint64_t>(n);
    if (kept_ > kMaxBytes) {
        error_ = "the input stream is longer than " + std::to_string(kMaxBytes) + " bytes";
        return -1;
    }
    FdSink spool(spool_);
    if (!spool.write(data, static_cast<std::size_t>(n))) {
        error_ = "cannot keep the input in a temporary file: " + spool.errorText();
        return -1;
    }
    return n;
}

bool SpooledSource::rewind() {
    replaying_ = true;
    if (::lseek(spool_, 0, SEEK_SET) == 0) return true;
    error_ = systemErrorText();
    return false;
}

bool FdSink::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = systemErrorText();
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace talvor
