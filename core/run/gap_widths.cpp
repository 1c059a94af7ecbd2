#include "gap_widths.h"

#include <cmath>

namespace talvor {
namespace {

// Widths equal but for rounding: the pieces' ends are computed.
bool sameWidth(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

}  // namespace

void GapWidths::add(double width, std::uint64_t count) {
    for (std::size_t k = 0; k < kWidths; ++k) {
        if (counts_[k] == 0) widths_[k] = width;
        if (counts_[k] == 0 || sameWidth(widths_[k], width)) {
            counts_[k] += count;
            return;
        }
    }
}

void GapWidths::merge(const GapWidths& other) {
    for (std::size_t k = 0; k < kWidths; ++k) {
        if (other.counts_[k] > 0) add(other.widths_[k], other.counts_[k]);
    }
}

GapWidths::Most GapWidths::most() const {
    Most most;
    for (std::size_t k = 0; k < kWidths; ++k) {
        if (counts_[k] > most.count) most = {widths_[k], counts_[k]};
    }
    return most;
}

void GapWatch::line(Vec2 start, Vec2 end, double length, GapWidths& into) {
    if (previous_ && length > 0 && length_ > 0) {
        const Vec2 direction = (1 / length_) * (end_ - start_);
        const Vec2 step = start - end_;
        const double along = step.x * direction.x + step.y * direction.y;
        const double off = std::abs(step.x * direction.y - step.y * direction.x);
        const Vec2 own = (1 / length) * (end - start);
        const double turn = std::abs(own.x * direction.y - own.y * direction.x);
        const double scale = length_ + length;
        if (along > 0 && along < std::min(length, length_) && off <= 1e-9 * scale && turn <= 1e-9 &&
            own.x * direction.x + own.y * direction.y > 0) {
            into.add(along);
        }
    }
    start_ = start;
    end_ = end;
    length_ = length;
    previous_ = true;
}

}  // namespace talvor
