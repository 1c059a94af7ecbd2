#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "bridge_settings.h"
#include "conversion_error.h"
#include "hand_plan.h"

namespace talvor {

// A bridge plan as a file holds it (docs/plan.schema.json): the settings, and
// each contour edited by hand with its bridges.
struct PlanFile {
    BridgeSettings settings;
    HandEdits edits;
    std::map<std::string, std::uint64_t> settingLines;  // where each setting is, for messages
};

inline constexpr int kPlanVersion = 1;

// Where a drawing's plan is kept: beside it, its extension .bridges.json
// (part.dxf: part.bridges.json).
std::string planPathFor(const std::string& drawing);
// Whether a drawing has a plan beside it to read: anything at its path (a plan
// that cannot be read fails as such); false only where nothing is there.
bool hasPlanBeside(const std::string& drawing);

// The plan in a file; a file that is no JSON, of another version, or with a
// value not of its kind fails, naming the file, the line where it can and why.
std::variant<PlanFile, ConversionError> readPlanFile(const std::string& path);

// The plan's text: the settings and the contours as given, one contour a line.
std::string planText(const BridgeSettings& settings, const std::vector<LockedContour>& contours);

// Writes it beside `path` and renames it into place once whole.
std::optional<ConversionError> writePlanFile(const std::string& path, const BridgeSettings& settings,
                                             const std::vector<LockedContour>& contours);

}  // namespace talvor
