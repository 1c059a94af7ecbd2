#pragma once

#include <string>
#include <vector>

#include "vec.h"

namespace talvor {

// A NURBS curve as a SPLINE holds it: degree, knots, control points and weights
// (all 1 for a non-rational one), evaluated over its knots' domain.
struct NurbsData {
    // Far above what CAD programs write (3, sometimes 5 or 7); bounds the work per point.
    static constexpr int kMaxDegree = 11;
    int degree = 3;
    std::vector<double> knots;
    std::vector<Vec3> points;
    std::vector<double> weights;

    // Enough knots for the points, knots never falling, weights positive.
    bool valid() const;
    // Why the data make no curve, for a message ("6 knots for 3 control points of
    // degree 3"); empty where valid().
    std::string fault() const;
    double first() const { return knots[static_cast<std::size_t>(degree)]; }
    double last() const { return knots[points.size()]; }
};

}  // namespace talvor
