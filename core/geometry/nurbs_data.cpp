/*
 * Checks that degree, knots, points and weights agree in size and value before a curve is
 * evaluated from them.
 */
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

}  // namespace talvor
