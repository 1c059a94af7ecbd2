#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// An output file filled at known offsets by many threads at once. Each copy is
// written with pwrite() from a small buffer of its thread's, except where the
// file lives in memory (tmpfs) and many threads copy: write() into one file is
// serialised by the system, filling mapped pages is not, so there each thread
// copies into a mapping of its own, whose pages it lets go as they fill, so the
// run's memory does not grow with the file. (A file system with blocks behind
// its pages maps a written page's whole folio, up to 2 MiB a fault, and takes
// longer over a fault than over a write.) The file is lengthened ahead of the
// copies in large steps and cut to its length at the end. A page the file
// system cannot take (a full disk) is a failed place(), never a crash: the copy
// into it is abandoned.
class OutputWindows {
public:
    enum class Way { Mapped, Written };
    // How `threads` copy into the file behind `fd`.
    static Way wayFor(int fd, unsigned threads);

    // `fd` open for reading and writing, with `at` bytes already written.
    OutputWindows(int fd, std::uint64_t at, Way way);
    ~OutputWindows();
    OutputWindows(const OutputWindows&) = delete;
    OutputWindows& operator=(const OutputWindows&) = delete;

    // Whether the file can be lengthened and, where the copies are mapped, mapped;
    // where it cannot, write in order instead.
    bool usable();
    // Makes the file reach `end` at least; on one thread, before any place() beyond
    // the old end.
    bool reserve(std::uint64_t end);
    // Copies `bytes` to `offset`, within what is reserved; any thread. False with errorText() set.
    bool place(std::uint64_t offset, std::string_view bytes);
    // Writes the next `size` bytes to `to`, called a slice at a time.
    using Fill = std::function<void(char* to, std::size_t size)>;
    // As the copy above, the `size` bytes from `fill`.
    bool place(std::uint64_t offset, std::size_t size, const Fill& fill);
    // Ends the file at `at`, where the next write() continues.
    bool end(std::uint64_t at);

    std::string errorText() const;

private:
    bool fail(std::string text);
    char* threadSpan();
    bool map(std::uint64_t offset, std::size_t size, const Fill& fill);
    bool write(std::uint64_t offset, std::size_t size, const Fill& fill);

    int fd_;
    Way way_;
    std::uint64_t at_;
    std::uint64_t size_;
    mutable std::mutex mutex_;
    std::string error_;
    std::uint64_t id_;  // told apart from an earlier one at the same address
    std::vector<char*> spans_;  // each thread's mapping of the file now
};

}  // namespace talvor
