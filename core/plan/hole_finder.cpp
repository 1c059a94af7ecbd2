#include "hole_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talvor {
namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};
constexpr double kProbesPerCell = 2;  // fewer edges leave their cell, few probes to settle in each

// Where an edge crosses the level y, by the rule every test below shares: an
// edge holds its lower end and not its upper one, so a level through a vertex
// meets one of the vertex's two edges.
struct Level {
    Vec2 low, high;  // the edge's ends, lower first
    bool spans(double y) const { return low.y <= y && y < high.y; }
    double xAt(double y) const { return low.x + (y - low.y) / (high.y - low.y) * (high.x - low.x); }
    // The ray from (x, y) to +x crosses the edge.
    bool ray(double x, double y) const { return spans(y) && xAt(y) > x; }
};

Level levelOf(Vec2 a, Vec2 b) { return a.y <= b.y ? Level{a, b} : Level{b, a}; }

// The index i of lines[i] <= v < lines[i + 1], for lines spaced `step` apart
// from lines[0], clamped to [0, lines.size() - 2].
std::uint32_t lineBelow(const std::vector<double>& lines, double step, double v) {
    const auto last = static_cast<std::uint32_t>(lines.size() - 2);
    const double q = (v - lines.front()) / step;
    std::uint32_t i = !(q > 0) ? 0 : q >= last ? last : static_cast<std::uint32_t>(q);
    while (i > 0 && lines[i] > v) --i;
    while (i < last && lines[i + 1] <= v) ++i;
    return i;
}

}  // namespace

HoleFinder::Cell HoleFinder::Grid::cellOf(Vec2 p) const { return {lineBelow(xs, width, p.x), lineBelow(ys, height, p.y)}; }

namespace {

// Lines from below `low` to above `high`, about `count` cells between them,
// offset by an odd share of a cell so that they seldom meet a drawing's round
// coordinates.
std::vector<double> gridLines(double low, double high, std::uint32_t count, double& step) {
    const double span = high - low;
    step = span > 0 ? span / count : std::max(1.0, std::abs(low) * 1e-9);
    const double first = low - 0.381966011250105 * step;
    std::vector<double> lines;
    for (std::uint32_t i = 0; lines.empty() || lines.back() <= high; ++i) lines.push_back(first + i * step);
    if (lines.size() < 2) lines.push_back(first + step);
    return lines;
}

}  // namespace

HoleFinder::HoleFinder(std::vector<Probe> probes) : probes_(std::move(probes)) {
    std::sort(probes_.begin(), probes_.end(), [](const Probe& a, const Probe& b) { return a.layer < b.layer; });
    std::uint32_t maxContour = 0, maxLayer = 0;
    for (const Probe& p : probes_) {
        maxContour = std::max(maxContour, p.contour);
        maxLayer = std::max(maxLayer, p.layer);
    }
    gridOf_.assign(probes_.empty() ? 0 : maxLayer + 1, kNone);
    for (std::size_t begin = 0; begin < probes_.size();) {
        std::size_t end = begin;
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        for (; end < probes_.size() && probes_[end].layer == probes_[begin].layer; ++end) {
            minX = std::min(minX, probes_[end].point.x);
            maxX = std::max(maxX, probes_[end].point.x);
            minY = std::min(minY, probes_[end].point.y);
            maxY = std::max(maxY, probes_[end].point.y);
        }
        // About one cell for every two probes, shaped like the probes' box.
        const double n = std::max(1.0, static_cast<double>(end - begin) / kProbesPerCell), w = maxX - minX, h = maxY - minY;
        const double across = w > 0 && h > 0 ? std::ceil(std::sqrt(n * w / h)) : w > 0 ? n : 1;
        const auto columns = static_cast<std::uint32_t>(std::clamp(across, 1.0, n));
        const auto rows = static_cast<std::uint32_t>(h > 0 ? std::max(1.0, std::ceil(n / columns)) : 1);
        Grid grid;
        grid.xs = gridLines(minX, maxX, columns, grid.width);
        grid.ys = gridLines(minY, maxY, rows, grid.height);
        const double scale = std::abs(minX) + std::abs(maxX) + std::abs(minY) + std::abs(maxY);
        grid.marginX = 1e-6 * grid.width + 1e-12 * scale;
        grid.marginY = 1e-6 * grid.height + 1e-12 * scale;
        // The layer's probes by cell.
        const auto cellIndex = [&](const Probe& p) { return grid.index(grid.cellOf(p.point)); };
        std::sort(probes_.begin() + static_cast<std::ptrdiff_t>(begin), probes_.begin() + static_cast<std::ptrdiff_t>(end),
                  [&](const Probe& a, const Probe& b) { return cellIndex(a) < cellIndex(b); });
        grid.cellStart.assign(std::size_t{grid.columns()} * grid.rows() + 1, static_cast<std::uint32_t>(begin));
        for (std::size_t k = begin; k < end; ++k) ++grid.cellStart[cellIndex(probes_[k]) + 1];
        for (std::size_t c = 1; c < grid.cellStart.size(); ++c) grid.cellStart[c] += grid.cellStart[c - 1] - static_cast<std::uint32_t>(begin);
        grid.flipsFrom = flipCount_;
        flipCount_ += grid.ys.size() * grid.xs.size();
        gridOf_[probes_[begin].layer] = static_cast<std::uint32_t>(grids_.size());
        grids_.push_back(std::move(grid));
        begin = end;
    }
    tally_ = newTally();
    probeOf_.assign(probes_.empty() ? 0 : maxContour + 1, kNone);
    for (std::size_t k = 0; k < probes_.size(); ++k) probeOf_[probes_[k].contour] = static_cast<std::uint32_t>(k);
}

HoleFinder::Placed HoleFinder::place(const Grid& grid, Vec2 p) const {
    const Cell c = grid.cellOf(p);
    const bool inside = p.x - grid.xs[c.column] > grid.marginX && grid.xs[c.column + 1] - p.x > grid.marginX &&
                        p.y - grid.ys[c.row] > grid.marginY && grid.ys[c.row + 1] - p.y > grid.marginY;
    return {p, c, inside};
}

HoleFinder::Tally HoleFinder::newTally() const {
    return {std::vector<std::uint8_t>(probes_.size(), 0), std::vector<std::uint8_t>(flipCount_, 0)};
}

void HoleFinder::absorb(const Tally& tally) {
    for (std::size_t k = 0; k < tally_.parity.size(); ++k) tally_.parity[k] ^= tally.parity[k];
    for (std::size_t k = 0; k < tally_.flips.size(); ++k) tally_.flips[k] ^= tally.flips[k];
}

void HoleFinder::crossEdge(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour) {
    crossPath({a, b}, layer, contour);
}

void HoleFinder::crossPath(const std::vector<Vec2>& points, std::uint32_t layer, std::uint32_t contour,
                           Tally& into) const {
    if (points.size() < 2 || layer >= gridOf_.size() || gridOf_[layer] == kNone) return;
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    const Grid& grid = grids_[gridOf_[layer]];
    // The corner its own probe's way ends at: its own contour's edges are taken off there.
    const std::uint32_t own = contour < probeOf_.size() ? probeOf_[contour] : kNone;
    Vec2 ownCorner{};
    if (own != kNone) {
        const Cell c = grid.cellOf(probes_[own].point);
        ownCorner = {grid.xs[c.column + 1], grid.ys[c.row]};
    }
    Placed from = place(grid, points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Placed to = place(grid, points[i]);
        cross(grid, from, to, contour, own, ownCorner, into);
        from = to;
    }
}

// An edge clear inside one cell crosses no grid row and no other cell: only the
// probes of its cell are settled.
void HoleFinder::cross(const Grid& grid, const Placed& a, const Placed& b, std::uint32_t contour, std::uint32_t own,
                       Vec2 ownCorner, Tally& into) const {
    const Level level = levelOf(a.point, b.point);
    if (a.inside && b.inside && a.cell.column == b.cell.column && a.cell.row == b.cell.row) {
        settleCell(grid, grid.index(a.cell), a.point, b.point, contour, grid.xs[a.cell.column + 1], grid.ys[a.cell.row],
                   into);
    } else {
        if (level.low.y < level.high.y) flipRows(grid, level.low, level.high, into);
        settleLocally(grid, a.point, b.point, contour, into);
    }
    if (own != kNone && level.ray(ownCorner.x, ownCorner.y)) into.parity[own] ^= 1;
}

// Each grid row the edge crosses: the corners left of where it crosses.
void HoleFinder::flipRows(const Grid& grid, Vec2 low, Vec2 high, Tally& into) const {
    const Level level{low, high};
    const auto corners = grid.xs.size();
    std::uint32_t j = lineBelow(grid.ys, grid.height, low.y);
    if (grid.ys[j] < low.y) ++j;
    for (; j < grid.ys.size() && grid.ys[j] < high.y; ++j) {
        const double x = level.xAt(grid.ys[j]);
        // The last corner left of x: xs[k] < x.
        if (!(x > grid.xs.front())) continue;
        std::size_t k = x > grid.xs.back() ? corners - 1 : lineBelow(grid.xs, grid.width, x);
        while (k > 0 && !(grid.xs[k] < x)) --k;
        if (grid.xs[k] < x) into.flips[grid.flipsFrom + j * corners + k] ^= 1;
    }
}

// With the probes of every cell the edge passes near: what the way from the
// probe p to its cell's lower right corner q (right to x = q.x, then down)
// crosses of it, taken as the ray from p less the ray from q and the edge's
// ends between the two rays. Summed over a closed contour the ends count twice,
// so the probe's parity is the ray's; for an edge far from the cell the three
// cancel, which is why only the cells near it are asked.
void HoleFinder::settleLocally(const Grid& grid, Vec2 a, Vec2 b, std::uint32_t contour, Tally& into) const {
    const Level level = levelOf(a, b);
    const double minX = std::min(a.x, b.x) - grid.marginX, maxX = std::max(a.x, b.x) + grid.marginX;
    const std::uint32_t first = grid.cellOf({minX, 0}).column, last = grid.cellOf({maxX, 0}).column;
    for (std::uint32_t column = first; column <= last; ++column) {
        // The edge's stretch within the column, widened by the margins.
        double lowY = level.low.y, highY = level.high.y;
        if (a.x != b.x) {
            const double from = std::max(minX, grid.xs[column] - grid.marginX);
            const double to = std::min(maxX, grid.xs[column + 1] + grid.marginX);
            const double ya = a.y + (from - a.x) / (b.x - a.x) * (b.y - a.y);
            const double yb = a.y + (to - a.x) / (b.x - a.x) * (b.y - a.y);
            lowY = std::max(level.low.y, std::min(ya, yb)) - grid.marginY;
            highY = std::min(level.high.y, std::max(ya, yb)) + grid.marginY;
        }
        const std::uint32_t bottom = grid.cellOf({0, lowY - grid.marginY}).row;
        const std::uint32_t top = grid.cellOf({0, highY + grid.marginY}).row;
        for (std::uint32_t row = bottom; row <= top; ++row) {
            settleCell(grid, grid.index({column, row}), a, b, contour, grid.xs[column + 1], grid.ys[row], into);
        }
    }
}

// The probes of one cell, whose lower right corner is (X, Y).
void HoleFinder::settleCell(const Grid& grid, std::size_t cell, Vec2 a, Vec2 b, std::uint32_t contour, double X,
                            double Y, Tally& into) const {
    const std::uint32_t first = grid.cellStart[cell], last = grid.cellStart[cell + 1];
    if (first == last) return;
    const Level level = levelOf(a, b);
    const bool fromCorner = level.ray(X, Y);
    for (std::uint32_t k = first; k < last; ++k) {
        const Probe& p = probes_[k];
        if (p.contour == contour) continue;
        const auto between = [&](Vec2 v) { return v.x > X && v.y > Y && v.y <= p.point.y; };
        const bool crosses = level.ray(p.point.x, p.point.y) != fromCorner;
        into.parity[k] ^= (crosses != (between(a) != between(b))) ? 1 : 0;
    }
}

std::vector<std::uint32_t> HoleFinder::holes() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t layer = 0; layer < gridOf_.size(); ++layer) {
        if (gridOf_[layer] == kNone) continue;
        const Grid& grid = grids_[gridOf_[layer]];
        const std::size_t corners = grid.xs.size();
        std::uint8_t* flips = tally_.flips.data() + grid.flipsFrom;
        // Each corner's parity: the flips at it and to its right.
        for (std::size_t j = 0; j < grid.ys.size(); ++j) {
            std::uint8_t* row = flips + j * corners;
            for (std::size_t k = corners - 1; k-- > 0;) row[k] ^= row[k + 1];
        }
        const std::uint32_t begin = grid.cellStart.front(), end = grid.cellStart.back();
        for (std::uint32_t k = begin; k < end; ++k) {
            const Cell c = grid.cellOf(probes_[k].point);
            if ((tally_.parity[k] ^ flips[c.row * corners + c.column + 1]) & 1) out.push_back(probes_[k].contour);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t HoleFinder::bytes() const {
    std::size_t total = probes_.capacity() * sizeof(Probe) + probeOf_.capacity() * sizeof(std::uint32_t) +
                        tally_.parity.capacity() + tally_.flips.capacity();
    for (const Grid& g : grids_) {
        total += (g.xs.capacity() + g.ys.capacity()) * sizeof(double) + g.cellStart.capacity() * sizeof(std::uint32_t);
    }
    return total;
}

}  // namespace talvor
