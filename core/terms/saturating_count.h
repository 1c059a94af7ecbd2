#pragma once

#include <cstdint>
#include <limits>

namespace talvor {

// Counts of things placed through nested blocks multiply past 2^64: they stop
// at the largest count instead of wrapping round to a small one.
inline void addTimes(std::uint64_t& total, std::uint64_t n, std::uint64_t times) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(n, times, &product) || __builtin_add_overflow(total, product, &total)) total = kMost;
}

}  // namespace talvor
