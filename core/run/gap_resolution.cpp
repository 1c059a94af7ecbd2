#include "gap_resolution.h"

#include "number_text.h"

namespace talvor {

std::string narrowGapDetail(const BridgeSettings& settings, double magnitude) {
    char width[kNumberTextSize], reach[kNumberTextSize];
    return "a gap of " + std::string(width, formatNumber(gapWidth(settings), width)) +
           " drawing units where the coordinates reach " + std::string(reach, formatNumber(magnitude, reach)) +
           "; give a wider bridge, or check the drawing's units";
}

}  // namespace talvor
