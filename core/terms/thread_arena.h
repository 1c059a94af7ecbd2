#pragma once

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <cstddef>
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

// work(k) for every k below `count`, in any order: on `threads` threads, or on
// the caller's alone where it is given one.
template <typename Work>
void inParallel(unsigned threads, std::size_t count, Work work) {
    if (threads <= 1 || count < 2) {
        for (std::size_t k = 0; k < count; ++k) work(k);
        return;
    }
    ThreadArena arena(threads);
    arena.execute([&] { tbb::parallel_for(std::size_t{0}, count, work); });
}

}  // namespace talvor
