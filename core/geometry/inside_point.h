#pragma once

#include <optional>
#include <span>

#include "vec.h"

namespace talvor {

// A point inside a closed ring of points (the last may repeat the first), near
// its border but clear of it: on a level line through the ring's middle that
// meets no vertex, a thousandth of the way into the widest stretch the ring
// keeps of it. Where the ring shares its border with another, the point lies in
// it alone, as a point on the border would not; and near the border, it lies
// in no ring nested inside (a hole round the middle of a disc, say).
// nullopt for a ring of no area.
std::optional<Vec2> insidePoint(std::span<const Vec2> ring);

}  // namespace talvor
