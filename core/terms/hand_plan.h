#pragma once

#include <memory>
#include <string>
#include <vector>

#include "curve_kinds.h"
#include "vec.h"

namespace talvor {

// Which contour a hand edit belongs to, as a drawing opened again finds it: its
// entities' handles in order along it and whether the first runs its way (in a
// drawing without handles, its layer and its first entity's kind), where it
// starts and its length.
struct ContourIdentity {
    std::vector<std::string> handles;  // empty where an entity has none
    bool forward = true;
    std::string layer;
    CurveKind kind = CurveKind::Line;
    Vec2 start;
    double length = 0;
};

// A contour whose bridges are exactly its list, whatever the rule would say:
// their centres as lengths along it from its start, in its direction.
struct LockedContour {
    ContourIdentity identity;
    std::vector<double> bridges;
};

// The contours edited by hand, for a run to place as they say.
struct HandEdits {
    std::vector<LockedContour> locked;
};

}  // namespace talvor
