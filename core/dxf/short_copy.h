#pragma once

#include <cstddef>
#include <cstring>

namespace talvor {

namespace detail {

// The first and the last `width` bytes of at least `width`, both read before either is written.
template <std::size_t width>
[[gnu::always_inline]] inline void copyEnds(char* to, const char* from, std::size_t size) {
    char head[width], tail[width];
    std::memcpy(head, from, width);
    std::memcpy(tail, from + size - width, width);
    std::memcpy(to, head, width);
    std::memcpy(to + size - width, tail, width);
}

}  // namespace detail

// Copies the few bytes of a line or a pair, as std::memcpy does, without a
// library call: two fixed-size copies that overlap in the middle, neither
// reaching past either end. Longer runs go to std::memcpy.
[[gnu::always_inline]] inline void copyShort(char* to, const char* from, std::size_t size) {
    if (size > 32) {
        std::memcpy(to, from, size);
    } else if (size >= 16) {
        detail::copyEnds<16>(to, from, size);
    } else if (size >= 8) {
        detail::copyEnds<8>(to, from, size);
    } else if (size >= 4) {
        detail::copyEnds<4>(to, from, size);
    } else {
        for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    }
}

}  // namespace talvor
