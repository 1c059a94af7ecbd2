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
    const nlohmann::json& document = std::get<nlohmann::json>(read);
    Preset preset;
    if (document.contains("name") && document.at("name").is_string()) preset.name = document.at("name").get<std::string>();
    std::string why;
    const auto settings = settingsFromJson(document.value("settings", nlohmann::json::object()), why);
    if (!settings) return ConversionError{ErrorKind::UnusableFile, path, 0, why};
    preset.settings = *settings;
    return preset;
}

std::optional<Preset> presetFromText(const std::string& text) {
    try {
        const auto document = nlohmann::json::parse(text);
        std::string why;
        const auto settings = settingsFromJson(document.value("settings", nlohmann::json::object()), why);
        if (!settings) return std::nullopt;
        return Preset{document.value("name", std::string()), *settings};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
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
