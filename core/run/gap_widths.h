#pragma once

#include <array>
#include <cstdint>

#include "vec.h"

namespace talvor {

// The gaps between consecutive collinear LINEs of a drawing, by width: a
// drawing bridged already shows many of one width, one between each two pieces
// of a bridged line. The few widths met first are counted; parts of a drawing
// converted apart add up.
class GapWidths {
public:
    void add(double width, std::uint64_t count = 1);
    void merge(const GapWidths& other);
    // The width met most, and how often; a count of 0 when none.
    struct Most {
        double width = 0;
        std::uint64_t count = 0;
    };
    Most most() const;

private:
    static constexpr std::size_t kWidths = 4;
    std::array<double, kWidths> widths_{};
    std::array<std::uint64_t, kWidths> counts_{};
};

// Follows the LINEs of a section one after another: where a LINE goes on along
// the one before it, in its direction, after a gap shorter than either, the gap
// is counted. Any other entity between them breaks the chain.
class GapWatch {
public:
    void line(Vec2 start, Vec2 end, double length, GapWidths& into);
    void other() { previous_ = false; }

private:
    Vec2 start_, end_;
    double length_ = 0;
    bool previous_ = false;
};

}  // namespace talvor
