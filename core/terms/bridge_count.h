#pragma once

#include "bridge_settings.h"

namespace talvor {

// A line exactly as long as threshold k gets k bridges: 0 to 5, more with a
// spacing, none below the minimum length.
int bridgeCount(double length, const BridgeSettings& settings);
// Where a spacing would ask for more, on an absurdly long contour.
inline constexpr int kMaxBridges = 100000;

}  // namespace talvor
