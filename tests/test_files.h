/*
 * Lets tests read a whole file by its path, or work on a file that exists only in memory. Code
 * that writes to a descriptor can be given fd(), and bytes() then returns what it wrote.
 * memfd_create() ties this to Linux.
 */
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace talvor::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An unnamed file in memory holding `bytes`, as the output's temporary file is on disk.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes = {}) : fd_(::memfd_create("talvor-test", 0)) {
        if (!bytes.empty() && ::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~MemoryFile() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    std::string bytes() const {
        std::string all;
        char buffer[65536];
        for (off_t at = 0;;) {
            // pread() leaves the descriptor's own position alone, so reading back does not disturb
            // later writes.
            const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
            if (got <= 0) return all;
            all.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
    }

private:
    int fd_;
};

}  // namespace talvor::test
