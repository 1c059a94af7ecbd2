#include "nurbs_data.h"

namespace talvor {

bool NurbsData::valid() const {
    if (degree < 1 || degree > kMaxDegree || points.size() < static_cast<std::size_t>(degree) + 1) return false;
    if (knots.size() != points.size() + static_cast<std::size_t>(degree) + 1) return false;
    if (weights.size() != points.size()) return false;
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        // Negated so that a NaN knot fails too.
        if (!(knots[i + 1] >= knots[i])) return false;
    }
    for (double w : weights) {
        if (!(w > 0)) return false;
    }
    return last() > first();
}

std::string NurbsData::fault() const {
    const std::string pointCount = std::to_string(points.size()) + (points.size() == 1 ? " control point" : " control points");
    if (degree < 1 || degree > kMaxDegree) return "its degree " + std::to_string(degree) + " is not from 1 to " + std::to_string(kMaxDegree);
    if (knots.size() != points.size() + static_cast<std::size_t>(degree) + 1) {
        return std::to_string(knots.size()) + " knots for " + pointCount + " of degree " + std::to_string(degree);
    }
    if (points.size() < static_cast<std::size_t>(degree) + 1) {
        return pointCount + " are too few for degree " + std::to_string(degree);
    }
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        if (!(knots[i + 1] >= knots[i])) return "its knots fall (knot " + std::to_string(i + 2) + ")";
    }
    for (double w : weights) {
        if (!(w > 0)) return "a weight is not above 0";
    }
    if (weights.size() != points.size()) return std::to_string(weights.size()) + " weights for " + pointCount;
    if (!(last() > first())) return "its knots span nothing";
    return {};
}

}  // namespace talvor
