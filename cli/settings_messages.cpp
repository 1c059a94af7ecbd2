/*
 * Words the faults found by the settings checks in terms of the command line's options. A fault
 * carries the check that failed and, where needed, a threshold's number or the bound that was
 * crossed. settingsMessage quotes the values as they were typed, while placementMessage has only
 * numbers and formats them.
 */
#include "settings_messages.h"

#include "number_text.h"

namespace talvor {
namespace {

std::string number(double value) {
    char text[kNumberTextSize];
    // The extent comes from what formatNumber returns, so the buffer needs no terminating null.
    return std::string(text, formatNumber(value, text));
}

// k counts from 1, as the user sees the thresholds, while the array starts at 0: k = 2 with the
// text "200" gives "T2 200".
std::string threshold(const SettingsTexts& texts, int k) {
    return "T" + std::to_string(k) + " " + texts.thresholds[static_cast<std::size_t>(k - 1)];
}

// A kerf that is absent or does not parse counts as 0, and the messages then speak of the width
// alone.
bool hasKerf(const SettingsTexts& texts) { return parseEntryNumber(texts.kerf).value_or(0) != 0; }

}  // namespace

std::string settingsMessage(const SettingsFault& fault, const SettingsTexts& texts) {
    switch (fault.check) {
        case SettingsCheck::WidthNotNumber: return "--width '" + texts.width + "' is not a number";
        case SettingsCheck::WidthNotPositive: return "--width " + texts.width + " is too small: it must be above 0";
        case SettingsCheck::ThresholdNotNumber:
            // The text is quoted here because it may be anything, even empty; the later messages
            // show it bare, as a number.
            return "--thresholds: T" + std::to_string(fault.threshold) + " '" +
                   texts.thresholds[static_cast<std::size_t>(fault.threshold - 1)] + "' is not a number";
        case SettingsCheck::ThresholdNegative:
            return "--thresholds: " + threshold(texts, fault.threshold) + " is negative: a threshold is at least 0";
        case SettingsCheck::EdgeNotNumber: return "--edge '" + texts.edge + "' is not a number";
        case SettingsCheck::EdgeNegative: return "--edge " + texts.edge + " is too small: at least 0";
        case SettingsCheck::KerfNotNumber: return "--kerf '" + texts.kerf + "' is not a number";
        case SettingsCheck::KerfNegative: return "--kerf " + texts.kerf + " is too small: at least 0";
        case SettingsCheck::ThresholdsFalling:
            // The fault names the later threshold of the falling pair, so its number must be at
            // least 2 for the one before it to exist.
            return "--thresholds: " + threshold(texts, fault.threshold) + " is below " +
                   threshold(texts, fault.threshold - 1) + ": the thresholds may not fall";
        case SettingsCheck::ThresholdBelowWidth:
            if (hasKerf(texts)) {
                return "--thresholds: " + threshold(texts, 1) + " is below width + kerf " + texts.width + " + " +
                       texts.kerf + ": T1 is at least width + kerf";
            }
            return "--thresholds: " + threshold(texts, 1) + " is below the width " + texts.width +
                   ": T1 is at least the width";
        case SettingsCheck::EdgeTooSmall:
            // The formula is shown with its result, so a width of 5 without a kerf reads "at least
            // width / 2 = 2.5".
            return "--edge " + texts.edge + " is too small: at least " + (hasKerf(texts) ? "(width + kerf)" : "width") +
                   " / 2 = " + number(fault.bound);
        case SettingsCheck::EdgeTooLarge:
            return "--edge " + texts.edge + " is too large: at most (T2 - " +
                   (hasKerf(texts) ? "width - kerf" : "width") + ") / 2 = " + number(fault.bound);
    }
    // Reached only by a value that has no case above. With no default in the switch, a compiler
    // can warn when a new check is left without a message.
    return "the settings are not valid";
}

std::string placementMessage(const PlacementFault& fault, const BridgeSettings& settings) {
    switch (fault.check) {
        // The bound itself is refused too, hence "more than" where the other limits say "at
        // least".
        case PlacementCheck::SpacingTooSmall:
            return "--spacing " + number(settings.spacing) + " is too small: more than width + kerf = " +
                   number(fault.bound);
        case PlacementCheck::MinLengthNegative: return "--min-length is negative: at least 0";
        case PlacementCheck::ClearanceNegative: return "--corner-clearance is negative: at least 0";
        case PlacementCheck::AngleOutOfRange:
            return "--corner-angle " + number(settings.cornerAngle) + " is out of range: at least 0 and below 180";
    }
    return "the placement settings are not valid";
}

}  // namespace talvor
