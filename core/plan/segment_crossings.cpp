#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "contour_plan.h"
#include "straight_polylines.h"

// Where two straight cuts cross apart from their ends (a line across a part
// that runs on past its outline, the lines of a side view), each is cut there
// into edges of the graph of faces: the pieces between them are faces too.
namespace talvor {

namespace {

struct Segment {
    Vec2 a, b;
    double from, length;  // along its entity
    std::uint32_t entity;
};

// Segments by the cells of a grid of about one segment a cell: each is listed
// in every cell it passes within the tolerance, so two that cross meet in the
// cell that holds their crossing.
class SegmentGrid {
public:
    template <typename SegmentOf>
    SegmentGrid(std::size_t count, SegmentOf segmentOf, double tolerance) : margin_(tolerance) {
        double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
        for (std::size_t k = 0; k < count; ++k) {
            const Segment s = segmentOf(k);
            for (Vec2 p : {s.a, s.b}) {
                lowX = std::min(lowX, p.x), lowY = std::min(lowY, p.y);
                highX = std::max(highX, p.x), highY = std::max(highY, p.y);
            }
        }
        originX_ = lowX, originY_ = lowY;
        side_ = static_cast<std::int64_t>(std::clamp(std::sqrt(static_cast<double>(count)), 1.0, 4096.0));
        const double span = std::max({highX - lowX, highY - lowY, 1e-300});
        cell_ = std::max(span / static_cast<double>(side_) * (1 + 1e-9), 4 * tolerance);
    }
    std::size_t cells() const { return static_cast<std::size_t>(side_ * side_); }
    std::size_t cellOf(Vec2 p) const { return static_cast<std::size_t>(row(p.y) * side_ + column(p.x)); }

    // Each cell the segment passes, widened by the tolerance, row by row.
    template <typename Visit>
    void cellsOf(const Segment& s, Visit visit) const {
        const Vec2 low = s.a.y <= s.b.y ? s.a : s.b, high = s.a.y <= s.b.y ? s.b : s.a;
        const std::int64_t first = row(low.y - margin_), last = row(high.y + margin_);
        for (std::int64_t r = first; r <= last; ++r) {
            // The segment's x within the row's band of y.
            const double y0 = std::max(low.y, originY_ + static_cast<double>(r) * cell_);
            const double y1 = std::min(high.y, originY_ + static_cast<double>(r + 1) * cell_);
            const auto xAt = [&](double y) {
                return high.y > low.y ? low.x + (std::clamp(y, low.y, high.y) - low.y) / (high.y - low.y) * (high.x - low.x)
                                      : low.x;
            };
            double x0 = high.y > low.y ? xAt(y0) : std::min(low.x, high.x), x1 = high.y > low.y ? xAt(y1) : std::max(low.x, high.x);
            if (x0 > x1) std::swap(x0, x1);
            for (std::int64_t c = column(x0 - margin_), end = column(x1 + margin_); c <= end; ++c) {
                if (!visit(static_cast<std::size_t>(r * side_ + c))) return;
            }
        }
    }

private:
    std::int64_t row(double y) const { return index(y - originY_); }
    std::int64_t column(double x) const { return index(x - originX_); }
    std::int64_t index(double offset) const {
        const double at = std::floor(offset / cell_);
        return at > 0 ? static_cast<std::int64_t>(std::min(at, static_cast<double>(side_ - 1))) : 0;
    }
    double originX_ = 0, originY_ = 0, cell_ = 1, margin_ = 0;
    std::int64_t side_ = 1;
};

// Where ab crosses cd apart from their ends: how far along each (0 to 1), or
// nothing where they touch, meet within the tolerance of an end, or run side by side.
std::optional<std::pair<double, double>> crossing(const Segment& p, const Segment& q, double tolerance) {
    const auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    const Vec2 r = p.b - p.a, s = q.b - q.a;
    const double d1 = cross(r, q.a - p.a), d2 = cross(r, q.b - p.a);
    const double d3 = cross(s, p.a - q.a), d4 = cross(s, p.b - q.a);
    if (!((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) || !((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0))) return std::nullopt;
    const double t = d3 / (d3 - d4), u = d1 / (d1 - d2);
    const auto inside = [&](double along, double length) {
        return along * length > tolerance && along * length < length - tolerance;
    };
    if (!inside(t, p.length) || !inside(u, q.length)) return std::nullopt;
    return std::pair(t, u);
}

}  // namespace

// Crossings of the straight cuts on one layer (a polyline's with its own too), as cuts of
// their contours. Long cuts over a crowd (a drawing of random strokes) would
// cost their lengths times the crowd: past budgets linear in the drawing, no
// crossing is cut at all.
void ContourPlan::addCrossings(const ContourCollector& collector, const StraightPolylines& polylines, double tolerance,
                               std::unordered_map<std::uint32_t, std::vector<double>>& cuts) {
    const Members& members = collector.members();
    // The straight cuts by number: LINEs by their entity's, then the polylines' pieces.
    std::vector<std::uint32_t> lines;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        const ContourMember& m = members[i];
        if (m.kind == CurveKind::Line && !m.closed && m.length > 2 * tolerance) lines.push_back(i);
    }
    const std::size_t count = lines.size() + polylines.size();
    const auto segmentOf = [&](std::size_t k) {
        if (k < lines.size()) {
            const ContourMember& m = members[lines[k]];
            return Segment{m.start, m.end, 0, m.length, lines[k]};
        }
        const StraightPolylines::Piece piece = polylines.piece(k - lines.size());
        return Segment{piece.a, piece.b, piece.from, piece.length, piece.entity};
    };
    if (count < 2) return;
    const SegmentGrid grid(count, segmentOf, tolerance);
    const std::uint64_t budget = 4 * std::uint64_t{count} + (std::uint64_t{1} << 21);
    std::vector<std::uint32_t> first(grid.cells() + 1, 0);
    std::uint64_t listed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        grid.cellsOf(segmentOf(k), [&](std::size_t c) {
            ++first[c + 1];
            return ++listed <= budget;
        });
        if (listed > budget) return;
    }
    std::uint64_t pairs = 0;
    for (std::size_t c = 1; c < first.size(); ++c) {
        pairs += std::uint64_t{first[c]} * (first[c] > 0 ? first[c] - 1 : 0) / 2;
        if (pairs > 2 * budget) return;
        first[c] += first[c - 1];
    }
    std::vector<std::uint32_t> listedIn(first.back()), next(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < count; ++k) {
        grid.cellsOf(segmentOf(k), [&](std::size_t c) {
            listedIn[next[c]++] = static_cast<std::uint32_t>(k);
            return true;
        });
    }
    // A point along a segment as a place along its contour.
    const auto cut = [&](const Segment& s, double t) {
        const Placement& p = placements_[s.entity];
        const double along = s.from + t * s.length;
        cuts[p.contour].push_back(p.offset + (p.reversed ? members[s.entity].length - along : along));
    };
    for (std::size_t c = 0; c + 1 < first.size(); ++c) {
        for (std::uint32_t i = first[c]; i < first[c + 1]; ++i) {
            const Segment p = segmentOf(listedIn[i]);
            for (std::uint32_t j = i + 1; j < first[c + 1]; ++j) {
                const Segment q = segmentOf(listedIn[j]);
                if (members[p.entity].layer != members[q.entity].layer) continue;
                const auto at = crossing(p, q, tolerance);
                // A pair listed in several cells is cut in the one that holds its crossing.
                if (!at || grid.cellOf(p.a + at->first * (p.b - p.a)) != c) continue;
                cut(p, at->first);
                cut(q, at->second);
            }
        }
    }
}

}  // namespace talvor
