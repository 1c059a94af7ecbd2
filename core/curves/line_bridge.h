#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "entity_record.h"
#include "group_pair.h"
#include "pair_stream.h"
#include "segment_plan.h"

namespace talvor {

// Fifteen significant digits, not the full double: the bridge positions are
// defined with this value, and files bridged before must come out the same.
inline constexpr double kPi = 3.14159265358979;

// What the bridging needs to know of one LINE; its other groups stay in its record.
struct LineEntity {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    double length = 0;  // in the XY plane
    double angle = 0;   // radians, 0 to 2 pi
    bool hasHandle = false;
    bool paperSpace = false;  // group 67 = 1: a title block or border, not cut geometry
    unsigned pointGroups = 0;  // which of 10, 20, 11, 21 the record has (kStartX, ...)
    bool pointRepeated = false;  // one of them more than once: only the last one's text is the value
    unsigned shortestTexts = 0;  // which of them are written as the formatter writes their value

    static constexpr unsigned kStartX = 1, kStartY = 2, kEndX = 4, kEndY = 8, kAllPoints = 15;

    // Every LINE starts from the DXF defaults, so a missing group never takes another line's value.
    void reset() { *this = LineEntity{}; }
};

// Takes one group of a LINE; false when a coordinate is not a number.
bool takeLineGroup(LineEntity& line, const GroupPair& pair);

// The length in the XY plane; the angle as well, which only writing segments needs.
void computeLength(LineEntity& line);
void computeAngle(LineEntity& line);

// The cosine and sine of a line's angle, which every inner point of its segments uses.
struct LineTrig {
    double cos = 1;
    double sin = 0;
};

// Computed only when the plan has inner points: lines without bridges need no trigonometry.
LineTrig lineTrig(const LineEntity& line, const SegmentPlan& plan);

}  // namespace talvor
