#pragma once

#include <algorithm>
#include <thread>

namespace talvor {

// Each thread holds a part or two in flight, well below a megabyte: by default no more
// threads than keep a run within 16 MB.
inline constexpr unsigned kMostThreads = 16;

// The threads a run of one drawing works on: as asked, or 0 for the cores, at most kMostThreads.
inline unsigned threadsFor(unsigned asked) {
    return asked > 0 ? asked : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

}  // namespace talvor
