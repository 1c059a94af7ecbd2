#include "bridge_gaps.h"

#include "line_bridge.h"

namespace talvor {

GapPlan planOpenCurve(double length, const BridgeSettings& settings) {
    const SegmentPlan segments = planSegments(length, settings);
    GapPlan plan;
    plan.bridges = segments.bridges;
    if (segments.bridges == 0) return plan;
    for (int i = 0; i < segments.count; ++i) {
        const Segment& s = segments.segments[static_cast<std::size_t>(i)];
        plan.pieces.push_back({s.from.distance(length), s.to.distance(length)});
    }
    return plan;
}

GapPlan planClosedCurve(double length, const BridgeSettings& settings) {
    GapPlan plan;
    plan.bridges = bridgeCount(length, settings);
    if (plan.bridges == 0) return plan;
    const double spacing = length / plan.bridges;
    const double half = settings.bridgeWidth / 2;
    for (int k = 0; k < plan.bridges; ++k) {
        const double after = (k + 0.5) * spacing + half;
        const double before = k + 1 < plan.bridges ? (k + 1.5) * spacing - half : length + 0.5 * spacing - half;
        // Bridges wider than their spacing leave nothing between them.
        if (before > after) plan.pieces.push_back({after, before});
    }
    return plan;
}

}  // namespace talvor
