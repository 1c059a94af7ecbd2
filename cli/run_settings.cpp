#include "run_settings.h"

#include <algorithm>
#include <memory>

#include "number_text.h"
#include "plan_file.h"
#include "preset_file.h"
#include "settings_messages.h"
#include "settings_texts.h"

namespace talvor {

namespace {

std::string numberText(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

// A plan's or a preset's settings in every option the command line did not give.
void takeSettingsNotGiven(const BridgeSettings& plan, CliOptions& options) {
    const auto given = [&](std::string_view name) {
        return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
    };
    if (!given("--width")) options.settings.width = numberText(plan.bridgeWidth);
    if (!given("--thresholds")) {
        for (std::size_t k = 0; k < plan.thresholds.size(); ++k) options.settings.thresholds[k] = numberText(plan.thresholds[k]);
    }
    if (!given("--edge")) options.settings.edge = numberText(plan.edgeDistance);
    if (!given("--kerf")) options.settings.kerf = numberText(plan.kerf);
    if (!given("--entities")) options.kinds = plan.kinds;
    if (!given("--contours")) options.contours = plan.contours;
    if (!given("--join-tolerance")) options.joinTolerance = plan.joinTolerance > 0 ? numberText(plan.joinTolerance) : "";
    if (!given("--spacing")) options.spacing = plan.spacing;
    if (!given("--min-length")) options.minLength = plan.minLength;
    if (!given("--corner-clearance")) options.cornerClearance = plan.cornerClearance;
    if (!given("--corner-angle")) options.cornerAngle = plan.cornerAngle;
    if (!given("--holes")) options.skipHoles = plan.skipHoles;
    if (!given("--shared-cuts")) options.avoidSharedCuts = plan.avoidSharedCuts;
    if (!given("--layers")) options.layers = plan.layers.included();
    if (!given("--exclude-layers")) options.excludedLayers = plan.layers.excluded();
    if (!given("--blocks")) options.blocks = plan.blocks;
    if (!given("--units")) options.units = plan.givenIn;
}

}  // namespace

std::variant<BridgeSettings, std::string, ConversionError> readSettings(const CliOptions& options) {
    const auto checked = validateSettings(options.settings);
    if (const auto* fault = std::get_if<SettingsFault>(&checked)) {
        return settingsMessage(*fault, options.settings);
    }
    BridgeSettings settings = std::get<BridgeSettings>(checked);
    settings.kinds = options.kinds;
    settings.contours = options.contours;
    if (!options.joinTolerance.empty()) settings.joinTolerance = *parseNumber(options.joinTolerance);
    settings.spacing = options.spacing;
    settings.minLength = options.minLength;
    settings.cornerClearance = options.cornerClearance;
    settings.cornerAngle = options.cornerAngle;
    settings.layers = LayerFilter(options.layers, options.excludedLayers);
    settings.skipHoles = options.skipHoles;
    settings.avoidSharedCuts = options.avoidSharedCuts;
    settings.givenIn = options.units;
    settings.blocks = options.blocks;
    if (const auto fault = checkPlacement(settings)) return placementMessage(*fault, settings);
    return settings;
}


std::variant<BridgeSettings, std::string, ConversionError> settingsWithPreset(CliOptions options,
                                                                             const std::string& presetPath) {
    auto preset = readPresetFile(presetPath);
    if (auto* error = std::get_if<ConversionError>(&preset)) return std::move(*error);
    takeSettingsNotGiven(std::get<Preset>(preset).settings, options);
    return readSettings(options);
}

std::variant<BridgeSettings, std::string, ConversionError> settingsWithPlan(CliOptions options,
                                                                           const std::string& planPath) {
    auto plan = readPlanFile(planPath);
    if (auto* error = std::get_if<ConversionError>(&plan)) return std::move(*error);
    auto& read = std::get<PlanFile>(plan);
    takeSettingsNotGiven(read.settings, options);
    auto settings = readSettings(options);
    auto* checked = std::get_if<BridgeSettings>(&settings);
    if (!checked) return settings;
    if (!checked->contours) return "--plan and --save-plan edit joined contours: they need --contours (or a plan's settings with it)";
    checked->handEdits = std::make_shared<const HandEdits>(std::move(read.edits));
    return settings;
}

}  // namespace talvor
