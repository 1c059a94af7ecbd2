/*
 * Reads the groups of a LINE, derives its length and angle, and plans which segments remain once
 * bridge gaps are cut into it. takeLineGroup must have taken the end points before computeLength
 * and computeAngle run, because both work from the coordinates. The length then goes to
 * planSegments, which gets the number of gaps from bridgeCount and their edges from gapPoints and
 * keeps the stretches between them. lineTrig comes last, as it needs the angle and the plan.
 */
#include "line_bridge.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace talvor {

namespace {

bool takeNumber(double& target, std::string_view text) {
    const auto number = parseNumber(text);
    if (!number) return false;
    target = *number;
    return true;
}

// An end point's coordinate, and whether its text is the one its value is written as.
bool takePoint(LineEntity& line, unsigned group, double& target, std::string_view text) {
    // A second occurrence of the same coordinate marks the line as repeated; its value still
    // replaces the first.
    if (line.pointGroups & group) line.pointRepeated = true;
    line.pointGroups |= group;
    bool shortest = false;
    const auto number = parseNumber(text, shortest);
    if (!number) return false;
    target = *number;
    // The bit is cleared as well as set, so after a repeated group it describes the text whose
    // value was kept.
    line.shortestTexts = shortest ? line.shortestTexts | group : line.shortestTexts & ~group;
    return true;
}

}  // namespace

bool takeLineGroup(LineEntity& line, const GroupPair& pair) {
    switch (pair.group) {
        case 10: return takePoint(line, LineEntity::kStartX, line.x1, pair.value);
        case 20: return takePoint(line, LineEntity::kStartY, line.y1, pair.value);
        case 30: return takeNumber(line.z1, pair.value);
        case 11: return takePoint(line, LineEntity::kEndX, line.x2, pair.value);
        case 21: return takePoint(line, LineEntity::kEndY, line.y2, pair.value);
        case 31: return takeNumber(line.z2, pair.value);
        case 5: line.hasHandle = true; return true;
        case 67: line.paperSpace = isPaperSpaceFlag(pair); return true;
        default: return true;
    }
}

// Measured in the XY plane, without z: from (0, 0, 0) to (3, 4, 12) the length is 5.
void computeLength(LineEntity& line) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    line.length = std::sqrt(dx * dx + dy * dy);
}

// Gives the direction from start to end in radians, counted counter-clockwise from 0 to 2 * pi.
// atan covers just the right half plane, so pi is added for dx < 0 and 2 * pi for the lower right:
// (-1, -1) gives 5 * pi / 4 and (1, -1) gives 7 * pi / 4. A line without extent gets 0.
void computeAngle(LineEntity& line) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    // The quotient is formed only where dx is not 0, so vertical lines never divide by zero.
    if ((dy == 0 && dx > 0) || (dx > 0 && dy > 0)) line.angle = std::atan(dy / dx);
    else if (dy > 0 && dx == 0) line.angle = kPi / 2;
    else if (dx < 0) line.angle = kPi + std::atan(dy / dx);
    else if (dy < 0 && dx == 0) line.angle = (3 * kPi) / 2;
    else if (dy < 0 && dx > 0) line.angle = 2 * kPi + std::atan(dy / dx);
    else line.angle = 0;
}

// Counts thresholds from the first and stops at one the length does not reach, so they have to
// ascend: 10, 20, 40, 80, 160 and length 50 give 3. A negative minLength switches that limit off.
int bridgeCount(double length, const BridgeSettings& settings) {
    int n = 0;
    while (n < 5 && !(length < settings.thresholds[static_cast<std::size_t>(n)])) ++n;
    if (settings.minLength >= 0 && length < settings.minLength) return 0;
    const double least = settings.minLength >= 0 ? settings.minLength : settings.thresholds[0];
    if (settings.spacing > 0 && !(length < least)) {
        const double spaced = std::ceil(length / settings.spacing);
        // Spacing can raise the count but not lower it: length 50 at spacing 20 asks for ceil(2.5)
        // = 3. The comparison is made in double before the cast, since a huge quotient would not
        // fit an int.
        n = std::max(n, spaced < kMaxBridges ? static_cast<int>(spaced) : kMaxBridges);
    }
    return n;
}

double LinePoint::distance(double length) const {
    switch (kind) {
        case Kind::Start: return 0;
        case Kind::End: return length;
        case Kind::Along: return factor / divisor;
    }
    return 0;
}

namespace {

constexpr LinePoint start() { return {LinePoint::Kind::Start}; }
constexpr LinePoint end() { return {LinePoint::Kind::End}; }
constexpr LinePoint at(double factor, double divisor = 1) { return {LinePoint::Kind::Along, factor, divisor}; }

// The cut points between segments, in order from the start: gap start, gap end, ...
int gapPoints(int n, double L, double w, double e, std::array<LinePoint, 10>& p) {
    // The edge distance runs to the middle of the outer gaps: L = 100, w = 4, e = 10 cut 8 to 12
    // and 88 to 92.
    const double firstIn = e - w / 2, firstOut = e + w / 2;
    const double lastIn = L - e - w / 2, lastOut = L - e + w / 2;
    switch (n) {
        case 1: p = {at(L - w, 2), at(L + w, 2)}; return 2;
        case 2: p = {at(firstIn), at(firstOut), at(lastIn), at(lastOut)}; return 4;
        case 3:
            p = {at(firstIn), at(firstOut), at(L - w, 2), at(L + w, 2), at(lastIn), at(lastOut)};
            return 6;
        case 4:
            // The inner gaps split the stretch between the outer middles in three. With the same
            // numbers their middles are 220 / 6 = 36.67 and 380 / 6 = 63.33.
            p = {at(firstIn),
                 at(firstOut),
                 at(2 * (e + L) - 3 * w, 6),
                 at(2 * (e + L) + 3 * w, 6),
                 at(4 * L - 2 * e - 3 * w, 6),
                 at(4 * L - 2 * e + 3 * w, 6),
                 at(lastIn),
                 at(lastOut)};
            return 8;
        case 5:
            // Here that stretch is split in four, with middles at 10, 30, 50, 70 and 90.
            p = {at(firstIn),
                 at(firstOut),
                 at(2 * e + L - 2 * w, 4),
                 at(2 * e + L + 2 * w, 4),
                 at(L - w, 2),
                 at(L + w, 2),
                 at(3 * L - 2 * e - 2 * w, 4),
                 at(3 * L - 2 * e + 2 * w, 4),
                 at(2 * L - 2 * e - w, 2),
                 at(2 * L - 2 * e + w, 2)};
            return 10;
        default: return 0;
    }
}

}  // namespace

SegmentPlan planSegments(double length, const BridgeSettings& settings) {
    SegmentPlan plan;
    plan.bridges = bridgeCount(length, settings);
    if (plan.bridges == 0) {
        plan.segments[0] = {start(), end()};
        plan.count = 1;
        return plan;
    }
    std::array<LinePoint, 10> gaps{};
    const int cuts = gapPoints(plan.bridges, length, gapWidth(settings), settings.edgeDistance, gaps);
    LinePoint from = start();
    // Steps over the gap starts; the extra round at i == cuts adds the segment up to the line's
    // end. Two gaps give 0 to 8, 12 to 88 and 92 to 100.
    for (int i = 0; i <= cuts; i += 2) {
        const LinePoint to = i < cuts ? gaps[static_cast<std::size_t>(i)] : end();
        // Overlapping bridges can turn a segment around; written, it would fill a gap.
        if (to.distance(length) - from.distance(length) > 0) {
            plan.segments[static_cast<std::size_t>(plan.count++)] = {from, to};
        }
        // Moves on even when a segment was dropped. With L = 10, w = 4, e = 4 the gaps 2 to 6 and
        // 4 to 8 overlap: 6 to 4 is left out, and 0 to 2 and 8 to 10 remain.
        if (i < cuts) from = gaps[static_cast<std::size_t>(i + 1)];
    }
    return plan;
}

// An uncut line has just its Start and End points, which need no direction, so no cosine or sine
// is worked out for it.
LineTrig lineTrig(const LineEntity& line, const SegmentPlan& plan) {
    if (plan.bridges == 0) return {};
    return {std::cos(line.angle), std::sin(line.angle)};
}

}  // namespace talvor
