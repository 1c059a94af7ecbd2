#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "bridge_gaps.h"
#include "vec.h"

namespace talvor {

// Where one straight stretch of an entity is also cut by another: `span` along
// `entity` (in its own length), and `otherAt` the place along `other` (in its
// own length) that lies at span.from; `sameWay` when both run one way there.
struct SharedStretch {
    std::uint32_t entity = 0, other = 0;
    Stretch span;
    double otherAt = 0;
    bool sameWay = true;
};

// The straight stretches of cut geometry (LINEs, the straight segments of
// polylines), kept as their ends, to find where two cuts follow one path: parts
// nested with a common edge, outlines drawn twice, paths that run back over
// themselves. Segments meet only segments of their own space (model space, or
// one block).
class SharedCuts {
public:
    // A segment from a to b of `entity`, starting `offset` along it.
    void add(Vec2 a, Vec2 b, std::uint32_t entity, double offset, std::uint32_t space);
    // Every stretch of a segment that another segment covers to within
    // `tolerance` (ends and sides), longer than the tolerance; by entity.
    std::vector<SharedStretch> find(double tolerance, unsigned threads = 1) const;
    std::size_t bytes() const { return segments_.size() * sizeof(Segment); }
    // Another's segments after these, their entities numbered on from `entities`.
    void append(const SharedCuts& other, std::uint32_t entities);

    struct Segment {
        Vec2 a, b;
        double offset;
        std::uint32_t entity, space;
    };
    const std::deque<Segment>& segments() const { return segments_; }

private:
    std::deque<Segment> segments_;  // in blocks: no array that doubles as it grows
    static bool sameSegment(const Segment& s, const Segment& t);
};

}  // namespace talvor
