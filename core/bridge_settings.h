#pragma once

#include <array>

#include "curve_kinds.h"

namespace talvor {

// Drawing units throughout. A line of length at least thresholds[k-1] and below
// thresholds[k] gets k bridges; the outer bridges' centres sit edgeDistance from the ends.
struct BridgeSettings {
    double bridgeWidth = 5;
    std::array<double, 5> thresholds{100, 200, 400, 600, 800};
    double edgeDistance = 40;
    // Which kinds of entity get bridges; the design's program bridges LINEs only.
    CurveKinds kinds = CurveKinds::lineOnly();
    // Entities of one layer that meet end to end are bridged as one contour.
    bool contours = false;
    // How close two ends must be to meet, in drawing units; 0: a millionth of the drawing's size.
    double joinTolerance = 0;
};

}  // namespace talvor
