#include "segment_plan.h"

namespace talvor {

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
    const double firstIn = e - w / 2, firstOut = e + w / 2;
    const double lastIn = L - e - w / 2, lastOut = L - e + w / 2;
    switch (n) {
        case 1: p = {at(L - w, 2), at(L + w, 2)}; return 2;
        case 2: p = {at(firstIn), at(firstOut), at(lastIn), at(lastOut)}; return 4;
        case 3:
            p = {at(firstIn), at(firstOut), at(L - w, 2), at(L + w, 2), at(lastIn), at(lastOut)};
            return 6;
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
    plan.overQuarter = bridgesOverQuarter(length, settings);
    if (plan.bridges == 0) {
        plan.segments[0] = {start(), end()};
        plan.count = 1;
        return plan;
    }
    std::array<LinePoint, 10> gaps{};
    const int cuts = gapPoints(plan.bridges, length, gapWidth(settings), settings.edgeDistance, gaps);
    LinePoint from = start();
    for (int i = 0; i <= cuts; i += 2) {
        const LinePoint to = i < cuts ? gaps[static_cast<std::size_t>(i)] : end();
        // Overlapping bridges can turn a segment around; written, it would fill a gap.
        if (to.distance(length) - from.distance(length) > 0) {
            plan.segments[static_cast<std::size_t>(plan.count++)] = {from, to};
        }
        if (i < cuts) from = gaps[static_cast<std::size_t>(i + 1)];
    }
    return plan;
}

}  // namespace talvor
