#include "settings_summary.h"

#include "number_text.h"
#include "settings_json.h"

namespace talvor {
namespace {

std::string number(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

std::string listed(const std::vector<std::string>& names, std::string_view none) {
    if (names.empty()) return std::string(none);
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

std::string kindsText(CurveKinds kinds) { return kinds == CurveKinds::all() ? "all" : listed(curveKindOptions(kinds), ""); }

}  // namespace

std::vector<SettingEntry> describeSettings(const BridgeSettings& s) {
    // Each length with the unit it is given in (the "units" line says where the drawing's own).
    const std::string unit = s.givenIn ? " " + std::string(unitName(*s.givenIn)) : std::string();
    const auto length = [&](double value) { return number(value) + unit; };
    std::string thresholds;
    for (double t : s.thresholds) thresholds += (thresholds.empty() ? "" : ",") + number(t);
    return {
        {"units", s.givenIn ? std::string(unitName(*s.givenIn)) : "the drawing's own"},
        {"drawing-units", s.drawingUnits > 0 ? std::string(insunitsName(s.drawingUnits)) : "as the drawing names them"},
        {"width", length(s.bridgeWidth)},
        {"thresholds", thresholds + unit},
        {"edge", length(s.edgeDistance)},
        {"entities", kindsText(s.kinds)},
        {"contours", s.contours ? "on" : "off"},
        {"join-tolerance", s.joinTolerance > 0 ? length(s.joinTolerance) : "a millionth of the drawing's size"},
        {"kerf", length(s.kerf)},
        {"spacing", s.spacing > 0 ? length(s.spacing) : "off"},
        {"min-length", s.minLength >= 0 ? length(s.minLength) : "threshold 1"},
        {"corner-clearance", s.cornerClearance > 0 ? length(s.cornerClearance) : "off"},
        {"corner-angle", number(s.cornerAngle)},
        {"layers", listed(s.layers.included(), "all")},
        {"exclude-layers", listed(s.layers.excluded(), "none")},
        {"holes", s.skipHoles ? "skip" : "bridge"},
        {"shared-cuts", s.avoidSharedCuts ? "avoid" : "ignore"},
        {"blocks", s.blocks ? "on" : "off"},
        {"rule", s.bySize() ? "size" : "length"},
        {"sizes", s.sizes.empty() ? "none" : sizeClassesText(s.sizes) + unit},
        {"hole-sizes", s.holeSizes.empty() ? "none" : sizeClassesText(s.holeSizes) + unit},
    };
}

}  // namespace talvor
