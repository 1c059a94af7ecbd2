#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "contour_plan.h"

// Where an open contour ends on the side of a LINE (a line across a part, ending
// on its outline), the LINE's contour is cut there into edges of the graph of
// faces, and the open contour becomes an edge too: the pieces each side of it
// are faces of their own.
namespace talvor {

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;

// LINEs by the cells of a grid they pass through: a point's LINEs nearby are
// those of its cell and the eight round it.
class LineGrid {
public:
    LineGrid(const Members& members, double tolerance) {
        double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
        std::size_t lines = 0;
        for (const ContourMember& m : members) {
            if (m.kind != CurveKind::Line || m.closed) continue;
            ++lines;
            for (Vec2 p : {m.start, m.end}) {
                lowX = std::min(lowX, p.x), lowY = std::min(lowY, p.y), highX = std::max(highX, p.x), highY = std::max(highY, p.y);
            }
        }
        if (lines == 0) return;
        originX_ = lowX, originY_ = lowY;
        const double span = std::max(highX - lowX, highY - lowY);
        cell_ = std::max({tolerance * 2, span / std::max(1.0, std::sqrt(static_cast<double>(lines))), 1e-300});
        for (std::uint32_t i = 0; i < members.size(); ++i) {
            const ContourMember& m = members[i];
            if (m.kind != CurveKind::Line || m.closed) continue;
            const int steps = static_cast<int>(std::min(4096.0, std::ceil(2 * distance(m.start, m.end) / cell_))) + 1;
            std::uint64_t last = ~std::uint64_t{0};
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                const std::uint64_t key = keyOf({m.start.x + (m.end.x - m.start.x) * t, m.start.y + (m.end.y - m.start.y) * t}, 0, 0);
                if (key != last) cells_[key].push_back(i);
                last = key;
            }
        }
    }
    // Visits LINEs near p until `visit` says found; a crowded cell (every LINE
    // within a tolerance as large as the drawing) is looked at in part only, so
    // the work stays linear however the LINEs crowd.
    template <typename Visit>
    void near(Vec2 p, Visit visit) const {
        constexpr std::size_t kLooked = 256;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto at = cells_.find(keyOf(p, dx, dy));
                if (at == cells_.end()) continue;
                const std::size_t n = std::min(at->second.size(), kLooked);
                for (std::size_t k = 0; k < n; ++k) {
                    if (visit(at->second[k])) return;
                }
            }
        }
    }

private:
    std::uint64_t keyOf(Vec2 p, int dx, int dy) const {
        const auto index = [&](double v) {
            return static_cast<std::int64_t>(std::clamp(std::floor(v / cell_), -1e9, 1e9));
        };
        const auto x = static_cast<std::uint32_t>(index(p.x - originX_) + dx), y = static_cast<std::uint32_t>(index(p.y - originY_) + dy);
        return std::uint64_t{x} << 32 | y;
    }
    double originX_ = 0, originY_ = 0, cell_ = 1;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

}  // namespace

void ContourPlan::addTees(const ContourCollector& collector, double tolerance) {
    if (looseEnds_.empty()) return;
    const Members& members = collector.members();
    const LineGrid grid(members, tolerance);
    std::unordered_map<std::uint32_t, std::vector<double>> cuts;
    std::unordered_map<std::uint32_t, int> loose, met;  // by contour: its loose ends, and those on a LINE's side
    for (const LooseEnd& end : looseEnds_) {
        ++loose[end.contour];
        if (!(members[end.entity].length > tolerance)) continue;  // a piece of no length ends nowhere
        grid.near(end.point, [&](std::uint32_t i) {
            const ContourMember& m = members[i];
            if (i == end.entity || m.layer != members[end.entity].layer) return false;
            const double t = nearestAlong(m.start, m.end, end.point), along = t * m.length;
            const Vec2 q{m.start.x + (m.end.x - m.start.x) * t, m.start.y + (m.end.y - m.start.y) * t};
            if (!(distance(q, end.point) <= tolerance) || !(along > tolerance) || !(along < m.length - tolerance)) return false;
            const Placement& p = placements_[i];
            cuts[p.contour].push_back(p.offset + (p.reversed ? m.length - along : along));
            ++met[end.contour];
            return true;
        });
    }
    looseEnds_ = {};
    std::vector<std::uint32_t> contours;
    for (const auto& [contour, at] : cuts) contours.push_back(contour);
    for (const auto& [contour, count] : met) {
        if (count == loose[contour] && !cuts.contains(contour)) contours.push_back(contour);
    }
    if (contours.empty()) return;
    std::sort(contours.begin(), contours.end());
    std::vector<std::vector<double>> cutsOf;
    for (std::uint32_t c : contours) {
        std::vector<double> at = cuts.contains(c) ? cuts[c] : std::vector<double>{};
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        cutsOf.push_back(std::move(at));
    }
    splitEdges(collector, std::move(contours), cutsOf);
}

// Each contour's edges between its cuts (and its ends, an open one), in place
// of the edge it was, where it was one.
void ContourPlan::splitEdges(const ContourCollector& collector, std::vector<std::uint32_t> contours,
                             const std::vector<std::vector<double>>& cuts) {
    const Members& members = collector.members();
    const auto& directions = collector.directions();
    // The entities of those contours, in order along each.
    std::vector<std::vector<std::uint32_t>> entities(contours.size());
    for (std::uint32_t e = 0; e < placements_.size(); ++e) {
        const auto at = std::lower_bound(contours.begin(), contours.end(), placements_[e].contour);
        if (at != contours.end() && *at == placements_[e].contour) entities[static_cast<std::size_t>(at - contours.begin())].push_back(e);
    }
    // Their whole-contour edges go: they come back cut.
    std::vector<bool> replaced(lengths_.size(), false);
    for (std::uint32_t c : contours) replaced[c] = true;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < graphEdges_.size(); ++e) {
        if (replaced[edgeContour_[e]]) continue;
        graphEdges_[kept] = graphEdges_[e];
        edgeContour_[kept] = edgeContour_[e];
        edgeFrom_[kept++] = edgeFrom_[e];
    }
    graphEdges_.resize(kept);
    edgeContour_.resize(kept);
    edgeFrom_.resize(kept);
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const std::uint32_t contour = contours[k];
        auto& list = entities[k];
        std::sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) { return placements_[a].offset < placements_[b].offset; });
        const double length = lengths_[contour];
        const bool closed = closed_[contour];
        // An entity's way along the contour: its entry and exit points and directions.
        const auto entry = [&](std::uint32_t e) { return placements_[e].reversed ? members[e].end : members[e].start; };
        const auto exit = [&](std::uint32_t e) { return placements_[e].reversed ? members[e].start : members[e].end; };
        const auto leaving = [&](std::uint32_t e) {
            return placements_[e].reversed ? directions[e].end + kHalfTurn : static_cast<double>(directions[e].start);
        };
        const auto arriving = [&](std::uint32_t e) {
            return placements_[e].reversed ? directions[e].start + kHalfTurn : static_cast<double>(directions[e].end);
        };
        // The entity at a place along the contour (the one it starts, at a joint), and the point there.
        const auto entityAt = [&](double s) {
            const auto it = std::upper_bound(list.begin(), list.end(), s,
                                             [&](double v, std::uint32_t e) { return v < placements_[e].offset; });
            return it == list.begin() ? list.front() : *(it - 1);
        };
        const auto pointAt = [&](double s) {
            const std::uint32_t e = entityAt(s);
            const double into = s - placements_[e].offset, len = members[e].length;
            if (!(into > 0)) return entry(e);
            if (into >= len) return exit(e);
            const Vec2 a = entry(e), b = exit(e);
            return Vec2{a.x + (b.x - a.x) * into / len, a.y + (b.y - a.y) * into / len};
        };
        std::vector<double> at = cuts[k];
        if (!closed) {
            at.insert(at.begin(), 0);
            at.push_back(length);
        } else if (!at.empty()) {
            at.push_back(at.front() + length);
        }
        for (std::size_t j = 0; j + 1 < at.size(); ++j) {
            const double from = at[j], to = at[j + 1];
            const auto wrap = [&](double s) { return closed && s >= length ? s - length : s; };
            GraphEdge edge;
            edge.start = pointAt(wrap(from));
            edge.length = to - from;
            edge.layer = layers_[contour];
            edge.leaves = leaving(entityAt(wrap(from)));
            // Arriving at `to` along the entity that ends there or holds it.
            const std::uint32_t last = entityAt(wrap(to) > 0 ? std::nextafter(wrap(to), -1.0) : length - kSliver * length);
            edge.arrives = arriving(last);
            edge.end = pointAt(wrap(to));
            // The joints between, and each curve's own area beyond its chord.
            double area = 0;
            Vec2 previous = edge.start;
            const auto step = [&](Vec2 p) {
                const Vec2 a = previous - edge.start, b = p - edge.start;
                area += (a.x * b.y - b.x * a.y) / 2;
                previous = p;
            };
            for (double turn = 0; turn <= (closed ? length : 0); turn += length) {
                for (std::uint32_t e : list) {
                    const double start = placements_[e].offset + turn, finish = start + members[e].length;
                    if (finish > from && finish < to) step(exit(e));
                    if (start >= from && finish <= to) {
                        area += placements_[e].reversed ? -directions[e].chordArea : directions[e].chordArea;
                    }
                }
                if (!(length > 0)) break;
            }
            step(edge.end);
            edge.chordArea = area;
            graphEdges_.push_back(edge);
            edgeContour_.push_back(contour);
            edgeFrom_.push_back(from);
        }
    }
}

// Whether the contour's gaps leave the edge's stretch uncut somewhere.
bool ContourPlan::hasGapWithin(std::uint32_t edge) const {
    const std::uint32_t contour = edgeContour_[edge];
    const GapPlan plan = gapsOf(contour);
    if (plan.bridges == 0) return false;
    const double length = lengths_[contour], from = edgeFrom_[edge], to = from + graphEdges_[edge].length;
    if (from <= 0 && to >= length) return true;
    for (Stretch gap : gapsBetween(plan.pieces, length, closed_[contour])) {
        for (const double turn : {0.0, length, -length}) {
            if (gap.from + turn < to && gap.to + turn > from) return true;
        }
    }
    return false;
}

}  // namespace talvor
