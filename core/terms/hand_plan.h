#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "curve_kinds.h"
#include "stretch.h"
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

    // The same contour, exactly as recorded.
    bool operator==(const ContourIdentity&) const = default;
};

// A contour whose bridges are exactly its list, whatever the rule would say:
// their centres as lengths along it from its start, in its direction.
struct LockedContour {
    ContourIdentity identity;
    std::vector<double> bridges;
    // The pieces the rule cut it into, where a run's plan keeps them, so that
    // replaying the plan cuts exactly those; taken only while `bridges` are
    // still the middles of their gaps (not edited since) and the length agrees.
    std::vector<Stretch> pieces;
    std::uint64_t line = 0;  // where the plan's file holds it; 0: not from a file
};

// The contours edited by hand, for a run to place as they say.
struct HandEdits {
    std::vector<LockedContour> locked;
    std::string planFile;  // the file they were read from, for messages; empty: none
    // What the plan said that a run should tell (a contour listed twice).
    std::vector<std::string> notices;
    // An edit that matches no contour fails the run instead of going back to the rule.
    bool strict = false;
};

}  // namespace talvor
