#include "straight_polylines.h"

#include <algorithm>
#include <cmath>

namespace talvor {

StraightPolylines::StraightPolylines(const ContourCollector& collector, double tolerance) {
    const Members& members = collector.members();
    const auto& segments = collector.sharedCuts().segments();
    const auto polyline = [&](std::uint32_t e) {
        return members[e].kind == CurveKind::LwPolyline || members[e].kind == CurveKind::Polyline;
    };
    // Only those whose straight segments make up all of their length.
    std::vector<double> straight(members.size(), 0);
    std::vector<std::uint32_t> count(members.size(), 0);
    for (const SharedCuts::Segment& s : segments) {
        if (!polyline(s.entity)) continue;
        straight[s.entity] += distance(s.a, s.b);
        ++count[s.entity];
    }
    for (const SharedCuts::Segment& s : segments) {
        if (!polyline(s.entity) ||
            !(std::abs(straight[s.entity] - members[s.entity].length) <= tolerance * (1 + count[s.entity]))) {
            continue;
        }
        pieces.push_back({s.a, s.b, s.offset, distance(s.a, s.b), s.entity});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
        return x.entity != y.entity ? x.entity < y.entity : x.from < y.from;
    });
}

std::span<const StraightPolylines::Piece> StraightPolylines::of(std::uint32_t entity) const {
    const auto first = std::lower_bound(pieces.begin(), pieces.end(), entity,
                                        [](const Piece& p, std::uint32_t e) { return p.entity < e; });
    auto last = first;
    while (last != pieces.end() && last->entity == entity) ++last;
    return {first, last};
}

}  // namespace talvor
