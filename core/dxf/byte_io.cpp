/*
 * Copies out the next unread bytes; the position never passes the size, so the subtraction cannot
 * wrap.
 */
#include "byte_io.h"

#include <algorithm>
#include <cstring>

namespace talvor {

std::ptrdiff_t MemorySource::read(char* data, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size() - pos_);
    if (n > 0) std::memcpy(data, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

}  // namespace talvor
