/*
 * Cuts a line into segments with gaps (bridges) between them and writes each segment as a DXF
 * LINE. Group pairs fill a LineEntity, its end points give length and angle, the length alone
 * decides the plan of segments, and the angle turns the plan's distances into coordinates. The
 * direction must therefore be computed after the last coordinate is taken and before the cosine
 * and sine are.
 */
#include "line_bridge.h"

#include <cmath>

#include "number_text.h"

namespace talvor {

void LineEntity::reset() {
    layer.assign("0");
    linetype.assign("BYLAYER");
    color.assign("256");
    resetPoints();
}

namespace {

// Text that is no number leaves the target as it was.
bool takeNumber(double& target, std::string_view text) {
    const auto number = parseNumber(text);
    if (!number) return false;
    target = *number;
    return true;
}

}  // namespace

// False only for a coordinate that does not parse; groups with other codes are passed over as
// success.
bool takeLineGroup(LineEntity& line, const GroupPair& pair, bool textsToo) {
    const std::string_view code = pair.code;
    if (code == " 10") return takeNumber(line.x1, pair.value);
    if (code == " 20") return takeNumber(line.y1, pair.value);
    if (code == " 11") return takeNumber(line.x2, pair.value);
    if (code == " 21") return takeNumber(line.y2, pair.value);
    if (!textsToo) return true;
    if (code == "  8") line.layer.assign(pair.value);
    else if (code == "  6") line.linetype.assign(pair.value);
    else if (code == " 62") line.color.assign(pair.value);
    return true;
}

// The angle runs counter-clockwise from the x axis, from 0 up to 2 pi. As atan covers only the
// right half plane, dx < 0 adds pi: dx = -1, dy = -1 gives pi + pi / 4. A line of no length gets
// 0.
void computeDirection(LineEntity& line) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    line.length = std::sqrt(dx * dx + dy * dy);
    // The quotient is formed only where dx is not 0, so vertical lines never divide by zero.
    if ((dy == 0 && dx > 0) || (dx > 0 && dy > 0)) line.angle = std::atan(dy / dx);
    else if (dy > 0 && dx == 0) line.angle = kPi / 2;
    else if (dx < 0) line.angle = kPi + std::atan(dy / dx);
    else if (dy < 0 && dx == 0) line.angle = (3 * kPi) / 2;
    else if (dy < 0 && dx > 0) line.angle = 2 * kPi + std::atan(dy / dx);
    else line.angle = 0;
}

// Stops at the first threshold above the length, and a length equal to a threshold has reached it:
// with 10, 20, 30, ... a length of 20 gives 2 bridges.
int bridgeCount(double length, const BridgeSettings& settings) {
    int n = 0;
    while (n < 5 && !(length < settings.thresholds[static_cast<std::size_t>(n)])) ++n;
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
    // The outer bridges are centred e from each end: L = 100, w = 2, e = 10 gives gaps 9 to 11 and
    // 89 to 91.
    const double firstIn = e - w / 2, firstOut = e + w / 2;
    const double lastIn = L - e - w / 2, lastOut = L - e + w / 2;
    switch (n) {
        case 1: p = {at(L - w, 2), at(L + w, 2)}; return 2;
        case 2: p = {at(firstIn), at(firstOut), at(lastIn), at(lastOut)}; return 4;
        case 3:
            p = {at(firstIn), at(firstOut), at(L - w, 2), at(L + w, 2), at(lastIn), at(lastOut)};
            return 6;
        // The centres divide the stretch from e to L - e into thirds: L = 70, e = 5 puts them at
        // 5, 25, 45 and 65, and w = 2 makes the second gap (150 - 6) / 6 = 24 to 26.
        case 4:
            p = {at(firstIn),
                 at(firstOut),
                 at(2 * (e + L) - 3 * w, 6),
                 at(2 * (e + L) + 3 * w, 6),
                 at(4 * L - 2 * e - 3 * w, 6),
                 at(4 * L - 2 * e + 3 * w, 6),
                 at(lastIn),
                 at(lastOut)};
            return 8;
        // Here the stretch is divided into quarters: L = 100, e = 10 gives centres 10, 30, 50, 70
        // and 90. The last pair is lastIn and lastOut over a divisor of 2.
        case 5:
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
    const int cuts = gapPoints(plan.bridges, length, settings.bridgeWidth, settings.edgeDistance, gaps);
    LinePoint from = start();
    // Each step takes one gap start and one gap end; the extra step at i == cuts closes the last
    // segment at the line's end.
    for (int i = 0; i <= cuts; i += 2) {
        const LinePoint to = i < cuts ? gaps[static_cast<std::size_t>(i)] : end();
        // Overlapping bridges can turn a segment around; written, it would fill a gap.
        if (to.distance(length) - from.distance(length) > 0) {
            plan.segments[static_cast<std::size_t>(plan.count++)] = {from, to};
        }
        // Moves on even when the segment was dropped, so count can be less than bridges + 1.
        if (i < cuts) from = gaps[static_cast<std::size_t>(i + 1)];
    }
    return plan;
}

namespace {

// The line's own ends are copied, not computed from the angle, so they carry no rounding error.
void pointValues(const LineEntity& line, const LineTrig& trig, const LinePoint& point, double& x, double& y) {
    switch (point.kind) {
        case LinePoint::Kind::Start:
            x = line.x1;
            y = line.y1;
            return;
        case LinePoint::Kind::End:
            x = line.x2;
            y = line.y2;
            return;
        case LinePoint::Kind::Along:
            x = line.x1 + (point.factor * trig.cos) / point.divisor;
            y = line.y1 + (point.factor * trig.sin) / point.divisor;
            return;
    }
}

void writeNumber(PairWriter& out, std::string_view code, double value) {
    char text[kNumberTextSize];
    out.pair(code, std::string_view(text, formatNumber(value, text)));
}

}  // namespace

// Without bridges the plan holds only the line's start and end, which need no cosine or sine.
LineTrig lineTrig(const LineEntity& line, const SegmentPlan& plan) {
    if (plan.bridges == 0) return {};
    return {std::cos(line.angle), std::sin(line.angle)};
}

// Both z coordinates are written as 0.0, whatever the input line had.
void writeSegment(PairWriter& out, const LineEntity& line, const LineTrig& trig, std::uint64_t handle,
                  const Segment& segment) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pointValues(line, trig, segment.from, x1, y1);
    pointValues(line, trig, segment.to, x2, y2);
    char handleText[kNumberTextSize];
    out.pair("  0", "LINE");
    out.pair("  8", line.layer);
    out.pair("  6", line.linetype);
    out.pair(" 62", line.color);
    out.pair("  5", std::string_view(handleText, formatHandle(handle, handleText)));
    writeNumber(out, " 10", x1);
    writeNumber(out, " 20", y1);
    out.pair(" 30", "0.0");
    writeNumber(out, " 11", x2);
    writeNumber(out, " 21", y2);
    out.pair(" 31", "0.0");
}

}  // namespace talvor
