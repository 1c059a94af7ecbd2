#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace talvor {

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

bool FileSource::rewind() {
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
    error_ = systemErrorText();
    return false;
}

SpooledSource::~SpooledSource() {
    if (spool_ >= 0) ::close(spool_);
}

namespace {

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
    // What was kept is read again from the file, and what the stream holds beyond it from the stream.
    while (replaying_ && replayedTo_ < kept_) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, kept_ - replayedTo_));
        const ssize_t n = ::pread(spool_, data, wanted, static_cast<off_t>(replayedTo_));
        if (n > 0) {
            replayedTo_ += static_cast<std::uint64_t>(n);
            return n;
        }
        if (n == 0) return 0;
        if (errno != EINTR) return failed();
    }
    const std::ptrdiff_t n = stream_.read(data, size);
    if (n < 0) {
        error_ = stream_.errorText();
        return n;
    }
    kept_ += static_cast<std::uint64_t>(n);
    replayedTo_ = kept_;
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
    replayedTo_ = 0;
    return true;
}

bool FdSink::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdSink::fail() {
    error_ = systemErrorText();
    return false;
}

bool writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool FdSink::writeAt(const char* data, std::size_t size, std::uint64_t offset) {
    return writeAllAt(fd_, data, size, offset) || fail();
}

// The bytes from `from` to `end` move `by` bytes; a move toward the end starts
// from the last buffer, so that no byte is overwritten before it is moved.
bool FdSink::moveTail(std::uint64_t from, std::uint64_t end, std::int64_t by) {
    constexpr std::uint64_t kBuffer = std::uint64_t{1} << 20;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(kBuffer, std::max<std::uint64_t>(end - from, 1))));
    std::uint64_t done = 0;
    while (done < end - from) {
        const std::uint64_t size = std::min<std::uint64_t>(buffer.size(), end - from - done);
        const std::uint64_t at = by > 0 ? end - done - size : from + done;
        std::uint64_t got = 0;
        while (got < size) {
            const ssize_t n = ::pread(fd_, buffer.data() + got, static_cast<std::size_t>(size - got),
                                      static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? fail() : (error_ = "the file ended early", false);
            got += static_cast<std::uint64_t>(n);
        }
        if (!writeAt(buffer.data(), static_cast<std::size_t>(size), at + static_cast<std::uint64_t>(by))) return false;
        done += size;
    }
    return true;
}

bool FdSink::rewrite(std::uint64_t offset, std::size_t size, std::string_view text) {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) return fail();
    const auto fileEnd = static_cast<std::uint64_t>(end);
    if (offset > fileEnd || size > fileEnd - offset) {
        error_ = "no such bytes to rewrite";
        return false;
    }
    const std::int64_t by = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(size);
    if (by != 0 && !moveTail(offset + size, fileEnd, by)) return false;
    if (!writeAt(text.data(), text.size(), offset)) return false;
    const auto newEnd = static_cast<off_t>(static_cast<std::int64_t>(fileEnd) + by);
    if (by < 0 && ::ftruncate(fd_, newEnd) != 0) return fail();
    return ::lseek(fd_, newEnd, SEEK_SET) >= 0 || fail();
}

}  // namespace talvor
