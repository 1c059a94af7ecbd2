#pragma once

#include <memory>

#include "arc_length.h"

namespace talvor {

// An ellipse or part of one, by its semi-axes and its start and end parameters
// (radians, counter-clockwise from the major axis): all its length depends on.
class EllipseArc {
public:
    EllipseArc(double major, double minor, double start, double end);

    double length() const { return table_.length(); }
    bool measured() const { return table_.measured(); }
    double start() const { return start_; }
    // The end parameter, above the start: a full ellipse ends at start + 2 pi.
    double end() const { return end_; }
    bool full() const { return full_; }
    // The parameter at length s from the start; on a full ellipse s may pass the
    // length and the parameter then passes start + 2 pi.
    double parameterAt(double s) const;

private:
    double start_, end_;
    bool full_;
    ArcLengthTable table_;
};

}  // namespace talvor
