#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge_settings.h"

namespace talvor {

// Every setting of a run as the report and a bridge plan write it: the options'
// names in camel case, a rule that is off as null.
nlohmann::json settingsJson(const BridgeSettings& settings);

// The settings such an object gives; nullopt with `why` (naming the key) where a
// value is not of its kind. Keys it lacks keep their defaults; the values' ranges
// are the caller's to check, as for options typed.
std::optional<BridgeSettings> settingsFromJson(const nlohmann::json& object, std::string& why);

// Size classes as typed: "WxH:N@W" or "A:N", separated by commas.
std::string sizeClassesText(const std::vector<SizeClass>& classes);

// The key a message of settingsFromJson names ("width" of `the setting "width" …`); empty where none.
std::string settingNamedIn(const std::string& why);

}  // namespace talvor
