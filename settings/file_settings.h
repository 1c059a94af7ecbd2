#pragma once

#include <optional>
#include <string>

#include "bridge_settings.h"

namespace talvor {

// What is wrong with settings a file (a plan, a preset) gives: the key of the
// first setting at fault and why, by the same bounds as the options' and the
// fields'; nullopt where all hold.
struct FileSettingFault {
    std::string key;  // "width", "thresholds", "edge"…
    std::string why;  // the setting "width" is -5: it must be above 0
};
std::optional<FileSettingFault> checkFileSettings(const BridgeSettings& settings);

}  // namespace talvor
