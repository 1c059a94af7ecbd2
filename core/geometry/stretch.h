#pragma once

namespace talvor {

// A stretch of a curve between two arc-length positions. On a closed curve `to`
// may pass its length: the piece runs on over the curve's start.
struct Stretch {
    double from = 0;
    double to = 0;
    double length() const { return to - from; }
};

}  // namespace talvor
