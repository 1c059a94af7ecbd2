#pragma once

#include "bridge_settings.h"

namespace talvor {

// A line exactly as long as threshold k gets k bridges: 0 to 5, more with a
// spacing, none below the minimum length; and no more than leave three
// quarters of it cut (gaps that take more would leave little of the line).
int bridgeCount(double length, const BridgeSettings& settings);
// The bridges the quarter left out of those.
int bridgesOverQuarter(double length, const BridgeSettings& settings);
// Where a spacing would ask for more, on an absurdly long contour.
inline constexpr int kMaxBridges = 100000;

}  // namespace talvor
