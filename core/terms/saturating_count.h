#pragma once

#include <cstdint>
#include <limits>

namespace talvor {

// Counts of things placed through nested blocks multiply past 2^64: they stop
// at the largest count instead of wrapping round to a small one.
inline constexpr std::uint64_t kMostCount = std::numeric_limits<std::uint64_t>::max();

inline std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) { return a > kMostCount - b ? kMostCount : a + b; }

inline std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > kMostCount / b ? kMostCount : a * b;
}

// `n` things `times` over added to `total`.
inline void addTimes(std::uint64_t& total, std::uint64_t n, std::uint64_t times) {
    total = saturatingSum(total, saturatingProduct(n, times));
}

}  // namespace talvor
