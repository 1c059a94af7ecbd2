#include "bridge_count.h"

#include <algorithm>
#include <cmath>

namespace talvor {

int bridgeCount(double measured, const BridgeSettings& settings) {
    const double length = measured + measured * settings.lengthSlack;
    int n = 0;
    while (n < 5 && !(length < settings.thresholds[static_cast<std::size_t>(n)])) ++n;
    if (settings.minLength >= 0 && length < settings.minLength) return 0;
    const double least = settings.minLength >= 0 ? settings.minLength : settings.thresholds[0];
    if (settings.spacing > 0 && !(length < least)) {
        const double spaced = std::ceil(length / settings.spacing);
        n = std::max(n, spaced < kMaxBridges ? static_cast<int>(spaced) : kMaxBridges);
    }
    return n;
}

}  // namespace talvor
