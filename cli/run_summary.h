#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge_settings.h"
#include "cli_options.h"
#include "conversion_error.h"
#include "conversion_stats.h"

namespace talvor {

// The line a successful run with `settings` prints: what it read, wrote and bridged.
std::string summaryLine(const CliOptions& options, const BridgeSettings& settings, const std::string& input,
                        const std::string& output, const ConversionStats& stats);

// One file of a batch as a JSON object on one line: what it was converted to
// with what result, or why it failed.
std::string jsonLine(const std::string& input, const std::string& output, const std::optional<ConversionError>& error,
                     const ConversionStats& stats, const std::vector<std::string>& warnings, double seconds);

// 1106 as "1,106".
std::string grouped(std::uint64_t value);

}  // namespace talvor
