#pragma once

#include <string>

#include "bridge_settings.h"

namespace talvor {

// A gap must be a few thousand times the spacing of the doubles where it lies:
// narrower, its two ends would be written as one point, or nearly, and it would
// hold nothing apart while counted as a bridge.
inline bool gapResolves(const BridgeSettings& settings, double magnitude) {
    return gapWidth(settings) > magnitude * 0x1p-40;
}

// Why the settings' gaps cannot be cut among coordinates of `magnitude`, for
// ErrorKind::GapTooNarrow.
std::string narrowGapDetail(const BridgeSettings& settings, double magnitude);

}  // namespace talvor
