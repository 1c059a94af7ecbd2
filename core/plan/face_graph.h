#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vec.h"

namespace talvor {

// One open contour as the graph of the cut sees it: its ends, the directions it
// leaves its start and reaches its end in, its length, and the area between it
// and its chord (positive where it runs counter-clockwise round that area).
struct GraphEdge {
    Vec2 start, end;
    double leaves = 0, arrives = 0;
    double length = 0;
    double chordArea = 0;
    std::uint32_t layer = 0;
};

// Which of n things are joined, each set named by its least member.
class DisjointSets {
public:
    explicit DisjointSets(std::size_t n);
    std::uint32_t find(std::uint32_t a);
    void join(std::uint32_t a, std::uint32_t b);

private:
    std::vector<std::uint32_t> parent_;
};

// An edge walked along a ring, forwards or backwards.
struct RingStep {
    std::uint32_t edge = 0;
    bool reversed = false;
};

// The pieces a cut leaves where open contours meet three or more at a point: the
// contours are the edges of a planar graph per layer (ends within the tolerance
// one vertex), and every edge lies between two rings, each a closed walk that
// keeps the piece it bounds on its left. A ring that turns counter-clockwise
// bounds a face: a piece of the sheet the cut frees. One that turns clockwise
// runs round a group of faces from outside, on the sheet; one of no area runs
// between two copies of a path. Edges with a free end, and those left with one
// once such edges go, bound nothing and lie in no ring.
class FaceGraph {
public:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    FaceGraph(std::span<const GraphEdge> edges, double tolerance);

    struct Ring {
        std::uint32_t first = 0, count = 0;  // its steps in steps()
        double area = 0, length = 0;
    };
    const std::vector<Ring>& rings() const { return rings_; }
    std::span<const RingStep> stepsOf(const Ring& ring) const {
        return std::span<const RingStep>(steps_).subspan(ring.first, ring.count);
    }
    // The ring on an edge's left (walked forwards) and on its right (backwards).
    std::uint32_t leftOf(std::uint32_t edge) const { return left_[edge]; }
    std::uint32_t rightOf(std::uint32_t edge) const { return right_[edge]; }
    bool inGraph(std::uint32_t edge) const { return left_[edge] != kNone; }
    // A face: a ring of area clearly above nothing, counter-clockwise.
    bool bounds(const Ring& ring) const { return ring.area > tolerance_ * ring.length; }
    // A ring round faces from outside: the sheet's side of them.
    bool outside(const Ring& ring) const { return ring.area < -tolerance_ * ring.length; }
    std::size_t bytes() const;

private:
    std::vector<std::uint32_t> vertices(std::span<const GraphEdge> edges, double tolerance) const;
    std::vector<Ring> rings_;
    std::vector<RingStep> steps_;
    std::vector<std::uint32_t> left_, right_;
    double tolerance_ = 0;
};

}  // namespace talvor
