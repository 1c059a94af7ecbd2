#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge_settings.h"

namespace talvor {

// The texts of the settings boxes, UTF-8, as the user typed them.
struct SettingsTexts {
    std::string width = "5";                                     // Text1
    std::array<std::string, 5> thresholds{"100", "200", "400", "600", "800"};  // Text3(1..5)
    std::string edge = "40";                                     // Text4
    std::string kerf = "0";  // the beam's width, which every gap is widened by

    bool operator==(const SettingsTexts&) const = default;
};

// The checks, in the order they are made.
enum class SettingsCheck {
    WidthNotNumber,
    WidthNotPositive,
    ThresholdNotNumber,
    ThresholdNegative,
    EdgeNotNumber,
    EdgeNegative,
    KerfNotNumber,
    KerfNegative,
    ThresholdsFalling,
    ThresholdBelowWidth,
    EdgeTooSmall,
    EdgeTooLarge,
};

// The first fault found: worded for the window's user, as its warning box shows
// it, and as facts for other wordings (the command line's).
struct SettingsFault {
    std::string_view message;
    std::string_view title;
    SettingsCheck check;
    int threshold = 0;  // the threshold at fault, 1 to 5; 0 for the other checks
    double bound = 0;   // for the edge distance's checks: the limit it crossed
};

// Reads the texts into settings, checking them in a fixed order; the first fault wins.
std::variant<BridgeSettings, SettingsFault> validateSettings(const SettingsTexts& texts);

// The placement rules a run may add, checked against each other and the bridge
// settings; the first fault found.
enum class PlacementCheck { SpacingTooSmall, MinLengthNegative, ClearanceNegative, AngleOutOfRange };
struct PlacementFault {
    PlacementCheck check;
    double bound = 0;  // the limit crossed
};
std::optional<PlacementFault> checkPlacement(const BridgeSettings& settings);

// A number typed into a box: what the converter reads, with full-width digits,
// signs, point and blanks (as a Japanese input method types them) taken as ASCII.
std::optional<double> parseEntryNumber(std::string_view text);

}  // namespace talvor
