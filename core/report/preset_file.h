#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "bridge_settings.h"
#include "conversion_error.h"

namespace talvor {

// A named set of every setting, in the unit it names (none: the drawing's own):
// per material and thickness, say.
struct Preset {
    std::string name;
    BridgeSettings settings;
    std::map<std::string, std::uint64_t> settingLines;  // where each setting is, for messages
};

inline constexpr int kPresetVersion = 1;

std::variant<Preset, ConversionError> readPresetFile(const std::string& path);
// A preset from its file's text, as a store keeps it; nullopt where it is not one.
std::optional<Preset> presetFromText(const std::string& text);
std::string presetText(const Preset& preset);
std::optional<ConversionError> writePresetFile(const std::string& path, const Preset& preset);

}  // namespace talvor
