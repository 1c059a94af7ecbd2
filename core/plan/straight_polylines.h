#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "contour_plan.h"

namespace talvor {

// The straight segments of the polylines that are straight all along, by
// entity, in order along each: where a free end or a crossing may cut them, and
// what their pieces' areas are made of. (A polyline with arcs is cut nowhere.)
// Kept as indices into the collector's segments, four bytes a piece.
class StraightPolylines {
public:
    struct Piece {
        Vec2 a, b;
        double from, length;  // along the entity
        std::uint32_t entity;
    };
    StraightPolylines(const ContourCollector& collector, double tolerance);

    std::size_t size() const { return order_.size(); }
    Piece piece(std::size_t k) const;

    // Pieces k to its end, as values.
    class Range {
    public:
        struct Iterator {
            const StraightPolylines* of;
            std::size_t k;
            Piece operator*() const { return of->piece(k); }
            Iterator& operator++() {
                ++k;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return k != other.k; }
        };
        Range(const StraightPolylines* of, std::size_t first, std::size_t last) : of_(of), first_(first), last_(last) {}
        Iterator begin() const { return {of_, first_}; }
        Iterator end() const { return {of_, last_}; }
        bool empty() const { return first_ == last_; }

    private:
        const StraightPolylines* of_;
        std::size_t first_, last_;
    };
    // An entity's pieces in order along it; none for any but a straight polyline.
    Range of(std::uint32_t entity) const;

private:
    const std::deque<SharedCuts::Segment>& segments_;
    std::vector<std::uint32_t> order_;  // into segments_: by entity, then along it
};

}  // namespace talvor
