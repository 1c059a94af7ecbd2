#include "hole_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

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

// The index i of lines[i] <= v < lines[i + 1], clamped to [0, lines.size() - 2].
std::uint32_t lineBelow(const std::vector<double>& lines, double v) {
    const auto at = std::upper_bound(lines.begin(), lines.end(), v) - lines.begin();
    return static_cast<std::uint32_t>(std::clamp<std::ptrdiff_t>(at - 1, 0, static_cast<std::ptrdiff_t>(lines.size()) - 2));
}

// Lines that part sorted `values` into about `count` runs of as many each,
// midway between two values that differ, and one line below and one above them
// all, never closer than a few roundings: a crowd of small holes gets fine cells,
// wherever it is.
std::vector<double> quantileLines(const std::vector<double>& values, std::size_t count) {
    const double low = values.front(), high = values.back();
    const double apart = 16 * std::numeric_limits<double>::epsilon() * std::max(std::abs(low), std::abs(high));
    const double pad = std::max({(high - low) * 1e-3, 1e3 * apart, 1e-300});
    std::vector<double> lines{low - pad};
    const std::size_t n = values.size();
    for (std::size_t k = 1; k < count; ++k) {
        // Where values repeat (parts in rows), at the next change of value.
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(k * n / count, 1) - 1);
        const std::size_t rank = static_cast<std::size_t>(std::upper_bound(from, values.end(), *from) - values.begin());
        if (rank >= n) break;
        const double line = values[rank - 1] + (values[rank] - values[rank - 1]) / 2;
        if (line > lines.back() + apart && line < high) lines.push_back(line);
    }
    lines.push_back(high + pad);
    return lines;
}

}  // namespace

std::uint32_t HoleFinder::Grid::bandOf(double y) const { return lineBelow(ys, y); }
std::uint32_t HoleFinder::Grid::columnOf(std::uint32_t band, double x) const { return lineBelow(bands[band].xs, x); }
HoleFinder::Cell HoleFinder::Grid::cellOf(Vec2 p) const {
    const std::uint32_t band = bandOf(p.y);
    return {band, columnOf(band, p.x)};
}

HoleFinder::HoleFinder(std::vector<Probe> probes) : probes_(std::move(probes)) {
    std::sort(probes_.begin(), probes_.end(), [](const Probe& a, const Probe& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.point.y < b.point.y;
    });
    std::uint32_t maxContour = 0, maxLayer = 0;
    for (const Probe& p : probes_) {
        maxContour = std::max(maxContour, p.contour);
        maxLayer = std::max(maxLayer, p.layer);
    }
    gridOf_.assign(probes_.empty() ? 0 : maxLayer + 1, kNone);
    std::vector<double> values;
    for (std::size_t begin = 0; begin < probes_.size();) {
        std::size_t end = begin;
        while (end < probes_.size() && probes_[end].layer == probes_[begin].layer) ++end;
        const auto first = probes_.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = probes_.begin() + static_cast<std::ptrdiff_t>(end);
        // About one cell for every two probes: as many bands as a band has cells.
        const double cells = std::max(1.0, static_cast<double>(end - begin) / kProbesPerCell);
        Grid grid;
        values.clear();
        for (auto p = first; p != last; ++p) values.push_back(p->point.y);  // sorted by y already
        grid.ys = quantileLines(values, static_cast<std::size_t>(std::ceil(std::sqrt(cells))));
        double minX = HUGE_VAL, maxX = -HUGE_VAL;
        for (auto p = first; p != last; ++p) minX = std::min(minX, p->point.x), maxX = std::max(maxX, p->point.x);
        const double scale = std::abs(minX) + std::abs(maxX) + std::abs(values.front()) + std::abs(values.back());
        const double size = (maxX - minX) + (values.back() - values.front());
        grid.marginX = grid.marginY = 1e-9 * size + 1e-12 * scale;
        // Each band's columns from its own probes.
        grid.bands.resize(grid.ys.size() - 1);
        std::uint32_t cellCount = 0;
        for (auto from = first; from != last;) {
            const std::uint32_t band = grid.bandOf(from->point.y);
            auto to = from;
            values.clear();
            while (to != last && grid.bandOf(to->point.y) == band) values.push_back((to++)->point.x);
            std::sort(values.begin(), values.end());
            Band& b = grid.bands[band];
            b.xs = quantileLines(values, static_cast<std::size_t>(std::ceil(static_cast<double>(values.size()) / kProbesPerCell)));
            from = to;
        }
        for (Band& b : grid.bands) {
            if (b.xs.empty()) b.xs = {minX - 1, maxX + 1};  // no probe: one cell
            b.firstCell = cellCount;
            cellCount += static_cast<std::uint32_t>(b.xs.size() - 1);
            b.flipsFrom = flipCount_;
            flipCount_ += b.xs.size();
        }
        // The layer's probes by cell, and in each cell by point.
        std::vector<std::pair<std::size_t, Probe>> byCell;
        byCell.reserve(end - begin);
        for (auto p = first; p != last; ++p) byCell.emplace_back(grid.index(grid.cellOf(p->point)), *p);
        const auto key = [](const auto& c) { return std::tuple(c.first, c.second.point.x, c.second.point.y); };
        std::sort(byCell.begin(), byCell.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
        grid.pointStart.assign(std::size_t{cellCount} + 1, 0);
        std::size_t cell = 0;
        for (std::size_t k = 0; k < byCell.size(); ++k) {
            const auto& [at, probe] = byCell[k];
            first[static_cast<std::ptrdiff_t>(k)] = probe;
            const bool again = k > 0 && byCell[k - 1].first == at && byCell[k - 1].second.point.x == probe.point.x &&
                               byCell[k - 1].second.point.y == probe.point.y;
            for (; cell <= at; ++cell) grid.pointStart[cell] = static_cast<std::uint32_t>(points_.size());
            if (again) sharedPoint_.back() = true;
            else points_.push_back(probe.point), sharedPoint_.push_back(false);
            pointOf_.push_back(static_cast<std::uint32_t>(points_.size() - 1));
        }
        for (; cell <= cellCount; ++cell) grid.pointStart[cell] = static_cast<std::uint32_t>(points_.size());
        gridOf_[probes_[begin].layer] = static_cast<std::uint32_t>(grids_.size());
        grids_.push_back(std::move(grid));
        begin = end;
    }
    tally_ = newTally();
    probeOf_.assign(probes_.empty() ? 0 : maxContour + 1, kNone);
    for (std::size_t k = 0; k < probes_.size(); ++k) probeOf_[probes_[k].contour] = static_cast<std::uint32_t>(k);
}

bool HoleFinder::clearInside(const Grid& grid, Cell c, Vec2 p) {
    const std::vector<double>& xs = grid.bands[c.band].xs;
    return p.x - xs[c.column] > grid.marginX && xs[c.column + 1] - p.x > grid.marginX &&
           p.y - grid.ys[c.band] > grid.marginY && grid.ys[c.band + 1] - p.y > grid.marginY;
}

HoleFinder::Placed HoleFinder::place(const Grid& grid, Vec2 p) const {
    const Cell c = grid.cellOf(p);
    return {p, c, clearInside(grid, c, p)};
}

bool HoleFinder::holdsOthers(Vec2 low, Vec2 high, std::uint32_t layer, std::uint32_t contour) const {
    if (layer >= gridOf_.size() || gridOf_[layer] == kNone) return false;
    const Grid& grid = grids_[gridOf_[layer]];
    // Where the box's corners are no numbers, the contour is fed as any other.
    if (!(low.x <= high.x && low.y <= high.y)) return true;
    low = {low.x - 2 * grid.marginX, low.y - 2 * grid.marginY};
    high = {high.x + 2 * grid.marginX, high.y + 2 * grid.marginY};
    const std::uint32_t own = contour < probeOf_.size() ? probeOf_[contour] : kNone;
    const std::uint32_t ownPoint = own != kNone ? pointOf_[own] : kNone;
    for (std::uint32_t band = grid.bandOf(low.y), top = grid.bandOf(high.y); band <= top; ++band) {
        const std::uint32_t first = grid.columnOf(band, low.x), last = grid.columnOf(band, high.x);
        for (std::size_t k = grid.pointStart[grid.index({band, first})]; k < grid.pointStart[grid.index({band, last}) + 1]; ++k) {
            const Vec2 p = points_[k];
            const bool within = p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
            if (within && (k != ownPoint || sharedPoint_[k])) return true;
        }
    }
    return false;
}

HoleFinder::Tally HoleFinder::newTally() const {
    return {std::vector<std::uint8_t>(points_.size(), 0), std::vector<std::uint8_t>(probes_.size(), 0),
            std::vector<std::uint8_t>(flipCount_, 0)};
}

void HoleFinder::merge(Tally& into, const Tally& tally) {
    for (std::size_t k = 0; k < into.points.size(); ++k) into.points[k] ^= tally.points[k];
    for (std::size_t k = 0; k < into.parity.size(); ++k) into.parity[k] ^= tally.parity[k];
    for (std::size_t k = 0; k < into.flips.size(); ++k) into.flips[k] ^= tally.flips[k];
}

void HoleFinder::crossEdge(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour) {
    const Vec2 ends[] = {a, b};
    crossPath(ends, layer, contour);
}

void HoleFinder::crossPath(std::span<const Vec2> points, std::uint32_t layer, std::uint32_t contour,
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
        ownCorner = {grid.right(c), grid.ys[c.band]};
    }
    Placed from = place(grid, points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // An outline's next point mostly lies in the cell of the one before.
        const Placed to = from.inside && clearInside(grid, from.cell, points[i]) ? Placed{points[i], from.cell, true}
                                                                                : place(grid, points[i]);
        cross(grid, from, to, own, ownCorner, into);
        from = to;
    }
}

// An edge clear inside one cell crosses no grid row and no other cell: only the
// probes of its cell are settled.
void HoleFinder::cross(const Grid& grid, const Placed& a, const Placed& b, std::uint32_t own, Vec2 ownCorner,
                       Tally& into) const {
    const Level level = levelOf(a.point, b.point);
    if (a.inside && b.inside && a.cell.column == b.cell.column && a.cell.band == b.cell.band) {
        settleCell(grid, grid.index(a.cell), a.point, b.point, own, grid.right(a.cell), grid.ys[a.cell.band], into);
    } else {
        if (level.low.y < level.high.y) flipRows(grid, level.low, level.high, into);
        settleLocally(grid, a.point, b.point, own, into);
    }
    if (own != kNone && level.ray(ownCorner.x, ownCorner.y)) into.parity[own] ^= 1;
}

// Each grid line the edge crosses: the corners of the band above it left of
// where it crosses.
void HoleFinder::flipRows(const Grid& grid, Vec2 low, Vec2 high, Tally& into) const {
    const Level level{low, high};
    std::uint32_t j = grid.bandOf(low.y);
    if (grid.ys[j] < low.y) ++j;
    for (; j < grid.bands.size() && grid.ys[j] < high.y; ++j) {
        const double x = level.xAt(grid.ys[j]);
        const std::vector<double>& xs = grid.bands[j].xs;
        // The last corner left of x: xs[k] < x.
        if (!(x > xs.front())) continue;
        std::size_t k = x > xs.back() ? xs.size() - 1 : lineBelow(xs, x);
        while (k > 0 && !(xs[k] < x)) --k;
        if (xs[k] < x) into.flips[grid.bands[j].flipsFrom + k] ^= 1;
    }
}

// With the probes of every cell the edge passes near: what the way from the
// probe p to its cell's lower right corner q (right to x = q.x, then down)
// crosses of it, taken as the ray from p less the ray from q and the edge's
// ends between the two rays. Summed over a closed contour the ends count twice,
// so the probe's parity is the ray's; for an edge far from the cell the three
// cancel, which is why only the cells near it are asked.
void HoleFinder::settleLocally(const Grid& grid, Vec2 a, Vec2 b, std::uint32_t own, Tally& into) const {
    const Level level = levelOf(a, b);
    const std::uint32_t bottom = grid.bandOf(level.low.y - grid.marginY);
    const std::uint32_t top = grid.bandOf(level.high.y + grid.marginY);
    for (std::uint32_t band = bottom; band <= top; ++band) {
        // The edge's stretch within the band, widened by the margins.
        double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
        if (a.y != b.y) {
            const double from = std::max(level.low.y, grid.ys[band] - grid.marginY);
            const double to = std::min(level.high.y, grid.ys[band + 1] + grid.marginY);
            const double xa = level.low.x + (from - level.low.y) / (level.high.y - level.low.y) * (level.high.x - level.low.x);
            const double xb = level.low.x + (to - level.low.y) / (level.high.y - level.low.y) * (level.high.x - level.low.x);
            lowX = std::max(lowX, std::min(xa, xb));
            highX = std::min(highX, std::max(xa, xb));
        }
        const std::uint32_t first = grid.columnOf(band, lowX - 2 * grid.marginX);
        const std::uint32_t last = grid.columnOf(band, highX + 2 * grid.marginX);
        for (std::uint32_t column = first; column <= last; ++column) {
            const Cell cell{band, column};
            settleCell(grid, grid.index(cell), a, b, own, grid.right(cell), grid.ys[band], into);
        }
    }
}

// The probe points of one cell, whose lower right corner is (X, Y); where the
// edge's own contour has its probe among them, that probe takes it off again.
void HoleFinder::settleCell(const Grid& grid, std::size_t cell, Vec2 a, Vec2 b, std::uint32_t own, double X, double Y,
                            Tally& into) const {
    const std::uint32_t first = grid.pointStart[cell], last = grid.pointStart[cell + 1];
    if (first == last) return;
    const Level level = levelOf(a, b);
    const bool fromCorner = level.ray(X, Y);
    for (std::uint32_t k = first; k < last; ++k) {
        const Vec2 p = points_[k];
        const auto between = [&](Vec2 v) { return v.x > X && v.y > Y && v.y <= p.y; };
        const bool crosses = level.ray(p.x, p.y) != fromCorner;
        const std::uint8_t settled = (crosses != (between(a) != between(b))) ? 1 : 0;
        into.points[k] ^= settled;
        if (own != kNone && pointOf_[own] == k) into.parity[own] ^= settled;
    }
}

std::vector<std::uint32_t> HoleFinder::holes() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t layer = 0; layer < gridOf_.size(); ++layer) {
        if (gridOf_[layer] == kNone) continue;
        const Grid& grid = grids_[gridOf_[layer]];
        // Each corner's parity: the flips at it and to its right.
        for (const Band& band : grid.bands) {
            std::uint8_t* flips = tally_.flips.data() + band.flipsFrom;
            for (std::size_t k = band.xs.size() - 1; k-- > 0;) flips[k] ^= flips[k + 1];
        }
    }
    for (std::size_t k = 0; k < probes_.size(); ++k) {
        const Grid& grid = grids_[gridOf_[probes_[k].layer]];
        const Cell c = grid.cellOf(probes_[k].point);
        const std::uint8_t corner = tally_.flips[grid.bands[c.band].flipsFrom + c.column + 1];
        if ((tally_.points[pointOf_[k]] ^ tally_.parity[k] ^ corner) & 1) out.push_back(probes_[k].contour);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t HoleFinder::bytes() const {
    std::size_t total = probes_.capacity() * sizeof(Probe) + probeOf_.capacity() * sizeof(std::uint32_t) +
                        points_.capacity() * sizeof(Vec2) + pointOf_.capacity() * sizeof(std::uint32_t) + sharedPoint_.capacity() / 8 +
                        tally_.points.capacity() + tally_.parity.capacity() + tally_.flips.capacity();
    for (const Grid& g : grids_) {
        total += g.ys.capacity() * sizeof(double) + g.pointStart.capacity() * sizeof(std::uint32_t);
        for (const Band& b : g.bands) total += b.xs.capacity() * sizeof(double) + sizeof(Band);
    }
    return total;
}

}  // namespace talvor
