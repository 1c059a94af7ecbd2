/*
 * Keeps a progress line up to date from a thread of its own, which redraws every 200 ms from
 * atomic counters that the converting threads raise without a lock. The mutex guards the terminal
 * and the stop flag, so a printed message and a redraw never interleave.
 */
#include "progress_line.h"

#include <cmath>

namespace talvor {
namespace {

constexpr auto kRedraw = std::chrono::milliseconds(200);

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string duration(double seconds) {
    // Rounded up, so 61.2 seconds reads "1:02"; there is no hours field, and an hour reads
    // "60:00".
    const auto whole = static_cast<long>(std::ceil(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(bool on, std::uint64_t files, std::uint64_t bytes)
    : on_(on), files_(files), totalBytes_(bytes) {
    if (on_) drawer_ = std::thread([this] { loop(); });
}

ProgressLine::~ProgressLine() {
    if (!on_) return;
    {
        // Set under the mutex, so the drawing thread cannot miss it between testing the flag and
        // going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    drawer_.join();
    // Wiped only after the join, or a last redraw could put the line back.
    const std::lock_guard lock(mutex_);
    clear();
}

std::string ProgressLine::sizeText(double bytes) {
    if (bytes < 1e6) return fixed(bytes / 1e3, 0) + " KB";
    if (bytes < 1e9) return fixed(bytes / 1e6, 1) + " MB";
    return fixed(bytes / 1e9, 2) + " GB";
}

std::string ProgressLine::text(double seconds) const {
    // Capped at the total, so the remaining bytes below cannot go negative.
    const auto bytes = static_cast<double>(std::min<std::uint64_t>(bytes_, totalBytes_));
    std::string line;
    if (files_ > 1) line = std::to_string(filesDone_) + "/" + std::to_string(files_) + " files, ";
    line += sizeText(bytes) + " of " + sizeText(static_cast<double>(totalBytes_));
    // No rate before half a second or without bytes, which also avoids dividing by zero. 30 of 90
    // MB after 10 seconds gives "3.0 MB/s, 0:20 left".
    if (seconds > 0.5 && bytes > 0) {
        const double rate = bytes / seconds;
        line += ", " + sizeText(rate) + "/s, " + duration((static_cast<double>(totalBytes_) - bytes) / rate) + " left";
    }
    return line;
}

void ProgressLine::loop() {
    std::unique_lock lock(mutex_);
    do {
        draw();
    } while (!stop_.wait_for(lock, kRedraw, [this] { return stopping_; }));
}

// Called with the mutex held.
void ProgressLine::draw() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "\r%s\x1b[K", text(seconds).c_str());
    std::fflush(stderr);
}

void ProgressLine::clear() {
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}

void ProgressLine::print(std::FILE* to, const std::string& text) {
    const std::lock_guard lock(mutex_);
    // The line is not redrawn here; the drawing thread brings it back at its next turn.
    if (on_) clear();
    std::fputs(text.c_str(), to);
    std::fflush(to);
}

}  // namespace talvor
