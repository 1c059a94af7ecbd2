#pragma once

#include <optional>
#include <span>

#include "nurbs_data.h"
#include "vec.h"

namespace talvor {

// The cubic B-spline a CAD reader draws for a SPLINE given by fit points alone:
// through every fit point, parameters by chord length, the end tangents as
// given (or estimated from the first and last five points where they are not),
// their lengths the polygon's, knots "natural" (Piegl and Tiller, 9.2.2).
// Nullopt where the points make no such curve: fewer than two, two at one place,
// a tangent of no direction, or numbers too far apart to solve with.
std::optional<NurbsData> splineThroughFitPoints(std::span<const Vec3> points, std::optional<Vec3> startTangent,
                                                std::optional<Vec3> endTangent);

}  // namespace talvor
