#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace talvor {

// One line on a terminal that says how far a run has come (files, bytes, rate,
// time left) and is written over in place, a few times a second. Lines printed
// through it appear above it. Off, it draws nothing and prints straight through.
class ProgressLine {
public:
    ProgressLine(bool on, std::uint64_t files, std::uint64_t bytes);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void addBytes(std::uint64_t bytes) { bytes_ += bytes; }
    void fileDone() { ++filesDone_; }
    // Prints `text` (with its line end) to `to`, above the progress line.
    void print(std::FILE* to, const std::string& text);

    // "1.5 MB", "230 KB".
    static std::string sizeText(double bytes);
    // The line itself, as it reads after `seconds`.
    std::string text(double seconds) const;

private:
    void draw();
    void clear();
    void loop();

    const bool on_;
    const std::uint64_t files_, totalBytes_;
    std::atomic<std::uint64_t> bytes_{0}, filesDone_{0};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;  // one writer to the terminal at a time
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread drawer_;
};

// One file's bytes on a progress line, as its run reads them over all its
// passes (a run's progress callback, taken by reference); finish() counts
// what a run that ended early did not read.
class FileBytes {
public:
    FileBytes(ProgressLine& line, std::uint64_t size) : line_(line), size_(size) {}
    bool operator()(std::uint64_t done, std::uint64_t total) {
        tell(total > 0 ? size_ * done / total : 0);
        return true;
    }
    void finish() { tell(size_); }

private:
    void tell(std::uint64_t now) {
        if (now <= told_) return;
        line_.addBytes(now - told_);
        told_ = now;
    }
    ProgressLine& line_;
    std::uint64_t size_;
    std::uint64_t told_ = 0;
};

}  // namespace talvor
