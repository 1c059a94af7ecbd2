#pragma once

#include <cstdint>
#include <vector>

#include "geometry/vec.h"

namespace talvor {

// Which closed contours are holes: a contour inside an odd number of other closed
// contours of its layer (a hole in a plate, or in an island inside a hole). One
// point of each contour is its probe, and a probe lies inside an odd number of
// others where its ray to +x crosses their edges an odd number of times.
//
// The rays are never walked. Each layer's probes lie in a grid of a cell for
// every two probes; an edge, fed in as it passes, flips the parity of the grid's corners
// to its left on every grid row it crosses, and settles with the probes of the
// cells it passes through what a short way from each probe to its cell's corner
// crosses. So the work grows with the edges' lengths in cells and the probes,
// never with pairs of contours, and the memory with the probes.
class HoleFinder {
public:
    struct Probe {
        Vec2 point;
        std::uint32_t layer = 0;
        std::uint32_t contour = 0;
    };
    explicit HoleFinder(std::vector<Probe> probes);

    // One straight edge of a closed contour on a layer. A contour's edges must
    // close exactly: where its entities meet only within the join tolerance, the
    // step between their ends is fed as an edge too.
    void crossEdge(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour);
    // The edges between consecutive points of an entity's outline.
    void crossPath(const std::vector<Vec2>& points, std::uint32_t layer, std::uint32_t contour) {
        crossPath(points, layer, contour, tally_);
    }
    // The contours whose probes lie inside an odd number of others.
    std::vector<std::uint32_t> holes();
    std::size_t bytes() const;

    // What edges settle, kept apart: every edge only flips bits, so the outlines
    // can be fed on several threads, each into a tally of its own, and the
    // tallies taken together in any order.
    struct Tally {
        std::vector<std::uint8_t> parity;  // per probe: what the edges near it settled
        std::vector<std::uint8_t> flips;   // per grid, by row, then corner
    };
    Tally newTally() const;
    void crossPath(const std::vector<Vec2>& points, std::uint32_t layer, std::uint32_t contour, Tally& into) const;
    void absorb(const Tally& tally);

private:
    struct Cell {
        std::uint32_t column, row;
    };
    // One layer's grid: columns x rows cells between the lines xs and ys, the
    // probes of each cell, and where a tally keeps for each corner of each row
    // the edges that flipped it: corner (i, j)'s ray crosses the XOR of
    // flips[j][k] for k >= i.
    struct Grid {
        std::vector<double> xs, ys;
        double width = 1, height = 1;
        double marginX = 0, marginY = 0;  // rounding never hides an edge from a cell it touches
        std::vector<std::uint32_t> cellStart;  // into probes_, by row then column
        std::size_t flipsFrom = 0;             // where its corners' flips start in a tally
        std::uint32_t columns() const { return static_cast<std::uint32_t>(xs.size() - 1); }
        std::uint32_t rows() const { return static_cast<std::uint32_t>(ys.size() - 1); }
        Cell cellOf(Vec2 p) const;
        std::size_t index(Cell c) const { return std::size_t{c.row} * columns() + c.column; }
    };
    // A point's cell, and whether it lies clear of the cell's sides by the margins.
    struct Placed {
        Vec2 point;
        Cell cell;
        bool inside;
    };
    Placed place(const Grid& grid, Vec2 p) const;
    void cross(const Grid& grid, const Placed& a, const Placed& b, std::uint32_t contour, std::uint32_t own,
               Vec2 ownCorner, Tally& into) const;
    void settleCell(const Grid& grid, std::size_t cell, Vec2 a, Vec2 b, std::uint32_t contour, double X, double Y,
                    Tally& into) const;
    void settleLocally(const Grid& grid, Vec2 a, Vec2 b, std::uint32_t contour, Tally& into) const;
    void flipRows(const Grid& grid, Vec2 low, Vec2 high, Tally& into) const;

    std::vector<Probe> probes_;  // by layer, then by cell
    std::vector<std::uint32_t> probeOf_;  // per contour: its probe, or none
    std::size_t flipCount_ = 0;  // of every grid
    Tally tally_;
    std::vector<Grid> grids_;
    std::vector<std::uint32_t> gridOf_;  // per layer
};

}  // namespace talvor
