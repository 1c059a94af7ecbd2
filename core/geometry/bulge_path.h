#pragma once

#include <vector>

#include "stretch.h"
#include "vec.h"

namespace talvor {

// A vertex of a 2-D polyline: where it is, the widths of the segment that starts
// there, and that segment's bulge (the tangent of a quarter of its arc's angle,
// negative clockwise; 0 straight).
struct PathVertex {
    Vec2 point;
    double startWidth = 0;
    double endWidth = 0;
    double bulge = 0;
    // Of a vertex read: its coordinates' texts are the ones their values are
    // written as. Of a piece's vertex: which of the path's own vertices its point
    // is, kCut where it is a point cut on a segment.
    bool pointTextsShortest = false;
    static constexpr std::size_t kCut = ~std::size_t{0};
    std::size_t source = kCut;
};

// A polyline of straight and arc segments, measured along its length.
class BulgePath {
public:
    BulgePath(std::vector<PathVertex> vertices, bool closed);
    // A path of a copy of `vertices`, in storage that a path of the same thread
    // gave back when it ended: a run makes one for every polyline.
    static BulgePath copyOf(const std::vector<PathVertex>& vertices, bool closed);
    BulgePath(const BulgePath&) = default;
    BulgePath(BulgePath&&) noexcept = default;
    BulgePath& operator=(const BulgePath&) = default;
    BulgePath& operator=(BulgePath&&) noexcept = default;
    ~BulgePath();

    double length() const { return starts_.back(); }
    // False where an arc's radius is beyond what can be measured (a bulge of
    // nearly 0 on a long chord): its points would not be numbers.
    bool measured() const { return measured_; }
    bool closed() const { return closed_; }
    std::size_t segments() const { return starts_.size() - 1; }
    const std::vector<PathVertex>& vertices() const { return vertices_; }
    // Where a segment starts along the path, and whether it is an arc.
    double startOf(std::size_t segment) const { return starts_[segment]; }
    bool isArc(std::size_t segment) const;
    // The segment's ends.
    Vec2 segmentStart(std::size_t segment) const { return from(segment).point; }
    Vec2 segmentEnd(std::size_t segment) const { return to(segment).point; }
    Vec2 pointAt(double s) const;
    // Where the path turns by more than `degrees` at a vertex, as lengths from its
    // start, in order; an open path's ends are not counted.
    std::vector<double> corners(double degrees) const;
    // The directions the path leaves its start and reaches its end in, radians,
    // of its first and last segments of some length.
    double startDirection() const;
    double endDirection() const;
    // Points along the path from its start to its end (back at its start when
    // closed): every vertex, and arcs in steps of at most a `perTurn`th of a turn.
    std::vector<Vec2> outline(int perTurn) const;

    // The vertices of an open polyline along `stretch`: bulges of cut arcs recomputed,
    // widths interpolated; the last vertex has bulge 0. On a closed path the
    // stretch may run on over the start.
    std::vector<PathVertex> piece(const Stretch& stretch) const;
    // The same into `out`, whose storage a run keeps from piece to piece.
    void piece(const Stretch& stretch, std::vector<PathVertex>& out) const;

private:
    struct Arc {
        Vec2 centre;
        double radius = 0;
        double startAngle = 0;
        double sweep = 0;  // radians, negative clockwise
    };
    const PathVertex& from(std::size_t segment) const { return vertices_[segment]; }
    const PathVertex& to(std::size_t segment) const { return vertices_[(segment + 1) % vertices_.size()]; }
    // The directions a segment leaves its start and reaches its end in, radians.
    double startDirection(std::size_t segment) const;
    double endDirection(std::size_t segment) const;
    Arc arcOf(std::size_t segment) const;
    // The segment that holds position s and the fraction of it that lies before s.
    std::size_t locate(double s, double& fraction) const;
    Vec2 pointOn(std::size_t segment, double fraction) const;
    PathVertex cutVertex(std::size_t segment, double fromFraction, double toFraction) const;

    std::vector<PathVertex> vertices_;
    bool measured_ = true;
    bool closed_;
    std::vector<double> starts_;  // length before each segment, then the whole length
};

}  // namespace talvor
