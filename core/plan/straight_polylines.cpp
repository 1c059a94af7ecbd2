#include "straight_polylines.h"

#include <algorithm>
#include <cmath>

namespace talvor {

StraightPolylines::StraightPolylines(const ContourCollector& collector, double tolerance)
    : segments_(collector.sharedCuts().segments()) {
    const Members& members = collector.members();
    const auto polyline = [&](std::uint32_t e) {
        return members[e].kind == CurveKind::LwPolyline || members[e].kind == CurveKind::Polyline;
    };
    // Only those whose straight segments make up all of their length.
    std::vector<double> straight(members.size(), 0);
    std::vector<std::uint32_t> count(members.size(), 0);
    for (const SharedCuts::Segment& s : segments_) {
        if (!polyline(s.entity)) continue;
        straight[s.entity] += distance(s.a, s.b);
        ++count[s.entity];
    }
    for (std::uint32_t k = 0; k < segments_.size(); ++k) {
        const SharedCuts::Segment& s = segments_[k];
        if (polyline(s.entity) && std::abs(straight[s.entity] - members[s.entity].length) <= tolerance * (1 + count[s.entity])) {
            order_.push_back(k);
        }
    }
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
        const SharedCuts::Segment &p = segments_[x], &q = segments_[y];
        return p.entity != q.entity ? p.entity < q.entity : p.offset < q.offset;
    });
}

StraightPolylines::Piece StraightPolylines::piece(std::size_t k) const {
    const SharedCuts::Segment& s = segments_[order_[k]];
    return {s.a, s.b, s.offset, distance(s.a, s.b), s.entity};
}

StraightPolylines::Range StraightPolylines::of(std::uint32_t entity) const {
    const auto first = std::lower_bound(order_.begin(), order_.end(), entity,
                                        [&](std::uint32_t k, std::uint32_t e) { return segments_[k].entity < e; });
    auto last = first;
    while (last != order_.end() && segments_[*last].entity == entity) ++last;
    return {this, static_cast<std::size_t>(first - order_.begin()), static_cast<std::size_t>(last - order_.begin())};
}

}  // namespace talvor
