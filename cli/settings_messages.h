#pragma once

#include <string>

#include "settings_texts.h"

namespace talvor {

// A settings fault in the command line's words: the option, the value as given
// and the bound it crossed.
std::string settingsMessage(const SettingsFault& fault, const SettingsTexts& texts);
std::string placementMessage(const PlacementFault& fault, const BridgeSettings& settings);

}  // namespace talvor
