#pragma once

#include <optional>
#include <span>

#include "vec.h"

namespace talvor {

// A point well inside a closed ring of points (the last may repeat the first):
// the middle of the widest stretch a level line through the ring's middle keeps
// inside it, the line clear of every vertex. Where the ring shares its border
// with another, this point lies in it alone, as a point on the border would not.
// nullopt for a ring of no area.
std::optional<Vec2> insidePoint(std::span<const Vec2> ring);

}  // namespace talvor
