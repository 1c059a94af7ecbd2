#include "output_windows.h"

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <vector>

#include "file_io.h"

namespace talvor {
namespace {

// The file grows ahead of the windows by this much at a time.
constexpr std::uint64_t kGrowth = std::uint64_t{64} << 20;
// How much of a window is filled before its pages are let go.
constexpr std::size_t kSlice = std::size_t{128} << 10;
// How much of a copy is written at a time where the file is not mapped.
constexpr std::size_t kWriteSlice = std::size_t{64} << 10;
// Up to so many threads, copies into a file in memory meet seldom enough on its
// lock that write(), which costs less a byte than a page fault, is the faster
// (two threads a tenth faster and more; from about six, mapped pages are).
constexpr unsigned kMostWritingThreads = 4;

// Volatile: the copy may not be moved out from between setting and clearing it.
thread_local sigjmp_buf* volatile tCopying = nullptr;
struct sigaction gEarlier {};

// A bus error while a window is filled is the file system refusing a page:
// the copy is abandoned. Any other is left to whatever handled it before.
void onBusError(int, siginfo_t*, void*) {
    if (tCopying != nullptr) siglongjmp(*tCopying, 1);
    ::sigaction(SIGBUS, &gEarlier, nullptr);  // the fault comes again, to the earlier handler
}

void catchBusErrors() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gEarlier);
    });
}

// Runs `copy`; false when a bus error cut it short.
template <typename Copy>
bool guarded(Copy copy) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 1) != 0) {
        tCopying = nullptr;
        return false;
    }
    tCopying = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    copy();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tCopying = nullptr;
    return true;
}

std::uint64_t pageSize() {
    static const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// Copies `bytes` to `at` in `window`, letting filled pages go as it goes: a
// mapped page counts as the run's memory until it is.
void copyInSlices(char* window, std::size_t at, std::size_t length, const OutputWindows::Fill& fill) {
    std::size_t released = 0;
    while (length > 0) {
        const std::size_t size = std::min(kSlice, length);
        fill(window + at, size);
        at += size;
        length -= size;
        const std::size_t filled = at / pageSize() * pageSize();
        if (length > 0 && filled > released) {
            ::madvise(window + released, filled - released, MADV_DONTNEED);
            released = filled;
        }
    }
}

// Each thread maps the file as far as the output can reach and copies the next
// parts it holds into that mapping: no mapping made and removed for each part,
// and none whose page faults every thread shares. The mapping is made anew
// after a few parts, which gives back the page tables its windows took. The
// windows are told apart by a number, since a later one may take an earlier
// one's address.
struct ThreadSpan {
    std::uint64_t windows = 0;
    char* span = nullptr;
    int uses = 0;
};
constexpr int kSpanUses = 16;
thread_local ThreadSpan tSpan;
std::atomic<std::uint64_t> gLastWindows{0};

// The file's bytes one thread's mapping reaches: address space only.
constexpr std::uint64_t kSpan = std::uint64_t{1} << 40;

}  // namespace

OutputWindows::Way OutputWindows::wayFor(int fd, unsigned threads) {
    struct statfs system {};
    if (threads <= kMostWritingThreads || ::fstatfs(fd, &system) != 0) return Way::Written;
    return system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC ? Way::Mapped : Way::Written;
}

OutputWindows::OutputWindows(int fd, std::uint64_t at, Way way)
    : fd_(fd), way_(way), at_(at), size_(at), id_(++gLastWindows) {}

OutputWindows::~OutputWindows() {
    for (char* span : spans_) ::munmap(span, kSpan);
}

char* OutputWindows::threadSpan() {
    if (tSpan.windows == id_ && tSpan.uses++ < kSpanUses) return tSpan.span;
    char* const old = tSpan.windows == id_ ? tSpan.span : nullptr;
    tSpan = {};
    if (old != nullptr) ::munmap(old, kSpan);
    void* made = ::mmap(nullptr, kSpan, PROT_WRITE, MAP_SHARED | MAP_NORESERVE, fd_, 0);
    char* const span = made == MAP_FAILED ? nullptr : static_cast<char*>(made);
    {
        const std::lock_guard lock(mutex_);
        if (old != nullptr) spans_.erase(std::find(spans_.begin(), spans_.end(), old));
        if (span != nullptr) spans_.push_back(span);
    }
    if (span != nullptr) tSpan = {id_, span, 1};
    return span;
}

bool OutputWindows::usable() {
    if (!reserve(at_ + 1)) return false;
    if (way_ == Way::Written) return true;
    const std::uint64_t from = at_ / pageSize() * pageSize();
    void* window = ::mmap(nullptr, pageSize(), PROT_WRITE, MAP_SHARED, fd_, static_cast<off_t>(from));
    if (window == MAP_FAILED) {
        // Back to the bytes written, for the writing in order that follows.
        ::ftruncate(fd_, static_cast<off_t>(at_));
        size_ = at_;
        return false;
    }
    ::munmap(window, pageSize());
    return true;
}

bool OutputWindows::reserve(std::uint64_t end) {
    if (end <= size_) return true;
    if (::ftruncate(fd_, static_cast<off_t>(end + kGrowth)) != 0) return fail(systemErrorText());
    size_ = end + kGrowth;
    return true;
}

bool OutputWindows::place(std::uint64_t offset, std::string_view bytes) {
    // Bytes at hand are written as they are, without a copy through the slice.
    if (way_ == Way::Written) {
        return writeAllAt(fd_, bytes.data(), bytes.size(), offset) || fail(systemErrorText());
    }
    return place(offset, bytes.size(), [&bytes](char* to, std::size_t size) {
        std::memcpy(to, bytes.data(), size);
        bytes.remove_prefix(size);
    });
}

bool OutputWindows::place(std::uint64_t offset, std::size_t size, const Fill& fill) {
    if (size == 0) return true;
    return way_ == Way::Mapped ? map(offset, size, fill) : write(offset, size, fill);
}

bool OutputWindows::write(std::uint64_t offset, std::size_t size, const Fill& fill) {
    thread_local std::vector<char> slice(kWriteSlice);
    while (size > 0) {
        const std::size_t length = std::min(size, kWriteSlice);
        fill(slice.data(), length);
        if (!writeAllAt(fd_, slice.data(), length, offset)) return fail(systemErrorText());
        offset += length;
        size -= length;
    }
    return true;
}

bool OutputWindows::map(std::uint64_t offset, std::size_t size, const Fill& fill) {
    catchBusErrors();
    const std::uint64_t from = offset / pageSize() * pageSize();
    const auto at = static_cast<std::size_t>(offset - from);
    const std::size_t length = at + size;
    char* const span = offset + size <= kSpan ? threadSpan() : nullptr;
    // Where the thread has no mapping that reaches, a window of the copy's own.
    void* const own = span != nullptr ? nullptr
                                      : ::mmap(nullptr, length, PROT_WRITE, MAP_SHARED, fd_, static_cast<off_t>(from));
    if (own == MAP_FAILED) return fail(systemErrorText());
    char* const window = span != nullptr ? span + from : static_cast<char*>(own);
    const bool copied = guarded([&] { copyInSlices(window, at, size, fill); });
    if (span != nullptr) ::madvise(window, length, MADV_DONTNEED);
    else ::munmap(own, length);
    return copied || fail("the file system took no more of it (is the disk full?)");
}

bool OutputWindows::end(std::uint64_t at) {
    if (::ftruncate(fd_, static_cast<off_t>(at)) != 0 || ::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0) {
        return fail(systemErrorText());
    }
    return true;
}

bool OutputWindows::fail(std::string text) {
    const std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = std::move(text);
    return false;
}

std::string OutputWindows::errorText() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace talvor
