#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bridge_settings.h"
#include "group_pair.h"
#include "pair_stream.h"

namespace talvor {

// Fifteen significant digits, not the full double: the bridge positions are
// defined with this value, and files bridged before must come out the same.
inline constexpr double kPi = 3.14159265358979;

// The groups of one LINE that its bridged segments carry.
struct LineEntity {
    std::string layer;
    std::string linetype;
    std::string color;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double length = 0;
    double angle = 0;  // radians, 0 to 2 pi

    LineEntity() { reset(); }
    // Every LINE starts from the DXF defaults, so a missing group never takes
    // another line's value. Reuses the strings' storage.
    void reset();
    void resetPoints() { x1 = y1 = x2 = y2 = length = angle = 0; }
};

// Takes one group of a LINE; false when a coordinate is not a number. Counting
// segments needs only the coordinates, so `textsToo` false leaves the texts alone.
bool takeLineGroup(LineEntity& line, const GroupPair& pair, bool textsToo = true);

void computeDirection(LineEntity& line);

// 0 to 5; a line exactly as long as threshold k gets k bridges.
int bridgeCount(double length, const BridgeSettings& settings);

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

// The segments one line is written as. The only place that decides them, used
// both when counting handles ahead and when writing.
struct SegmentPlan {
    int bridges = 0;
    int count = 0;
    std::array<Segment, 6> segments{};
};

SegmentPlan planSegments(double length, const BridgeSettings& settings);

// The cosine and sine of a line's angle, which every inner point of its segments uses.
struct LineTrig {
    double cos = 1;
    double sin = 0;
};

// Computed only when the plan has inner points: lines without bridges need no trigonometry.
LineTrig lineTrig(const LineEntity& line, const SegmentPlan& plan);

// One LINE record of eleven pairs.
void writeSegment(PairWriter& out, const LineEntity& line, const LineTrig& trig, std::uint64_t handle,
                  const Segment& segment);

}  // namespace talvor
