#include "run_settings.h"

#include <algorithm>
#include <memory>

#include "file_settings.h"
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

// The options that give a length, which --units says the unit of.
constexpr const char* kLengthOptions[] = {"--width", "--thresholds", "--edge", "--kerf", "--join-tolerance",
                                          "--spacing", "--min-length", "--corner-clearance", "--sizes",
                                          "--hole-sizes"};

// A file's settings as the options' bounds allow them; refused naming the file
// and the line of the setting at fault.
std::optional<ConversionError> checkedFromFile(const std::string& path, const BridgeSettings& settings,
                                               const std::map<std::string, std::uint64_t>& lines) {
    const auto fault = checkFileSettings(settings);
    if (!fault) return std::nullopt;
    const auto line = lines.find(fault->key);
    return ConversionError{ErrorKind::UnusableFile, path, line == lines.end() ? 0 : line->second, fault->why};
}

// The file's lengths in the unit the command line gives its own in: a file's
// numbers are in the unit it names, whatever --units says. A file in the
// drawing's own units cannot be put beside lengths typed in another unit.
std::variant<BridgeSettings, std::string> inOptionsUnit(BridgeSettings file, const CliOptions& options,
                                                      const std::string& path) {
    if (!options.units || options.units == file.givenIn) return file;
    if (file.givenIn) {
        const double scale = millimetresIn(*options.units) / millimetresIn(*file.givenIn);
        file.joinTolerance /= scale;
        file = atScale(std::move(file), scale);
        file.lengthSlack = 0;
        file.givenIn = options.units;
        return file;
    }
    for (const char* name : kLengthOptions) {
        if (options.isGiven(name)) {
            return "--units " + std::string(unitName(*options.units)) + " with " + name + ": " + path +
                   " gives its lengths in the drawing's own units, which cannot be mixed with lengths in another; "
                   "leave out --units, or give a file that names its unit";
        }
    }
    file.givenIn.reset();  // no length is given in the unit --units names
    return file;
}

// A plan's or a preset's settings in every option the command line did not give.
void takeSettingsNotGiven(const BridgeSettings& plan, CliOptions& options) {
    const auto missing = [&](std::string_view name) { return !options.isGiven(name); };
    if (missing("--width")) options.settings.width = numberText(plan.bridgeWidth);
    if (missing("--thresholds")) {
        for (std::size_t k = 0; k < plan.thresholds.size(); ++k) options.settings.thresholds[k] = numberText(plan.thresholds[k]);
    }
    if (missing("--edge")) options.settings.edge = numberText(plan.edgeDistance);
    if (missing("--kerf")) options.settings.kerf = numberText(plan.kerf);
    if (missing("--entities")) options.kinds = plan.kinds;
    if (missing("--contours")) options.contours = plan.contours;
    if (missing("--join-tolerance")) options.joinTolerance = plan.joinTolerance > 0 ? numberText(plan.joinTolerance) : "";
    if (missing("--spacing")) options.spacing = plan.spacing;
    if (missing("--min-length")) options.minLength = plan.minLength;
    if (missing("--corner-clearance")) options.cornerClearance = plan.cornerClearance;
    if (missing("--corner-angle")) options.cornerAngle = plan.cornerAngle;
    if (missing("--holes")) options.skipHoles = plan.skipHoles;
    if (missing("--rule")) options.rule = plan.rule;
    if (missing("--sizes")) options.sizes = plan.sizes;
    if (missing("--hole-sizes")) options.holeSizes = plan.holeSizes;
    if (missing("--shared-cuts")) options.avoidSharedCuts = plan.avoidSharedCuts;
    if (missing("--layers")) options.layers = plan.layers.included();
    if (missing("--exclude-layers")) options.excludedLayers = plan.layers.excluded();
    if (missing("--blocks")) options.blocks = plan.blocks;
    if (missing("--units")) options.units = plan.givenIn;
    if (missing("--drawing-units")) options.drawingUnits = plan.drawingUnits;
}

// The settings of a file merged with the command line's: checked as the file
// holds them, then as the options the run is given.
std::variant<BridgeSettings, std::string, ConversionError> merged(CliOptions options, const std::string& path,
                                                                  const BridgeSettings& file,
                                                                  const std::map<std::string, std::uint64_t>& lines) {
    if (auto error = checkedFromFile(path, file, lines)) return std::move(*error);
    auto converted = inOptionsUnit(file, options, path);
    if (auto* message = std::get_if<std::string>(&converted)) return std::move(*message);
    takeSettingsNotGiven(std::get<BridgeSettings>(converted), options);
    if (auto pointless = optionWithoutEffect(options, path)) return std::move(*pointless);
    return readSettings(options);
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
    settings.rule = options.rule;
    settings.sizes = options.sizes;
    settings.holeSizes = options.holeSizes;
    // Parts are found as contours, however their outlines are drawn.
    if (settings.bySize()) settings.contours = true;
    settings.avoidSharedCuts = options.avoidSharedCuts;
    settings.givenIn = options.units;
    settings.drawingUnits = options.drawingUnits;
    settings.blocks = options.blocks;
    settings.failOnFall = options.failOnFall;
    if (const auto fault = checkPlacement(settings)) return placementMessage(*fault, settings);
    return settings;
}

std::variant<BridgeSettings, std::string, ConversionError> settingsWithPreset(CliOptions options,
                                                                             const std::string& presetPath) {
    auto preset = readPresetFile(presetPath);
    if (auto* error = std::get_if<ConversionError>(&preset)) return std::move(*error);
    const Preset& read = std::get<Preset>(preset);
    return merged(std::move(options), presetPath, read.settings, read.settingLines);
}

std::variant<BridgeSettings, std::string, ConversionError> settingsWithPlan(CliOptions options,
                                                                           const std::string& planPath) {
    auto plan = readPlanFile(planPath);
    if (auto* error = std::get_if<ConversionError>(&plan)) return std::move(*error);
    auto& read = std::get<PlanFile>(plan);
    read.edits.strict = options.strictPlan;
    auto settings = merged(std::move(options), planPath, read.settings, read.settingLines);
    auto* checked = std::get_if<BridgeSettings>(&settings);
    if (!checked) return settings;
    // A plan of a run without joined contours holds its settings alone; edits it
    // holds are kept for a run with them, and told as unused.
    checked->handEdits = std::make_shared<const HandEdits>(std::move(read.edits));
    return settings;
}

}  // namespace talvor
