#include "bridge_count.h"

#include <algorithm>
#include <cmath>

namespace talvor {

namespace {

int bridgesAsked(double measured, const BridgeSettings& settings) {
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

int withinQuarter(int n, double measured, const BridgeSettings& settings) {
    const double gap = settings.bridgeWidth + settings.kerf;
    if (!(gap > 0) || n * gap <= measured / 4) return n;
    const double fit = std::floor(measured / (4 * gap));
    return fit < n ? static_cast<int>(fit) : n;
}

}  // namespace

int bridgeCount(double measured, const BridgeSettings& settings) {
    return withinQuarter(bridgesAsked(measured, settings), measured, settings);
}

int bridgesOverQuarter(double measured, const BridgeSettings& settings) {
    const int asked = bridgesAsked(measured, settings);
    return asked - withinQuarter(asked, measured, settings);
}

}  // namespace talvor
