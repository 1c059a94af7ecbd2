#include "contour_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "line_bridge.h"

namespace talvor {

void ContourCollector::add(Vec2 start, Vec2 end, double length, bool closed, std::string_view layer) {
    const auto [at, added] = layers_.try_emplace(std::string(layer), static_cast<std::uint32_t>(layers_.size()));
    members_.push_back({start, end, length, at->second, closed});
}

std::size_t ContourCollector::bytes() const {
    std::size_t names = 0;
    for (const auto& [name, id] : layers_) names += name.size() + sizeof id;
    return members_.capacity() * sizeof(ContourMember) + names;
}

double ContourCollector::extent() const {
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const ContourMember& m : members_) {
        for (Vec2 p : {m.start, m.end}) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return members_.empty() ? 0 : std::hypot(maxX - minX, maxY - minY);
}

namespace {

// Ends closer than the tolerance, on one layer, are one node; a grid of cells
// as large as the tolerance finds them without comparing every pair.
class Nodes {
public:
    explicit Nodes(double tolerance) : tolerance_(tolerance > 0 ? tolerance : 1e-300) {}

    std::uint32_t at(Vec2 p, std::uint32_t layer) {
        const auto cx = static_cast<std::int64_t>(std::floor(p.x / tolerance_));
        const auto cy = static_cast<std::int64_t>(std::floor(p.y / tolerance_));
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find(key(cx + dx, cy + dy, layer));
                if (found == cells_.end()) continue;
                for (std::uint32_t node : found->second) {
                    if (distance(points_[node], p) <= tolerance_) return node;
                }
            }
        }
        points_.push_back(p);
        const auto node = static_cast<std::uint32_t>(points_.size() - 1);
        cells_[key(cx, cy, layer)].push_back(node);
        return node;
    }
    std::size_t size() const { return points_.size(); }

private:
    static std::uint64_t key(std::int64_t x, std::int64_t y, std::uint32_t layer) {
        return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
               static_cast<std::uint64_t>(layer) * 0x165667B19E3779F9ull;
    }

    double tolerance_;
    std::vector<Vec2> points_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

}  // namespace

// Chains of entities through nodes where exactly two ends meet; a node where
// three or more meet is a branch point, and the chains stop there.
std::vector<std::vector<ContourPlan::Joined>> ContourPlan::join(const std::vector<ContourMember>& members,
                                                                double tolerance, std::vector<bool>& closed) const {
    Nodes nodes(tolerance);
    std::vector<std::uint32_t> from(members.size()), to(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].closed) continue;
        from[i] = nodes.at(members[i].start, members[i].layer);
        to[i] = nodes.at(members[i].end, members[i].layer);
    }
    std::vector<std::vector<std::uint32_t>> touching(nodes.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].closed) continue;
        touching[from[i]].push_back(static_cast<std::uint32_t>(i));
        touching[to[i]].push_back(static_cast<std::uint32_t>(i));
    }
    std::vector<bool> used(members.size(), false);
    std::vector<std::vector<Joined>> contours;
    // The entity on the other side of `node` from `entity`, where the chain goes on.
    const auto next = [&](std::uint32_t node, std::uint32_t entity) -> std::optional<std::uint32_t> {
        const auto& here = touching[node];
        if (here.size() != 2) return std::nullopt;
        const std::uint32_t other = here[0] == entity ? here[1] : here[0];
        if (used[other] || other == entity) return std::nullopt;
        return other;
    };
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        if (members[i].closed) {
            contours.push_back({{i, false}});
            closed.push_back(true);
            continue;
        }
        std::vector<Joined> chain{{i, false}};
        // Forward from its end, then backward from its start.
        for (std::uint32_t node = to[i], entity = i; auto other = next(node, entity);) {
            used[*other] = true;
            const bool reversed = to[*other] == node && from[*other] != node;
            chain.push_back({*other, reversed});
            node = reversed ? from[*other] : to[*other];
            entity = *other;
        }
        std::vector<Joined> before;
        for (std::uint32_t node = from[i], entity = i; auto other = next(node, entity);) {
            used[*other] = true;
            const bool reversed = from[*other] == node && to[*other] != node;
            before.push_back({*other, reversed});
            node = reversed ? to[*other] : from[*other];
            entity = *other;
        }
        std::reverse(before.begin(), before.end());
        before.insert(before.end(), chain.begin(), chain.end());
        const Joined& head = before.front();
        const Joined& tail = before.back();
        const std::uint32_t startNode = head.reversed ? to[head.entity] : from[head.entity];
        const std::uint32_t endNode = tail.reversed ? from[tail.entity] : to[tail.entity];
        closed.push_back(startNode == endNode && touching[startNode].size() == 2);
        contours.push_back(std::move(before));
    }
    return contours;
}

ContourPlan::ContourPlan(const ContourCollector& collector, const BridgeSettings& settings, double tolerance)
    : first_(collector.members().size(), kWhole), count_(collector.members().size(), 0) {
    std::vector<bool> closed;
    const auto contours = join(collector.members(), tolerance, closed);
    contours_ = contours.size();
    for (std::size_t c = 0; c < contours.size(); ++c) place(collector.members(), contours[c], closed[c], settings);
}

void ContourPlan::place(const std::vector<ContourMember>& members, const std::vector<Joined>& contour, bool closed,
                        const BridgeSettings& settings) {
    double length = 0;
    for (const Joined& j : contour) length += members[j.entity].length;
    if (!(length < settings.thresholds[0])) ++longContours_;
    GapPlan plan = closed ? planClosedCurve(length, settings) : planOpenCurve(length, settings);
    if (plan.pieces.empty()) return;
    bridges_ += static_cast<std::uint64_t>(plan.bridges);
    // An entity closed by itself keeps its pieces over its start as one.
    if (contour.size() == 1 && members[contour[0].entity].closed) {
        first_[contour[0].entity] = static_cast<std::uint32_t>(stretches_.size());
        count_[contour[0].entity] = static_cast<std::uint32_t>(plan.pieces.size());
        stretches_.insert(stretches_.end(), plan.pieces.begin(), plan.pieces.end());
        return;
    }
    std::vector<Stretch> along;
    for (const Stretch& piece : plan.pieces) {
        if (piece.to > length) {
            along.push_back({piece.from, length});
            along.push_back({0, piece.to - length});
        } else {
            along.push_back(piece);
        }
    }
    double offset = 0;
    for (const Joined& j : contour) {
        const double l = members[j.entity].length;
        std::vector<Stretch> own;
        for (const Stretch& piece : along) {
            const double a = std::max(piece.from, offset), b = std::min(piece.to, offset + l);
            if (!(b > a)) continue;
            own.push_back(j.reversed ? Stretch{l - (b - offset), l - (a - offset)} : Stretch{a - offset, b - offset});
        }
        std::sort(own.begin(), own.end(), [](const Stretch& x, const Stretch& y) { return x.from < y.from; });
        // Pieces that meet where two pieces of the contour meet at its start are one.
        for (std::size_t k = 1; k < own.size(); ++k) {
            if (own[k].from <= own[k - 1].to) {
                own[k - 1].to = std::max(own[k - 1].to, own[k].to);
                own.erase(own.begin() + static_cast<std::ptrdiff_t>(k--));
            }
        }
        const bool whole = own.size() == 1 && own[0].from <= 0 && own[0].to >= l;
        if (!whole) {
            first_[j.entity] = static_cast<std::uint32_t>(stretches_.size());
            count_[j.entity] = static_cast<std::uint32_t>(own.size());
            stretches_.insert(stretches_.end(), own.begin(), own.end());
        }
        offset += l;
    }
}

std::optional<std::vector<Stretch>> ContourPlan::piecesOf(std::size_t entity) const {
    if (entity >= first_.size() || first_[entity] == kWhole) return std::nullopt;
    const auto begin = stretches_.begin() + first_[entity];
    return std::vector<Stretch>(begin, begin + count_[entity]);
}

}  // namespace talvor
