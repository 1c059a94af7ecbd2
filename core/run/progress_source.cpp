#include "progress_source.h"

#include <algorithm>

namespace talvor {

std::ptrdiff_t ProgressSource::read(char* data, std::size_t size) {
    if (stopped_) return -1;
    const std::ptrdiff_t got = source_.read(data, size);
    if (got > 0) thisPass_ += static_cast<std::uint64_t>(got);
    const std::uint64_t total = size_ * static_cast<std::uint64_t>(passes_);
    // A pass may read less than the whole file (it stops at the end marker), or
    // more passes may be made than foreseen: the count never passes the total.
    const std::uint64_t done = total > 0 ? std::min(done_ + thisPass_, total) : done_ + thisPass_;
    if (!progress_(done, total)) {
        stopped_ = true;
        return -1;
    }
    return got;
}

bool ProgressSource::rewind() {
    if (stopped_) return false;
    done_ += std::max(thisPass_, size_);
    thisPass_ = 0;
    return source_.rewind();
}

std::string ProgressSource::errorText() const { return stopped_ ? "stopped" : source_.errorText(); }

}  // namespace talvor
