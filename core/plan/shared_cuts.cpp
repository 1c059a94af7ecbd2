#include "shared_cuts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "thread_arena.h"

namespace talvor {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Directions within a bin's width of each other are tried as one line; two cuts
// that follow one path were written along it to the last digits.
constexpr double kAngleBin = 1e-6;
const auto kAngleBins = static_cast<std::int64_t>(std::ceil(kPi / kAngleBin));

// Which line a segment lies on: its space, its direction (either way) and its
// distance from the origin, both binned, in one key; a segment's neighbours lie
// in its bin or next to it. Distances beyond the key's range share its last bin,
// and spaces beyond 65,536 share keys: that only adds candidates, each tried.
struct Bin {
    std::uint32_t space;
    std::int64_t angle, offset;
    std::uint64_t key() const {
        constexpr std::int64_t kHalf = std::int64_t{1} << 25;
        const auto at = static_cast<std::uint64_t>(std::clamp(offset, -kHalf, kHalf - 1) + kHalf);
        return (std::uint64_t{space & 0xFFFF} << 48) | (static_cast<std::uint64_t>(angle) << 26) | at;
    }
};

struct Placed {
    std::uint64_t key;
    double from, to;  // the segment's ends projected on its bin's direction, in order
    std::uint32_t segment;
};

// The placed segments, in order of key and start, with the farthest end of each
// run of them: a segment's overlaps are found without walking every segment that
// starts before it (many short ones along a long one would take all pairs).
class ReachTree {
public:
    explicit ReachTree(const std::vector<Placed>& placed) : placed_(placed) {
        while (size_ < placed.size()) size_ *= 2;
        reach_.assign(2 * size_, -HUGE_VAL);
        for (std::size_t k = 0; k < placed.size(); ++k) reach_[size_ + k] = placed[k].to;
        for (std::size_t k = size_; k-- > 1;) reach_[k] = std::max(reach_[2 * k], reach_[2 * k + 1]);
    }
    struct Node {
        std::size_t index, from, to;
    };
    // What a search keeps from query to query: each thread's own.
    using Scratch = std::vector<Node>;
    // Each of placed[lo, hi) that reaches `atLeast`, in order. A short run is
    // walked; a long one is searched.
    template <typename Take>
    void each(std::size_t lo, std::size_t hi, double atLeast, Scratch& waiting, Take take) const {
        constexpr std::size_t kWalked = 64;
        if (hi - lo <= kWalked) {
            for (std::size_t k = lo; k < hi; ++k) {
                if (placed_[k].to >= atLeast) take(placed_[k]);
            }
            return;
        }
        waiting.clear();
        waiting.push_back({1, 0, size_});
        while (!waiting.empty()) {
            const Node n = waiting.back();
            waiting.pop_back();
            if (n.to <= lo || n.from >= hi || !(reach_[n.index] >= atLeast)) continue;
            if (n.to - n.from == 1) {
                take(placed_[n.from]);
                continue;
            }
            const std::size_t middle = (n.from + n.to) / 2;
            waiting.push_back({2 * n.index + 1, middle, n.to});
            waiting.push_back({2 * n.index, n.from, middle});
        }
    }

private:
    const std::vector<Placed>& placed_;
    std::size_t size_ = 1;
    std::vector<double> reach_;
};

// Many copies of one segment would meet each other in pairs without end: past
// two, each copy meets the first of them alone, which meets them all, and is
// found by any other cut as the copies' stand-in. Copies lie next to each other
// in `placed`, their bin and ends the same; each segment gets the first of its
// copies, or itself where there are fewer than three.
template <typename Same>
std::vector<std::uint32_t> standIns(const std::vector<Placed>& placed, std::size_t segments, Same same) {
    std::vector<std::uint32_t> first(segments);
    for (std::uint32_t k = 0; k < first.size(); ++k) first[k] = k;
    for (std::size_t from = 0; from < placed.size();) {
        const Placed& lead = placed[from];
        std::size_t to = from + 1;
        while (to < placed.size() && placed[to].key == lead.key && placed[to].from == lead.from &&
               placed[to].to == lead.to && same(placed[to].segment, lead.segment)) {
            ++to;
        }
        if (to - from > 2) {
            for (std::size_t k = from; k < to; ++k) first[placed[k].segment] = lead.segment;
        }
        from = to;
    }
    return first;
}

}  // namespace

void SharedCuts::add(Vec2 a, Vec2 b, std::uint32_t entity, double offset, std::uint32_t space) {
    segments_.push_back({a, b, offset, entity, space});
}

void SharedCuts::append(const SharedCuts& other, std::uint32_t entities) {
    for (Segment s : other.segments_) {
        s.entity += entities;
        segments_.push_back(s);
    }
}

std::vector<SharedStretch> SharedCuts::find(double tolerance, unsigned threads) const {
    std::vector<SharedStretch> out;
    if (segments_.size() < 2 || !(tolerance > 0)) return out;
    // Distances from the middle of the drawing, so that they stay small.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const Segment& s : segments_) {
        minX = std::min({minX, s.a.x, s.b.x}), maxX = std::max({maxX, s.a.x, s.b.x});
        minY = std::min({minY, s.a.y, s.b.y}), maxY = std::max({maxY, s.a.y, s.b.y});
    }
    const Vec2 origin{minX + (maxX - minX) / 2, minY + (maxY - minY) / 2};
    const double offsetBin = 2 * tolerance;
    // A bin far past the key's range stays far within an integer's: its
    // neighbours are reached by adding one, and it shares the key's last bin.
    const auto binAt = [&](std::uint32_t space, std::int64_t angle, double offset) {
        constexpr double kFarthest = 0x1p40;
        const double bin = std::floor(offset / offsetBin);
        return Bin{space, angle, static_cast<std::int64_t>(bin >= -kFarthest ? std::min(bin, kFarthest) : -kFarthest)};
    };
    const auto direction = [](std::int64_t angle) {
        const double theta = (static_cast<double>(angle) + 0.5) * kAngleBin;
        return Vec2{std::cos(theta), std::sin(theta)};
    };
    // Each segment's line, by its undirected direction in [0, pi).
    struct Line {
        std::int64_t angle;
        double offset;
        double theta;  // the direction unbinned
    };
    const auto lineOf = [&](const Segment& s) -> std::optional<Line> {
        const double length = distance(s.a, s.b);
        if (!(length > tolerance) || !std::isfinite(length)) return std::nullopt;
        double theta = std::atan2(s.b.y - s.a.y, s.b.x - s.a.x);
        if (theta < 0) theta += kPi;
        if (theta >= kPi) theta -= kPi;
        const std::int64_t angle = std::min<std::int64_t>(static_cast<std::int64_t>(theta / kAngleBin), kAngleBins - 1);
        const Vec2 n{-std::sin(theta), std::cos(theta)};
        return Line{angle, n.x * (s.a.x - origin.x) + n.y * (s.a.y - origin.y), theta};
    };
    std::vector<Placed> placed;
    placed.reserve(segments_.size());
    for (std::uint32_t k = 0; k < segments_.size(); ++k) {
        const Segment& s = segments_[k];
        const auto line = lineOf(s);
        if (!line) continue;
        const Vec2 u = direction(line->angle);
        const double ta = u.x * (s.a.x - origin.x) + u.y * (s.a.y - origin.y);
        const double tb = u.x * (s.b.x - origin.x) + u.y * (s.b.y - origin.y);
        placed.push_back({binAt(s.space, line->angle, line->offset).key(), std::min(ta, tb), std::max(ta, tb), k});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& p, const Placed& q) {
        return std::tie(p.key, p.from, p.to, p.segment) < std::tie(q.key, q.from, q.to, q.segment);
    });
    const std::vector<std::uint32_t> firstCopy = standIns(placed, segments_.size(), [&](std::uint32_t a, std::uint32_t b) {
        return sameSegment(segments_[a], segments_[b]);
    });
    std::erase_if(placed, [&](const Placed& p) { return firstCopy[p.segment] != p.segment; });
    const ReachTree reach(placed);
    // What segment k meets of the others, into `into`.
    const auto meet = [&](std::uint32_t k, ReachTree::Scratch& scratch, std::vector<SharedStretch>& into) {
        const Segment& q = segments_[k];
        const auto line = lineOf(q);
        if (!line) return;
        const double length = distance(q.a, q.b);
        const Vec2 u{(q.b.x - q.a.x) / length, (q.b.y - q.a.y) / length}, n{-u.y, u.x};
        // The bin's neighbours on the sides the segment lies nearer to.
        const double angleRest = line->theta / kAngleBin - static_cast<double>(line->angle);
        const std::int64_t angleSide = angleRest < 0.5 ? -1 : 1;
        const double offsetRest = line->offset / offsetBin - std::floor(line->offset / offsetBin);
        const std::int64_t offsetSide = offsetRest < 0.5 ? -1 : 1;
        for (const std::int64_t da : {std::int64_t{0}, angleSide}) {
            std::int64_t angle = line->angle + da;
            double offset = line->offset;
            // Past either end of [0, pi) a line's direction turns round, and its offset with it.
            if (angle < 0 || angle >= kAngleBins) {
                angle = (angle + kAngleBins) % kAngleBins;
                offset = -offset;
            }
            const Vec2 v = direction(angle);
            const double ta = v.x * (q.a.x - origin.x) + v.y * (q.a.y - origin.y);
            const double tb = v.x * (q.b.x - origin.x) + v.y * (q.b.y - origin.y);
            for (const std::int64_t dd : {std::int64_t{0}, offsetSide}) {
                Bin bin = binAt(q.space, angle, offset);
                // Across either end of [0, pi) the offset turned round, and its side with it.
                bin.offset += offset == line->offset ? dd : -dd;
                const std::uint64_t key = bin.key();
                const auto first = std::lower_bound(placed.begin(), placed.end(), key,
                                                    [](const Placed& p, std::uint64_t at) { return p.key < at; });
                const auto last = std::upper_bound(first, placed.end(), std::pair(key, std::max(ta, tb)),
                                                   [](const std::pair<std::uint64_t, double>& at, const Placed& p) {
                                                       return std::tie(at.first, at.second) < std::tie(p.key, p.from);
                                                   });
                // Those that reach back to this one's start, within the tolerance the
                // bins' directions may differ by along it.
                const double reachBack = std::min(ta, tb) - tolerance - 1e-6 * (length + tolerance);
                reach.each(static_cast<std::size_t>(first - placed.begin()), static_cast<std::size_t>(last - placed.begin()),
                           reachBack, scratch, [&](const Placed& c) {
                    const Segment& o = segments_[c.segment];
                    if (c.segment == k || o.space != q.space) return;
                    // The other segment along this one, and beside it.
                    const double t1 = u.x * (o.a.x - q.a.x) + u.y * (o.a.y - q.a.y);
                    const double t2 = u.x * (o.b.x - q.a.x) + u.y * (o.b.y - q.a.y);
                    const double e1 = n.x * (o.a.x - q.a.x) + n.y * (o.a.y - q.a.y);
                    const double e2 = n.x * (o.b.x - q.a.x) + n.y * (o.b.y - q.a.y);
                    const double low = std::max(0.0, std::min(t1, t2)), high = std::min(length, std::max(t1, t2));
                    if (!(high - low > tolerance)) return;
                    const auto side = [&](double t) { return e1 + (t - t1) / (t2 - t1) * (e2 - e1); };
                    if (!(std::abs(side(low)) <= tolerance && std::abs(side(high)) <= tolerance)) return;
                    const bool sameWay = t2 > t1;
                    into.push_back({q.entity, o.entity, {q.offset + low, q.offset + high},
                                    o.offset + std::abs(low - t1), sameWay});
                });
            }
        }
    };
    // In runs of segments, on the threads given; the runs' finds in the runs' order.
    constexpr std::size_t kRun = 4096;
    std::vector<std::vector<SharedStretch>> found((segments_.size() + kRun - 1) / kRun);
    const auto meetRun = [&](std::size_t r) {
        ReachTree::Scratch scratch;
        const auto end = static_cast<std::uint32_t>(std::min(segments_.size(), (r + 1) * kRun));
        for (auto k = static_cast<std::uint32_t>(r * kRun); k < end; ++k) meet(k, scratch, found[r]);
    };
    inParallel(threads, found.size(), meetRun);
    for (auto& run : found) {
        out.insert(out.end(), run.begin(), run.end());
        run = {};
    }
    // The first of many copies meets each of the others, which it finds no more.
    for (std::uint32_t k = 0; k < segments_.size(); ++k) {
        const std::uint32_t f = firstCopy[k];
        if (f == k || !lineOf(segments_[k])) continue;
        const Segment& first = segments_[f];
        const Segment& copy = segments_[k];
        const double length = distance(first.a, first.b);
        const bool sameWay = copy.a.x == first.a.x && copy.a.y == first.a.y;
        out.push_back({first.entity, copy.entity, {first.offset, first.offset + length},
                       copy.offset + (sameWay ? 0 : length), sameWay});
    }
    std::sort(out.begin(), out.end(), [](const SharedStretch& a, const SharedStretch& b) {
        return std::tie(a.entity, a.span.from) < std::tie(b.entity, b.span.from);
    });
    return out;
}

bool SharedCuts::sameSegment(const Segment& s, const Segment& t) {
    const auto same = [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; };
    return s.space == t.space && ((same(s.a, t.a) && same(s.b, t.b)) || (same(s.a, t.b) && same(s.b, t.a)));
}

}  // namespace talvor
