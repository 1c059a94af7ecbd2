#include "file_settings.h"

#include "number_text.h"
#include "settings_texts.h"

namespace talvor {
namespace {

std::string number(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

FileSettingFault fault(const char* key, double value, const std::string& rule) {
    return {key, std::string("the setting \"") + key + "\" is " + number(value) + ": " + rule};
}

std::string threshold(const BridgeSettings& s, int k) {
    return "T" + std::to_string(k) + " " + number(s.thresholds[static_cast<std::size_t>(k - 1)]);
}

FileSettingFault bridgeFault(const SettingsFault& f, const BridgeSettings& s) {
    const bool kerf = s.kerf != 0;
    switch (f.check) {
        case SettingsCheck::WidthNotNumber:
        case SettingsCheck::WidthNotPositive: return fault("width", s.bridgeWidth, "it must be above 0");
        case SettingsCheck::ThresholdNotNumber:
        case SettingsCheck::ThresholdNegative:
            return {"thresholds", "the setting \"thresholds\" has " + threshold(s, f.threshold) + ": a threshold is at least 0"};
        case SettingsCheck::EdgeNotNumber:
        case SettingsCheck::EdgeNegative: return fault("edge", s.edgeDistance, "it must be at least 0");
        case SettingsCheck::KerfNotNumber:
        case SettingsCheck::KerfNegative: return fault("kerf", s.kerf, "it must be at least 0");
        case SettingsCheck::ThresholdsFalling:
            return {"thresholds", "the setting \"thresholds\" has " + threshold(s, f.threshold) + " below " +
                                      threshold(s, f.threshold - 1) + ": the thresholds may not fall"};
        case SettingsCheck::ThresholdBelowWidth:
            return {"thresholds", "the setting \"thresholds\" has " + threshold(s, 1) + " below " +
                                      (kerf ? "width + kerf " : "the width ") + number(gapWidth(s)) +
                                      ": T1 is at least that"};
        case SettingsCheck::EdgeTooSmall:
            return fault("edge", s.edgeDistance,
                         std::string("it must be at least ") + (kerf ? "(width + kerf)" : "width") + " / 2 = " +
                             number(f.bound));
        case SettingsCheck::EdgeTooLarge:
            return fault("edge", s.edgeDistance,
                         std::string("it must be at most (T2 - ") + (kerf ? "width - kerf" : "width") + ") / 2 = " +
                             number(f.bound));
    }
    return {"width", "the settings are not valid"};
}

FileSettingFault placementFault(const PlacementFault& f, const BridgeSettings& s) {
    switch (f.check) {
        case PlacementCheck::SpacingTooSmall:
            return fault("spacing", s.spacing, "it must be more than width + kerf = " + number(f.bound) + ", or null for off");
        case PlacementCheck::MinLengthNegative: return fault("minLength", s.minLength, "it must be at least 0, or null");
        case PlacementCheck::ClearanceNegative:
            return fault("cornerClearance", s.cornerClearance, "it must be at least 0, or null for off");
        case PlacementCheck::AngleOutOfRange:
            return fault("cornerAngle", s.cornerAngle, "it must be at least 0 and below 180");
    }
    return {"spacing", "the placement settings are not valid"};
}

}  // namespace

std::optional<FileSettingFault> checkFileSettings(const BridgeSettings& s) {
    // The same checks as typed values get, on the values' shortest texts.
    SettingsTexts texts;
    texts.width = number(s.bridgeWidth);
    for (std::size_t k = 0; k < s.thresholds.size(); ++k) texts.thresholds[k] = number(s.thresholds[k]);
    texts.edge = number(s.edgeDistance);
    texts.kerf = number(s.kerf);
    const auto checked = validateSettings(texts);
    if (const auto* f = std::get_if<SettingsFault>(&checked)) return bridgeFault(*f, s);
    if (const auto f = checkPlacement(s)) return placementFault(*f, s);
    return std::nullopt;
}

}  // namespace talvor
