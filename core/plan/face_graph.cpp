#include "face_graph.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace talvor {

namespace {

constexpr double kTwoPi = 6.283185307179586;

Vec2 endOf(std::span<const GraphEdge> edges, std::uint32_t end) {
    const GraphEdge& e = edges[end / 2];
    return end % 2 ? e.end : e.start;
}

}  // namespace

DisjointSets::DisjointSets(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0u); }

std::uint32_t DisjointSets::find(std::uint32_t a) {
    while (parent_[a] != a) a = parent_[a] = parent_[parent_[a]];
    return a;
}

void DisjointSets::join(std::uint32_t a, std::uint32_t b) {
    a = find(a), b = find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
}

// Ends sorted into cells no smaller than the tolerance: each is joined with the
// ends near it in its cell and the eight around, looking at only the first few of
// each (a crowd at one point joins through its first), so the work grows with
// the ends however they crowd.
std::vector<std::uint32_t> FaceGraph::vertices(std::span<const GraphEdge> edges, double tolerance) const {
    const double cell = tolerance > 0 ? tolerance : 1e-300;
    constexpr double kReach = 1099511627776.0;  // 2^40 cells: far ends share the outermost
    const auto index = [&](double v) {
        return static_cast<std::int64_t>(std::clamp(std::floor(v / cell), -kReach, kReach));
    };
    struct End {
        std::uint32_t layer;
        std::int64_t x, y;
        std::uint32_t id;
        auto key() const { return std::tie(layer, x, y); }
    };
    std::vector<End> ends;
    ends.reserve(2 * edges.size());
    for (std::uint32_t id = 0; id < 2 * edges.size(); ++id) {
        const Vec2 p = endOf(edges, id);
        ends.push_back({edges[id / 2].layer, index(p.x), index(p.y), id});
    }
    const auto byCell = [](const End& a, const End& b) { return std::tie(a.layer, a.x, a.y, a.id) < std::tie(b.layer, b.x, b.y, b.id); };
    std::sort(ends.begin(), ends.end(), byCell);
    const auto cellLess = [](const End& a, const End& b) { return a.key() < b.key(); };
    DisjointSets sets(2 * edges.size());
    constexpr std::size_t kLooked = 16;
    for (const End& e : ends) {
        const Vec2 p = endOf(edges, e.id);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const End key{e.layer, e.x + dx, e.y + dy, 0};
                auto k = std::lower_bound(ends.begin(), ends.end(), key, cellLess);
                for (std::size_t n = 0; k != ends.end() && !cellLess(key, *k) && n < kLooked; ++k, ++n) {
                    if (k->id != e.id && distance(p, endOf(edges, k->id)) <= tolerance) sets.join(e.id, k->id);
                }
            }
        }
    }
    std::vector<std::uint32_t> vertex(2 * edges.size());
    for (std::uint32_t id = 0; id < vertex.size(); ++id) vertex[id] = sets.find(id);
    return vertex;
}

FaceGraph::FaceGraph(std::span<const GraphEdge> edges, double tolerance)
    : left_(edges.size(), kNone), right_(edges.size(), kNone), tolerance_(tolerance) {
    const std::vector<std::uint32_t> vertex = vertices(edges, tolerance);
    // Edges with an end no other meets bound nothing; neither do those such edges leave so.
    std::vector<std::uint32_t> degree(vertex.size(), 0);
    for (std::uint32_t v : vertex) ++degree[v];
    std::vector<bool> live(edges.size(), true);
    std::vector<std::uint32_t> loose;
    for (std::uint32_t v = 0; v < degree.size(); ++v) {
        if (degree[v] == 1) loose.push_back(v);
    }
    {
        std::vector<std::uint32_t> byVertex(vertex.size());
        std::iota(byVertex.begin(), byVertex.end(), 0u);
        std::sort(byVertex.begin(), byVertex.end(), [&](std::uint32_t a, std::uint32_t b) { return vertex[a] < vertex[b]; });
        std::vector<std::uint32_t> firstAt(vertex.size() + 1, 0);
        for (std::uint32_t v : vertex) ++firstAt[v + 1];
        std::partial_sum(firstAt.begin(), firstAt.end(), firstAt.begin());
        while (!loose.empty()) {
            const std::uint32_t v = loose.back();
            loose.pop_back();
            for (std::uint32_t k = firstAt[v]; k < firstAt[v + 1]; ++k) {
                const std::uint32_t e = byVertex[k] / 2;
                if (!live[e]) continue;
                live[e] = false;
                for (std::uint32_t end : {2 * e, 2 * e + 1}) {
                    if (--degree[vertex[end]] == 1) loose.push_back(vertex[end]);
                }
            }
        }
    }
    // The half-edges leaving each vertex, counter-clockwise: 2e leaves e's start, 2e + 1 its end backwards.
    struct Out {
        std::uint32_t vertex;
        double angle;
        std::uint32_t half;
    };
    std::vector<Out> out;
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
        if (!live[e]) continue;
        out.push_back({vertex[2 * e], std::remainder(edges[e].leaves, kTwoPi), 2 * e});
        out.push_back({vertex[2 * e + 1], std::remainder(edges[e].arrives + kTwoPi / 2, kTwoPi), 2 * e + 1});
    }
    std::sort(out.begin(), out.end(), [](const Out& a, const Out& b) {
        return std::tie(a.vertex, a.angle, a.half) < std::tie(b.vertex, b.angle, b.half);
    });
    std::vector<std::uint32_t> at(2 * edges.size(), kNone), first(2 * edges.size(), 0), count(2 * edges.size(), 0);
    for (std::uint32_t k = 0; k < out.size(); ++k) {
        at[out[k].half] = k;
        const bool starts = k == 0 || out[k - 1].vertex != out[k].vertex;
        first[out[k].half] = starts ? k : first[out[k - 1].half];
    }
    for (std::uint32_t k = 0; k < out.size(); ++k) ++count[first[out[k].half]];
    // Arriving along h, the ring that keeps its piece on the left leaves by the
    // half-edge just clockwise of h's twin.
    const auto next = [&](std::uint32_t h) {
        const std::uint32_t twin = h ^ 1u, k = at[twin], f = first[twin], n = count[f];
        return out[f + (k - f + n - 1) % n].half;
    };
    std::vector<bool> walked(2 * edges.size(), false);
    for (const Out& o : out) {
        if (walked[o.half]) continue;
        Ring ring{static_cast<std::uint32_t>(steps_.size()), 0, 0, 0};
        const auto ringId = static_cast<std::uint32_t>(rings_.size());
        const Vec2 origin = endOf(edges, o.half);
        double twice = 0;
        for (std::uint32_t h = o.half; !walked[h]; h = next(h)) {
            walked[h] = true;
            const std::uint32_t e = h / 2;
            const bool reversed = h % 2 == 1;
            steps_.push_back({e, reversed});
            (reversed ? right_ : left_)[e] = ringId;
            const GraphEdge& g = edges[e];
            const Vec2 a = reversed ? g.end : g.start, b = reversed ? g.start : g.end;
            twice += (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
            ring.area += reversed ? -g.chordArea : g.chordArea;
            ring.length += g.length;
        }
        ring.count = static_cast<std::uint32_t>(steps_.size()) - ring.first;
        ring.area += twice / 2;
        rings_.push_back(ring);
    }
}

std::size_t FaceGraph::bytes() const {
    return rings_.capacity() * sizeof(Ring) + steps_.capacity() * sizeof(RingStep) +
           (left_.capacity() + right_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace talvor
