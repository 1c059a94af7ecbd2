#include "plan_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "json_document.h"
#include "settings_json.h"

namespace talvor {
namespace {

using nlohmann::json;

constexpr const char* kFormat = "talvor bridge plan";

ConversionError planError(const std::string& path, std::uint64_t line, std::string why) {
    return ConversionError{ErrorKind::UnusableFile, path, line, std::move(why)};
}

std::optional<CurveKind> kindNamed(const std::string& name) {
    for (std::size_t k = 0; k < kCurveKindNames.size(); ++k) {
        if (kCurveKindNames[k] == name) return static_cast<CurveKind>(k);
    }
    return std::nullopt;
}

// One contour's record; `why` set where it is not of the schema's kinds.
std::optional<LockedContour> contourFrom(const json& c, std::string& why) {
    try {
        LockedContour out;
        ContourIdentity& id = out.identity;
        if (c.contains("handles") && !c.at("handles").is_null()) id.handles = c.at("handles").get<std::vector<std::string>>();
        id.forward = c.value("forward", true);
        id.layer = c.at("layer").get<std::string>();
        const auto kind = kindNamed(c.at("kind").get<std::string>());
        if (!kind) {
            why = "\"kind\" is no kind of entity: " + c.at("kind").get<std::string>();
            return std::nullopt;
        }
        id.kind = *kind;
        const auto start = c.at("start").get<std::vector<double>>();
        if (start.size() != 2 || !std::isfinite(start[0]) || !std::isfinite(start[1])) {
            why = "\"start\" is not a point [x, y]";
            return std::nullopt;
        }
        id.start = {start[0], start[1]};
        id.length = c.at("length").get<double>();
        if (!(id.length >= 0)) {
            why = "\"length\" is not a length of at least 0";
            return std::nullopt;
        }
        out.bridges = c.at("bridges").get<std::vector<double>>();
        for (double at : out.bridges) {
            if (!(at >= 0)) {
                why = "a bridge at a place before its start";
                return std::nullopt;
            }
        }
        if (c.contains("pieces")) {
            for (const auto& piece : c.at("pieces").get<std::vector<std::array<double, 2>>>()) {
                out.pieces.push_back({piece[0], piece[1]});
            }
        }
        return out;
    } catch (const json::exception& e) {
        why = std::string("a contour's record is not of the plan's kinds (") + e.what() + ")";
        return std::nullopt;
    }
}

// A contour listed again is told, and the later record taken, as the file says
// it last. Only contours with handles can be listed twice: without them, records
// alike are copies at one place, matched to the drawing's in order.
void tellRepeats(const std::string& path, HandEdits& edits) {
    std::map<std::vector<std::string>, std::size_t> seen;
    for (std::size_t k = 0; k < edits.locked.size(); ++k) {
        const LockedContour& edit = edits.locked[k];
        if (edit.identity.handles.empty()) continue;
        const auto [at, fresh] = seen.emplace(edit.identity.handles, k);
        if (fresh) continue;
        const LockedContour& before = edits.locked[at->second];
        edits.notices.push_back(path + ":" + std::to_string(edit.line) + ": contour " + std::to_string(k + 1) +
                                " is listed before, as contour " + std::to_string(at->second + 1) + " (line " +
                                std::to_string(before.line) + "): its bridges here are taken");
        at->second = k;
    }
}

}  // namespace

std::string planPathFor(const std::string& drawing) {
    const std::size_t slash = drawing.find_last_of('/');
    const std::size_t dot = drawing.find_last_of('.');
    const bool dxf = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                     drawing.size() - dot == 4 && (drawing[dot + 1] | 0x20) == 'd' && (drawing[dot + 2] | 0x20) == 'x' &&
                     (drawing[dot + 3] | 0x20) == 'f';
    return (dxf ? drawing.substr(0, dot) : drawing) + ".bridges.json";
}

bool hasPlanBeside(const std::string& drawing) {
    struct stat st {};
    return ::lstat(planPathFor(drawing).c_str(), &st) == 0 || errno != ENOENT;
}

std::variant<PlanFile, ConversionError> readPlanFile(const std::string& path) {
    auto read = readJsonDocument(path, "a bridge plan", kFormat, kPlanVersion);
    if (auto* error = std::get_if<ConversionError>(&read)) return std::move(*error);
    const JsonDocument& document = std::get<JsonDocument>(read);
    const json& plan = document.value;
    PlanFile out;
    out.settingLines = document.settingLines;
    out.edits.planFile = path;
    std::string why;
    const auto settings = settingsFromJson(plan.value("settings", json::object()), why);
    if (!settings) return planError(path, document.lineOfSetting(settingNamedIn(why)), why);
    out.settings = *settings;
    const json contours = plan.value("contours", json::array());
    if (!contours.is_array()) return planError(path, 0, "\"contours\" is not a list");
    for (std::size_t k = 0; k < contours.size(); ++k) {
        auto contour = contourFrom(contours[k], why);
        if (!contour) return planError(path, document.lineOfRecord(k), "contour " + std::to_string(k + 1) + ": " + why);
        contour->line = document.lineOfRecord(k);
        out.edits.locked.push_back(std::move(*contour));
    }
    tellRepeats(path, out.edits);
    return out;
}

std::string planText(const BridgeSettings& settings, const std::vector<LockedContour>& contours) {
    const json head = {{"format", kFormat}, {"version", kPlanVersion}, {"settings", settingsJson(settings)}};
    std::string text = head.dump(-1, ' ', false, json::error_handler_t::replace);
    text.pop_back();  // the closing brace: the contours follow, one a line
    text += ",\"contours\":[";
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const ContourIdentity& id = contours[k].identity;
        json c = {{"handles", id.handles.empty() ? json(nullptr) : json(id.handles)},
                  {"forward", id.forward},
                  {"layer", id.layer},
                  {"kind", kCurveKindNames[static_cast<std::size_t>(id.kind)]},
                  {"start", {id.start.x, id.start.y}},
                  {"length", id.length},
                  {"bridges", contours[k].bridges}};
        json pieces = json::array();
        for (const Stretch& p : contours[k].pieces) pieces.push_back({p.from, p.to});
        if (!pieces.empty()) c["pieces"] = std::move(pieces);
        text += (k == 0 ? "\n  " : ",\n  ") + c.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    text += "\n]}\n";
    return text;
}

std::optional<ConversionError> writePlanFile(const std::string& path, const BridgeSettings& settings,
                                             const std::vector<LockedContour>& contours) {
    return writeTextFile(path, planText(settings, contours));
}

}  // namespace talvor
