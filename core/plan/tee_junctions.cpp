#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "contour_plan.h"
#include "straight_polylines.h"

// Where an open contour ends on the side of a LINE (a line across a part, ending
// on its outline), the LINE's contour is cut there into edges of the graph of
// faces, and the open contour becomes an edge too: the pieces each side of it
// are faces of their own.
namespace talvor {

namespace {

// Points by the cells of a grid of about one point a cell, each cell's points
// together: a LINE walks the cells it passes and meets the points near it, so
// the work grows with the LINEs' lengths in cells and the points, however long
// the LINEs are or however many cross one place.
class PointGrid {
public:
    // A point, the layer it is on, the entity it ends and its number among the points.
    struct Entry {
        Vec2 point;
        std::uint32_t layer, entity, index;
    };
    PointGrid(const std::vector<Entry>& points, double tolerance) {
        double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
        for (const Entry& e : points) {
            lowX = std::min(lowX, e.point.x), lowY = std::min(lowY, e.point.y);
            highX = std::max(highX, e.point.x), highY = std::max(highY, e.point.y);
        }
        originX_ = lowX, originY_ = lowY;
        side_ = static_cast<std::int64_t>(std::clamp(std::sqrt(static_cast<double>(points.size())), 1.0, 4096.0));
        const double span = std::max({highX - lowX, highY - lowY, 1e-300});
        cell_ = std::max(span / static_cast<double>(side_) * (1 + 1e-9), 2 * tolerance);
        first_.assign(static_cast<std::size_t>(side_ * side_) + 1, 0);
        std::vector<std::uint32_t> cellOf(points.size());
        for (std::size_t k = 0; k < points.size(); ++k) ++first_[(cellOf[k] = indexOf(points[k].point)) + 1];
        for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
        entries_.resize(points.size());
        std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
        for (std::size_t k = 0; k < points.size(); ++k) entries_[next[cellOf[k]]++] = points[k];
    }
    // Every point in the cells a segment passes and the cells round them, each
    // cell once a segment, while `budget` (a cell and each of its points one)
    // lasts; false once it is spent.
    template <typename Visit>
    bool along(Vec2 a, Vec2 b, std::uint64_t& budget, Visit visit) const {
        const double cells = std::min(4.0 * static_cast<double>(side_), std::ceil(2 * distance(a, b) / cell_));
        const int steps = static_cast<int>(cells) + 1;
        std::int64_t lastX = -4, lastY = -4;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const std::int64_t x = column(a.x + (b.x - a.x) * t - originX_), y = column(a.y + (b.y - a.y) * t - originY_);
            if (x == lastX && y == lastY) continue;
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    const std::int64_t cx = x + dx, cy = y + dy;
                    // Cells round the step before are visited already.
                    if (std::abs(cx - lastX) <= 1 && std::abs(cy - lastY) <= 1) continue;
                    if (cx < 0 || cy < 0 || cx >= side_ || cy >= side_) continue;
                    const auto c = static_cast<std::size_t>(cy * side_ + cx);
                    const std::uint64_t cost = 1 + first_[c + 1] - first_[c];
                    if (budget < cost) return false;
                    budget -= cost;
                    for (std::uint32_t i = first_[c]; i < first_[c + 1]; ++i) visit(entries_[i]);
                }
            }
            lastX = x, lastY = y;
        }
        return true;
    }

private:
    std::int64_t column(double offset) const {
        return static_cast<std::int64_t>(std::clamp(std::floor(offset / cell_), -3.0, static_cast<double>(side_) + 2));
    }
    std::uint32_t indexOf(Vec2 p) const {
        const auto clampTo = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, side_ - 1); };
        return static_cast<std::uint32_t>(clampTo(column(p.y - originY_)) * side_ + clampTo(column(p.x - originX_)));
    }
    double originX_ = 0, originY_ = 0, cell_ = 1;
    std::int64_t side_ = 1;
    std::vector<std::uint32_t> first_;
    std::vector<Entry> entries_;  // by cell
};

}  // namespace

// The junctions the ends of contours miss: free ends on the sides of straight
// cuts, and straight cuts that cross; the contours they cut become edges.
void ContourPlan::addJunctions(const ContourCollector& collector, double tolerance) {
    // Only joined contours are edges, and only with the ways they leave their ends.
    if (!settings_.front().contours || collector.directions().size() != collector.members().size()) return;
    const StraightPolylines polylines(collector, tolerance);
    std::unordered_map<std::uint32_t, std::vector<double>> cuts;
    std::vector<std::uint32_t> contours = addTees(collector, polylines, tolerance, cuts);
    addCrossings(collector, polylines, tolerance, cuts);
    for (const auto& [contour, at] : cuts) contours.push_back(contour);
    if (contours.empty()) return;
    std::sort(contours.begin(), contours.end());
    contours.erase(std::unique(contours.begin(), contours.end()), contours.end());
    std::vector<std::vector<double>> cutsOf;
    for (std::uint32_t c : contours) {
        std::vector<double> at = cuts.contains(c) ? cuts[c] : std::vector<double>{};
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        cutsOf.push_back(std::move(at));
    }
    splitEdges(collector, polylines, std::move(contours), cutsOf);
}

// The places free ends cut the straight cuts they end on, into `cuts`; the open
// contours whose every free end met one, to be edges though nothing cuts them.
std::vector<std::uint32_t> ContourPlan::addTees(const ContourCollector& collector, const StraightPolylines& polylines,
                                                double tolerance, std::unordered_map<std::uint32_t, std::vector<double>>& cuts) {
    if (looseEnds_.empty()) return {};
    const Members& members = collector.members();
    // A piece of no length ends nowhere.
    std::erase_if(looseEnds_, [&](const LooseEnd& end) { return !(members[end.entity].length > tolerance); });
    std::vector<PointGrid::Entry> points;
    for (std::uint32_t k = 0; k < looseEnds_.size(); ++k) {
        const LooseEnd& end = looseEnds_[k];
        points.push_back({end.point, members[end.entity].layer, end.entity, k});
    }
    const PointGrid grid(points, tolerance);
    points = {};
    std::unordered_map<std::uint32_t, std::vector<double>> found;
    // By contour: its loose ends, and those on a LINE's side (two at most each).
    std::vector<std::uint8_t> loose(lengths_.size(), 0), met(lengths_.size(), 0);
    for (const LooseEnd& end : looseEnds_) ++loose[end.contour];
    std::vector<bool> taken(looseEnds_.size(), false);
    // Long LINEs over a crowd of free ends (a drawing of random strokes) would
    // cost their lengths times the crowd: past a budget of cells linear in the
    // drawing, no LINE is cut for a free end, and the contours stay as they are.
    std::uint64_t budget = 8 * (std::uint64_t{members.size()} + looseEnds_.size()) + (std::uint64_t{1} << 22);
    // A straight stretch of entity i, `from` along it: where a free end lies on its side, it is cut.
    const auto walk = [&](std::uint32_t i, Vec2 a, Vec2 b, double from, double length) {
        const ContourMember& m = members[i];
        return grid.along(a, b, budget, [&](const PointGrid::Entry& e) {
            if (e.entity == i || e.layer != m.layer) return;
            const double t = nearestAlong(a, b, e.point), along = t * length;
            const Vec2 q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            // Anywhere along the entity but at its own ends, where it joins as ends do: a
            // polyline's vertex too, and anywhere round a closed one.
            const double own = from + along;
            const bool inside = m.closed || (own > tolerance && own < m.length - tolerance);
            if (!(distance(q, e.point) <= tolerance) || !inside) return;
            if (taken[e.index]) return;
            const Placement& p = placements_[i];
            found[p.contour].push_back(p.offset + (p.reversed ? m.length - own : own));
            ++met[looseEnds_[e.index].contour];
            taken[e.index] = true;
        });
    };
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        const ContourMember& m = members[i];
        bool within = true;
        if (m.kind == CurveKind::Line && !m.closed && m.length > 2 * tolerance) {
            within = walk(i, m.start, m.end, 0, m.length);
        } else if (m.kind == CurveKind::LwPolyline || m.kind == CurveKind::Polyline) {
            for (const auto piece : polylines.of(i)) within = within && walk(i, piece.a, piece.b, piece.from, piece.length);
        }
        if (!within) {
            looseEnds_ = {};
            return {};
        }
    }
    looseEnds_ = {};
    std::vector<std::uint32_t> contours;
    for (std::uint32_t contour = 0; contour < met.size(); ++contour) {
        if (met[contour] > 0 && met[contour] == loose[contour] && !found.contains(contour)) contours.push_back(contour);
    }
    for (auto& [contour, at] : found) {
        auto& into = cuts[contour];
        into.insert(into.end(), at.begin(), at.end());
    }
    return contours;
}

// Each contour's edges between its cuts (and its ends, an open one), in place
// of the edge it was, where it was one.
void ContourPlan::splitEdges(const ContourCollector& collector, const StraightPolylines& polylines,
                             std::vector<std::uint32_t> contours, const std::vector<std::vector<double>>& cuts) {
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
        const auto joined = [&](std::uint32_t e) { return Joined{e, placements_[e].reversed}; };
        const auto entry = [&](std::uint32_t e) { return entryOf(members, joined(e)); };
        const auto exit = [&](std::uint32_t e) { return exitOf(members, joined(e)); };
        const auto leaving = [&](std::uint32_t e) { return leavingOf(directions, joined(e)); };
        const auto arriving = [&](std::uint32_t e) { return arrivingOf(directions, joined(e)); };
        // The entity at a place along the contour (the one it starts, at a joint), and the point there.
        const auto entityAt = [&](double s) {
            const auto it = std::upper_bound(list.begin(), list.end(), s,
                                             [&](double v, std::uint32_t e) { return v < placements_[e].offset; });
            return it == list.begin() ? list.front() : *(it - 1);
        };
        // Along an entity as its own length runs (a reversed one's way is backwards).
        const auto ownAt = [&](std::uint32_t e, double s) {
            const double into = s - placements_[e].offset;
            return placements_[e].reversed ? members[e].length - into : into;
        };
        // The straight piece of a straight polyline that holds a place along it, if any.
        const auto pieceAt = [&](std::uint32_t e, double own) -> std::optional<StraightPolylines::Piece> {
            for (const auto piece : polylines.of(e)) {
                if (own >= piece.from && own <= piece.from + piece.length) return piece;
            }
            return std::nullopt;
        };
        const auto pointAt = [&](double s) {
            const std::uint32_t e = entityAt(s);
            const double into = s - placements_[e].offset, len = members[e].length;
            if (!(into > 0)) return entry(e);
            if (into >= len) return exit(e);
            if (const auto piece = pieceAt(e, ownAt(e, s))) {
                const double t = piece->length > 0 ? (ownAt(e, s) - piece->from) / piece->length : 0;
                return Vec2{piece->a.x + (piece->b.x - piece->a.x) * t, piece->a.y + (piece->b.y - piece->a.y) * t};
            }
            const Vec2 a = entry(e), b = exit(e);
            return Vec2{a.x + (b.x - a.x) * into / len, a.y + (b.y - a.y) * into / len};
        };
        // The way the contour runs at a place inside an entity (its segment's, on a polyline).
        const auto wayAt = [&](std::uint32_t e, double s, bool leavingIt) {
            const double into = s - placements_[e].offset;
            const auto piece = into > 0 && into < members[e].length ? pieceAt(e, ownAt(e, s)) : std::nullopt;
            if (!piece) return leavingIt ? leaving(e) : arriving(e);
            const double way = std::atan2(piece->b.y - piece->a.y, piece->b.x - piece->a.x);
            return placements_[e].reversed ? way + kHalfTurn : way;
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
            edge.leaves = wayAt(entityAt(wrap(from)), wrap(from), true);
            // Arriving at `to` along the entity that ends there or holds it.
            const double before = wrap(to) > 0 ? std::nextafter(wrap(to), -1.0) : length - kSliver * length;
            const std::uint32_t last = entityAt(before);
            edge.arrives = wayAt(last, wrap(to) > 0 ? wrap(to) : length, false);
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
                    if (const auto pieces = polylines.of(e); !pieces.empty()) {
                        // A straight polyline by its vertices, those within the edge in its way.
                        std::vector<std::pair<double, Vec2>> vertices;
                        for (const auto piece : pieces) {
                            const double end = piece.from + piece.length;
                            // Where the contour leaves the piece: at its end, or at its start walked backwards.
                            const double place = start + (placements_[e].reversed ? members[e].length - piece.from : end);
                            const Vec2 v = placements_[e].reversed ? piece.a : piece.b;
                            if (place > from && place < to && place < finish) vertices.push_back({place, v});
                        }
                        std::sort(vertices.begin(), vertices.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
                        for (const auto& vertex : vertices) step(vertex.second);
                        if (finish > from && finish < to) step(exit(e));
                        continue;
                    }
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
