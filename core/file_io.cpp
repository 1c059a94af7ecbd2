/*
 * Wraps descriptor calls, retrying reads and writes that a signal interrupts and saving an error's
 * text at once, before another call can change errno.
 */
#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace talvor {

std::string systemErrorText() { return std::strerror(errno); }

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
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
        // Zero means the end of the file; fewer bytes than asked for is no error.
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error_ = systemErrorText();
        return -1;
    }
}

bool FileSource::rewind() {
    // Fails on a pipe, which cannot seek.
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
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
        // A write may take only a part: 60 of 100 bytes leaves 40 for the next turn.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace talvor
