#include "contour_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

constexpr std::uint32_t kNone = ~std::uint32_t{0};

// An end of an entity: 2 i for the start of entity i, 2 i + 1 for its end.
Vec2 endPoint(const std::vector<ContourMember>& members, std::uint32_t end) {
    const ContourMember& m = members[end / 2];
    return end % 2 ? m.end : m.start;
}

std::uint64_t cellKey(std::uint32_t layer, std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
           static_cast<std::uint64_t>(layer) * 0x165667B19E3779F9ull;
}

// For each end, the one other end it meets when exactly two meet there; kNone at
// a free end or a branch point. Ends meet when closer than the tolerance on one
// layer: sorted by grid cells as large as the tolerance, each end needs to look
// only in the cells around it. Some twenty bytes an entity, no per-node storage.
std::vector<std::uint32_t> partners(const std::vector<ContourMember>& members, double tolerance) {
    const double cell = tolerance > 0 ? tolerance : 1e-300;
    // Cells far out (a tolerance of next to nothing) are clamped: ends there are
    // still compared by their distance.
    const auto cellOf = [&](double v) {
        constexpr double kFar = 4.0e18;
        const double q = std::floor(v / cell);
        return static_cast<std::int64_t>(q > kFar ? kFar : q < -kFar ? -kFar : q == q ? q : 0);
    };
    struct End {
        std::uint64_t key;
        std::uint32_t id;
    };
    std::vector<End> ends;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        if (members[i].closed) continue;
        for (std::uint32_t id : {2 * i, 2 * i + 1}) {
            const Vec2 p = endPoint(members, id);
            ends.push_back({cellKey(members[i].layer, cellOf(p.x), cellOf(p.y)), id});
        }
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.key < b.key; });
    std::vector<std::uint32_t> root(2 * members.size());
    for (std::uint32_t id = 0; id < root.size(); ++id) root[id] = id;
    const auto find = [&](std::uint32_t id) {
        while (root[id] != id) id = root[id] = root[root[id]];
        return id;
    };
    for (const End& e : ends) {
        const Vec2 p = endPoint(members, e.id);
        const std::uint32_t layer = members[e.id / 2].layer;
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const End probe{cellKey(layer, cellOf(p.x) + dx, cellOf(p.y) + dy), 0};
                auto [first, last] = std::equal_range(ends.begin(), ends.end(), probe,
                                                      [](const End& a, const End& b) { return a.key < b.key; });
                for (auto f = first; f != last; ++f) {
                    if (f->id <= e.id || members[f->id / 2].layer != layer) continue;
                    if (distance(endPoint(members, f->id), p) <= tolerance) root[find(f->id)] = find(e.id);
                }
            }
        }
    }
    ends = {};
    std::vector<std::uint32_t> count(root.size(), 0), partner(root.size(), kNone);
    for (std::uint32_t id = 0; id < root.size(); ++id) {
        if (!members[id / 2].closed) ++count[find(id)];
    }
    // Where exactly two ends meet, the first waits at their root for the second.
    std::vector<std::uint32_t> waiting(root.size(), kNone);
    for (std::uint32_t id = 0; id < root.size(); ++id) {
        if (members[id / 2].closed) continue;
        const std::uint32_t r = find(id);
        if (count[r] != 2) continue;
        if (waiting[r] == kNone) {
            waiting[r] = id;
        } else {
            partner[id] = waiting[r];
            partner[waiting[r]] = id;
        }
    }
    return partner;
}

}  // namespace

// Chains of entities through the points where exactly two ends meet; a point
// where three or more meet is a branch point, and the chains stop there. Each
// contour is planned as soon as it is found.
ContourPlan::ContourPlan(const ContourCollector& collector, const BridgeSettings& settings, double tolerance)
    : first_(collector.members().size(), kWhole), count_(collector.members().size(), 0) {
    const auto& members = collector.members();
    const std::vector<std::uint32_t> partner = partners(members, tolerance);
    std::vector<bool> used(members.size(), false);
    std::vector<Joined> chain, before;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        ++contours_;
        if (members[i].closed) {
            place(members, {{i, false}}, true, settings);
            continue;
        }
        chain.assign(1, {i, false});
        // On from its end; an entity met at its end runs backwards in the chain.
        for (std::uint32_t end = 2 * i + 1; partner[end] != kNone && !used[partner[end] / 2];) {
            const std::uint32_t p = partner[end], j = p / 2;
            used[j] = true;
            chain.push_back({j, p % 2 == 1});
            end = p % 2 == 1 ? 2 * j : 2 * j + 1;
        }
        // Back from its start; an entity met at its start runs backwards.
        before.clear();
        for (std::uint32_t end = 2 * i; partner[end] != kNone && !used[partner[end] / 2];) {
            const std::uint32_t p = partner[end], j = p / 2;
            used[j] = true;
            before.push_back({j, p % 2 == 0});
            end = p % 2 == 0 ? 2 * j + 1 : 2 * j;
        }
        std::reverse(before.begin(), before.end());
        before.insert(before.end(), chain.begin(), chain.end());
        const Joined& head = before.front();
        const Joined& tail = before.back();
        const std::uint32_t start = head.reversed ? 2 * head.entity + 1 : 2 * head.entity;
        const std::uint32_t finish = tail.reversed ? 2 * tail.entity : 2 * tail.entity + 1;
        place(members, before, partner[start] == finish, settings);
    }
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
