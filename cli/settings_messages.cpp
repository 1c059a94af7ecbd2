#include "settings_messages.h"

#include "number_text.h"

namespace talvor {
namespace {

std::string number(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

std::string threshold(const SettingsTexts& texts, int k) {
    return "T" + std::to_string(k) + " " + texts.thresholds[static_cast<std::size_t>(k - 1)];
}

}  // namespace

std::string settingsMessage(const SettingsFault& fault, const SettingsTexts& texts) {
    switch (fault.check) {
        case SettingsCheck::WidthNotNumber: return "--width '" + texts.width + "' is not a number";
        case SettingsCheck::WidthNotPositive: return "--width " + texts.width + " is too small: it must be above 0";
        case SettingsCheck::ThresholdNotNumber:
            return "--thresholds: T" + std::to_string(fault.threshold) + " '" +
                   texts.thresholds[static_cast<std::size_t>(fault.threshold - 1)] + "' is not a number";
        case SettingsCheck::ThresholdNegative:
            return "--thresholds: " + threshold(texts, fault.threshold) + " is negative: a threshold is at least 0";
        case SettingsCheck::EdgeNotNumber: return "--edge '" + texts.edge + "' is not a number";
        case SettingsCheck::EdgeNegative: return "--edge " + texts.edge + " is too small: at least 0";
        case SettingsCheck::ThresholdsFalling:
            return "--thresholds: " + threshold(texts, fault.threshold) + " is below " +
                   threshold(texts, fault.threshold - 1) + ": the thresholds may not fall";
        case SettingsCheck::ThresholdBelowWidth:
            return "--thresholds: " + threshold(texts, 1) + " is below the width " + texts.width +
                   ": T1 is at least the width";
        case SettingsCheck::EdgeTooSmall:
            return "--edge " + texts.edge + " is too small: at least width / 2 = " + number(fault.bound);
        case SettingsCheck::EdgeTooLarge:
            return "--edge " + texts.edge + " is too large: at most (T2 - width) / 2 = " + number(fault.bound);
    }
    return "the settings are not valid";
}

}  // namespace talvor
