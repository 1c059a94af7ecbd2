#pragma once

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <utility>

namespace talvor {

// Work on exactly `threads` threads (one at least), the caller's among them,
// however many cores there are: the library gives an arena no more threads than
// the cores unless allowed, and says so on standard error.
class ThreadArena {
public:
    explicit ThreadArena(unsigned threads)
        : allowed_(tbb::global_control::max_allowed_parallelism, threads), arena_(static_cast<int>(threads)) {}

    template <typename Work>
    void execute(Work&& work) {
        arena_.execute(std::forward<Work>(work));
    }

private:
    tbb::global_control allowed_;
    tbb::task_arena arena_;
};

}  // namespace talvor
