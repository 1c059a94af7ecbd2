/*
 * Tests points against contours by ray casting without keeping the edges. The constructor sorts
 * the probes, crossEdge looks up those at an edge's height and toggles a pair of probe and contour
 * for each crossing, and holes counts the pairs that remain. A pair means "inside" only once its
 * contour is complete, so holes has to come after the last edge.
 */
#include "hole_finder.h"

#include <algorithm>
#include <tuple>

namespace talvor {

HoleFinder::HoleFinder(std::vector<Probe> probes) : probes_(std::move(probes)) {
    std::sort(probes_.begin(), probes_.end(), [](const Probe& a, const Probe& b) {
        return std::tie(a.layer, a.point.y) < std::tie(b.layer, b.point.y);
    });
}

// Half-open in y (an edge holds its lower end, not its upper one), so a ray
// through a vertex counts one of its two edges.
void HoleFinder::crossEdge(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour) {
    if (a.y == b.y) return;
    if (a.y > b.y) std::swap(a, b);
    const auto low = std::lower_bound(probes_.begin(), probes_.end(), std::tuple(layer, a.y), [](const Probe& p, auto key) {
        return std::tie(p.layer, p.point.y) < key;
    });
    for (auto p = low; p != probes_.end() && p->layer == layer && p->point.y < b.y; ++p) {
        if (p->contour == contour) continue;
        const double x = a.x + (p->point.y - a.y) / (b.y - a.y) * (b.x - a.x);
        // The negated test also skips an x that is NaN.
        if (!(x > p->point.x)) continue;
        // The index in the high half lets holes count by probe with a shift.
        const std::uint64_t key = static_cast<std::uint64_t>(p - probes_.begin()) << 32 | contour;
        if (!inside_.erase(key)) inside_.insert(key);
    }
}

std::vector<std::uint32_t> HoleFinder::holes() const {
    std::vector<std::uint32_t> depth(probes_.size(), 0);
    for (std::uint64_t key : inside_) ++depth[key >> 32];
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        if (depth[i] % 2 == 1) out.push_back(probes_[i].contour);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace talvor
