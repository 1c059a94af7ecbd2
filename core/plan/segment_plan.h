#pragma once

#include <array>

#include "bridge_count.h"
#include "bridge_settings.h"

namespace talvor {

// A point at distance factor / divisor from the line's start, or one of its raw ends.
struct LinePoint {
    enum class Kind { Start, End, Along };
    Kind kind;
    double factor = 0;
    double divisor = 1;

    double distance(double length) const;
};

struct Segment {
    LinePoint from;
    LinePoint to;
};

// The segments one line is written as by the five fixed positions (at most five
// bridges, no corner rule: see BridgeSettings::placesFreely). The only place that decides them, used
// both when counting handles ahead and when writing.
struct SegmentPlan {
    int bridges = 0;
    int overQuarter = 0;  // left out: with them the gaps would take over a quarter of the line
    int count = 0;
    std::array<Segment, 6> segments{};
};

SegmentPlan planSegments(double length, const BridgeSettings& settings);

}  // namespace talvor
