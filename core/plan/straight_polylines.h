#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "contour_plan.h"

namespace talvor {

// The straight segments of the polylines that are straight all along, by
// entity, in order along each: where a free end or a crossing may cut them, and
// what their pieces' areas are made of. (A polyline with arcs is cut nowhere.)
struct StraightPolylines {
    struct Piece {
        Vec2 a, b;
        double from, length;  // along the entity
        std::uint32_t entity;
    };
    std::vector<Piece> pieces;  // by entity, then along it

    StraightPolylines(const ContourCollector& collector, double tolerance);
    // An entity's pieces in order along it; empty for any but a straight polyline.
    std::span<const Piece> of(std::uint32_t entity) const;
};

}  // namespace talvor
