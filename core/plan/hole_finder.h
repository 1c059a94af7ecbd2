#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "geometry/vec.h"

namespace talvor {

// Which closed contours are holes: a contour inside an odd number of other closed
// contours of its layer (a hole in a plate, or in an island inside a hole). One
// point of each contour is its probe; the contours' edges are fed in as they
// pass, and each edge that a probe's ray to +x crosses flips whether the probe
// lies inside that edge's contour.
class HoleFinder {
public:
    struct Probe {
        Vec2 point;
        std::uint32_t layer = 0;
        std::uint32_t contour = 0;
    };
    explicit HoleFinder(std::vector<Probe> probes);

    // One straight edge of a closed contour on a layer.
    void crossEdge(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour);
    // The contours whose probes lie inside an odd number of others.
    std::vector<std::uint32_t> holes() const;

private:
    std::vector<Probe> probes_;  // by layer, then y
    std::unordered_set<std::uint64_t> inside_;  // probe index << 32 | contour, while odd
};

}  // namespace talvor
