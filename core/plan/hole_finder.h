#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vec.h"

namespace talvor {

// Which closed contours are holes: a contour inside an odd number of other closed
// contours of its layer (a hole in a plate, or in an island inside a hole). One
// point of each contour is its probe, and a probe lies inside an odd number of
// others where its ray to +x crosses their edges an odd number of times.
//
// The rays are never walked. Each layer's probes lie in a grid of a cell for
// about every two probes, in bands of as many probes each and each band in
// columns of its own, so that cells stay small where probes crowd; an edge, fed
// in as it passes, flips the parity of the corners to its left on every band's
// line it crosses, and settles with the probes of the cells it passes through
// what a short way from each probe to its cell's corner crosses. So the work
// grows with the edges' lengths in cells and the probes, never with pairs of
// contours, and the memory with the probes.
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
    void crossPath(std::span<const Vec2> points, std::uint32_t layer, std::uint32_t contour) {
        crossPath(points, layer, contour, tally_);
    }
    // Whether the box holds a probe of the layer's other than the contour's own.
    // A closed contour changes the parity only of probes inside it: one whose box
    // holds no other probe need not be fed at all.
    bool holdsOthers(Vec2 low, Vec2 high, std::uint32_t layer, std::uint32_t contour) const;
    // The contours whose probes lie inside an odd number of others.
    std::vector<std::uint32_t> holes();
    std::size_t bytes() const;

    // What edges settle, kept apart: every edge only flips bits, so the outlines
    // can be fed on several threads, each into a tally of its own, and the
    // tallies taken together in any order.
    struct Tally {
        std::vector<std::uint8_t> points;  // per probe point: what the edges near it settled
        std::vector<std::uint8_t> parity;  // per probe: its own contour's edges among those, taken off
        std::vector<std::uint8_t> flips;   // per band, by corner
    };
    Tally newTally() const;
    void crossPath(std::span<const Vec2> points, std::uint32_t layer, std::uint32_t contour, Tally& into) const;
    void absorb(const Tally& tally) { merge(tally_, tally); }
    static void merge(Tally& into, const Tally& tally);

private:
    struct Cell {
        std::uint32_t band, column;
    };
    // A band of a grid: the probes between two of its lines, in columns of their
    // own, each with a few probes, however the probes crowd.
    struct Band {
        std::vector<double> xs;       // column lines
        std::uint32_t firstCell = 0;  // its cells' numbers start here
        std::size_t flipsFrom = 0;    // where its corners' flips start in a tally
    };
    // One layer's grid: bands between the lines ys, the probes of each cell, and
    // where a tally keeps, for each corner of the line below each band, the edges
    // that flipped it: corner i of band j sees the XOR of its flips from i on.
    struct Grid {
        std::vector<double> ys;
        std::vector<Band> bands;
        double marginX = 0, marginY = 0;  // rounding never hides an edge from a cell it touches
        // Into points_, band by band, then by column: probes at one point (a part
        // drawn twice, stacked copies) are settled once.
        std::vector<std::uint32_t> pointStart;
        Cell cellOf(Vec2 p) const;
        std::uint32_t bandOf(double y) const;
        std::uint32_t columnOf(std::uint32_t band, double x) const;
        std::size_t index(Cell c) const { return bands[c.band].firstCell + std::size_t{c.column}; }
        double right(Cell c) const { return bands[c.band].xs[c.column + 1]; }
    };
    // A point's cell, and whether it lies clear of the cell's sides by the margins.
    struct Placed {
        Vec2 point;
        Cell cell;
        bool inside;
    };
    Placed place(const Grid& grid, Vec2 p) const;
    static bool clearInside(const Grid& grid, Cell c, Vec2 p);
    void cross(const Grid& grid, const Placed& a, const Placed& b, std::uint32_t own, Vec2 ownCorner,
               Tally& into) const;
    void settleCell(const Grid& grid, std::size_t cell, Vec2 a, Vec2 b, std::uint32_t own, double X, double Y,
                    Tally& into) const;
    void settleLocally(const Grid& grid, Vec2 a, Vec2 b, std::uint32_t own, Tally& into) const;
    void flipRows(const Grid& grid, Vec2 low, Vec2 high, Tally& into) const;

    std::vector<Probe> probes_;  // by layer, then by cell and point
    std::vector<Vec2> points_;   // the probes' points, each once a cell
    std::vector<std::uint32_t> pointOf_;  // per probe
    std::vector<bool> sharedPoint_;       // per point: more than one probe lies there
    std::vector<std::uint32_t> probeOf_;  // per contour: its probe, or none
    std::size_t flipCount_ = 0;  // of every grid
    Tally tally_;
    std::vector<Grid> grids_;
    std::vector<std::uint32_t> gridOf_;  // per layer
};

}  // namespace talvor
