#include "inside_point.h"

#include <algorithm>
#include <vector>

namespace talvor {

std::optional<Vec2> insidePoint(std::span<const Vec2> ring) {
    if (ring.size() < 3) return std::nullopt;
    std::vector<double> ys;
    ys.reserve(ring.size());
    for (Vec2 p : ring) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2) return std::nullopt;
    // Between the two vertex heights round the middle: the line meets no vertex.
    const double middle = (ys.front() + ys.back()) / 2;
    const auto above = std::upper_bound(ys.begin(), ys.end(), middle);
    const auto upper = above == ys.end() ? ys.end() - 1 : above;
    const double y = (*(upper - 1) + *upper) / 2;
    std::vector<double> xs;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Vec2 a = ring[k], b = ring[(k + 1) % ring.size()];
        if ((a.y < y) != (b.y < y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    std::optional<Vec2> best;
    double widest = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        if (xs[k + 1] - xs[k] > widest) {
            widest = xs[k + 1] - xs[k];
            best = Vec2{xs[k] + widest / 1000, y};
        }
    }
    return best;
}

}  // namespace talvor
