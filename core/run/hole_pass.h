#pragma once

#include <cstdint>
#include <memory>

#include "curve_shape.h"
#include "hole_finder.h"

namespace talvor {

// The closed contours' edges of one pass, fed to a hole finder. The pass reads
// the entities in order; their outlines are worked out and crossed on worker
// threads, a batch at a time, each into a tally of its own, and the tallies
// are taken together at the end: the finder's answer does not depend on the
// order. A few batches are in flight at most, so memory stays bounded.
class HolePass {
public:
    // `threads` 1 or 0 works on the caller's thread alone; `batch`: the entities a task.
    HolePass(HoleFinder& finder, unsigned threads, std::size_t batch = 512);
    // On the caller's thread alone, into `into` rather than the finder's own tally
    // (a part of the drawing's, on a worker of its own).
    HolePass(HoleFinder& finder, HoleFinder::Tally& into);
    HolePass(const HolePass&) = delete;
    HolePass& operator=(const HolePass&) = delete;
    ~HolePass();

    void line(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour);
    void curve(const CurveShape& shape, std::uint32_t layer, std::uint32_t contour);
    // Waits for every batch and gives the finder what they found.
    void finish();

private:
    struct Work;  // the batches and the threads, out of sight of what includes this
    std::unique_ptr<Work> work_;
    HoleFinder& finder_;
    HoleFinder::Tally* into_ = nullptr;  // or the finder's own
};

}  // namespace talvor
