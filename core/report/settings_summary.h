#pragma once

#include <string>
#include <vector>

#include "bridge_settings.h"

namespace talvor {

// One setting of a run as the command line names it, and its value in words
// where it is off or left to its default.
struct SettingEntry {
    std::string name;
    std::string value;
};

// Every setting a run used, in the order of --help: what --verbose prints and a
// report records.
std::vector<SettingEntry> describeSettings(const BridgeSettings& settings);

}  // namespace talvor
