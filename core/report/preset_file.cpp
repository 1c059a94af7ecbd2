#include "preset_file.h"

#include "json_document.h"
#include "settings_json.h"

namespace talvor {
namespace {

constexpr const char* kFormat = "talvor preset";

}  // namespace

std::variant<Preset, ConversionError> readPresetFile(const std::string& path) {
    auto read = readJsonDocument(path, "a preset", kFormat, kPresetVersion);
    if (auto* error = std::get_if<ConversionError>(&read)) return std::move(*error);
    const JsonDocument& file = std::get<JsonDocument>(read);
    const nlohmann::json& document = file.value;
    Preset preset;
    if (document.contains("name") && document.at("name").is_string()) preset.name = document.at("name").get<std::string>();
    std::string why;
    const auto settings = settingsFromJson(document.value("settings", nlohmann::json::object()), why);
    if (!settings) return ConversionError{ErrorKind::UnusableFile, path, file.lineOfSetting(settingNamedIn(why)), why};
    preset.settings = *settings;
    preset.settingLines = file.settingLines;
    return preset;
}

std::optional<Preset> presetFromText(const std::string& text) {
    std::uint64_t line = 0;
    std::string why;
    const auto document = parseJsonDocument(text, line, why);
    if (!document || !document->value.is_object()) return std::nullopt;
    const auto settings = settingsFromJson(document->value.value("settings", nlohmann::json::object()), why);
    if (!settings) return std::nullopt;
    const auto name = document->value.find("name");
    return Preset{name != document->value.end() && name->is_string() ? name->get<std::string>() : std::string(),
                  *settings, document->settingLines};
}

std::string presetText(const Preset& preset) {
    const nlohmann::json document = {{"format", kFormat}, {"version", kPresetVersion}, {"name", preset.name},
                                     {"settings", settingsJson(preset.settings)}};
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<ConversionError> writePresetFile(const std::string& path, const Preset& preset) {
    return writeTextFile(path, presetText(preset));
}

}  // namespace talvor
