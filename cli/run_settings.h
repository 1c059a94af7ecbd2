#pragma once

#include <string>
#include <variant>

#include "bridge_settings.h"
#include "cli_options.h"
#include "conversion_error.h"

namespace talvor {

// The settings of the command line, or the message that refuses them (a usage
// error).
std::variant<BridgeSettings, std::string, ConversionError> readSettings(const CliOptions& options);

// The settings of a run that replays the bridge plan at `planPath`: the plan's
// where the command line gave none, and its hand edits; a plan that cannot be
// read fails as a conversion does, naming its file.
std::variant<BridgeSettings, std::string, ConversionError> settingsWithPlan(CliOptions options,
                                                                           const std::string& planPath);

// The settings of a run that takes a preset file's where the command line gave none.
std::variant<BridgeSettings, std::string, ConversionError> settingsWithPreset(CliOptions options,
                                                                             const std::string& presetPath);

}  // namespace talvor
