#include "settings_summary.h"

#include <cctype>

#include "number_text.h"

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

std::string kindsText(CurveKinds kinds) {
    if (kinds == CurveKinds::all()) return "all";
    std::string text;
    for (std::size_t k = 0; k < kCurveKindNames.size(); ++k) {
        if (!kinds.has(static_cast<CurveKind>(k))) continue;
        std::string name(kCurveKindNames[k]);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

}  // namespace

std::vector<SettingEntry> describeSettings(const BridgeSettings& s) {
    std::string thresholds;
    for (double t : s.thresholds) thresholds += (thresholds.empty() ? "" : ",") + number(t);
    // Zero does not mean the same in each row: a spacing of 0 reads "off", but a min-length of 0
    // is printed as a number and only a negative one reads "threshold 1".
    return {
        {"width", number(s.bridgeWidth)},
        {"thresholds", thresholds},
        {"edge", number(s.edgeDistance)},
        {"entities", kindsText(s.kinds)},
        {"contours", s.contours ? "on" : "off"},
        {"join-tolerance", s.joinTolerance > 0 ? number(s.joinTolerance) : "a millionth of the drawing's size"},
        {"kerf", number(s.kerf)},
        {"spacing", s.spacing > 0 ? number(s.spacing) : "off"},
        {"min-length", s.minLength >= 0 ? number(s.minLength) : "threshold 1"},
        {"corner-clearance", s.cornerClearance > 0 ? number(s.cornerClearance) : "off"},
        {"corner-angle", number(s.cornerAngle)},
        {"layers", listed(s.layers.included(), "all")},
        {"exclude-layers", listed(s.layers.excluded(), "none")},
        {"holes", s.skipHoles ? "skip" : "bridge"},
        {"blocks", s.blocks ? "on" : "off"},
    };
}

}  // namespace talvor
