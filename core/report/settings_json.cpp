#include "settings_json.h"

#include <array>
#include <tuple>

#include "number_text.h"

namespace talvor {
namespace {

using nlohmann::json;

// A setting that is off is null.
json optional(double value, bool on) { return on ? json(value) : json(nullptr); }

// Reads `key` into `into` where the object has it; false where it is not of T's kind.
template <typename T>
bool take(const json& object, const char* key, T& into, std::string& why) {
    const auto at = object.find(key);
    if (at == object.end()) return true;
    try {
        into = at->get<T>();
        return true;
    } catch (const json::exception&) {
        why = std::string("the setting \"") + key + "\" is not " +
              (std::is_same_v<T, bool> ? "true or false" : std::is_same_v<T, double> ? "a number" : "of its kind");
        return false;
    }
}

// A rule that null leaves off; a number is its value, above 0 (at least 0 where
// `zeroOn`), as the option takes it: 0 is no way to say off.
bool takeOptional(const json& object, const char* key, double& into, double off, bool zeroOn, std::string& why) {
    const auto at = object.find(key);
    if (at != object.end() && at->is_null()) {
        into = off;
        return true;
    }
    if (!take(object, key, into, why)) return false;
    if (at == object.end() || into > 0 || (zeroOn && into == 0)) return true;
    why = std::string("the setting \"") + key + "\" is " + at->dump() + ": it must be " +
          (zeroOn ? "at least 0" : "above 0") + ", or null for off";
    return false;
}

// Exactly five thresholds: more or fewer would be a rule the file does not say.
bool takeThresholds(const json& object, std::array<double, 5>& into, std::string& why) {
    const auto at = object.find("thresholds");
    if (at == object.end()) return true;
    if (!at->is_array() || at->size() != into.size()) {
        why = "the setting \"thresholds\" is not a list of five numbers";
        return false;
    }
    return take(object, "thresholds", into, why);
}

// The drawing's units as said for it: a unit's name, or null for its own.
bool takeDrawingUnits(const json& object, int& into, std::string& why) {
    const auto at = object.find("drawingUnits");
    if (at == object.end() || at->is_null()) return true;
    const auto code = at->is_string() ? insunitsNamed(at->get<std::string>()) : std::nullopt;
    if (!code) {
        why = "the setting \"drawingUnits\" is " + at->dump() + ", no unit of a drawing (" + insunitsNames() + ")";
        return false;
    }
    into = *code;
    return true;
}

}  // namespace

std::string sizeClassesText(const std::vector<SizeClass>& classes) {
    const auto shortest = [](double value) {
        char text[kNumberTextSize];
        return std::string(text, formatNumber(value, text));
    };
    std::string out;
    for (const SizeClass& c : classes) {
        if (!out.empty()) out += ',';
        out += c.area > 0 ? shortest(c.area) : shortest(c.width) + "x" + shortest(c.height);
        out += ":" + std::to_string(c.bridges);
        if (c.bridgeWidth > 0) out += "@" + shortest(c.bridgeWidth);
    }
    return out;
}

json settingsJson(const BridgeSettings& s) {
    return {
        {"width", s.bridgeWidth},
        {"thresholds", s.thresholds},
        {"edge", s.edgeDistance},
        {"entities", curveKindOptions(s.kinds)},
        {"contours", s.contours},
        {"joinTolerance", optional(s.joinTolerance, s.joinTolerance > 0)},
        {"kerf", s.kerf},
        {"spacing", optional(s.spacing, s.spacing > 0)},
        {"minLength", optional(s.minLength, s.minLength >= 0)},
        {"cornerClearance", optional(s.cornerClearance, s.cornerClearance > 0)},
        {"cornerAngle", s.cornerAngle},
        {"holes", s.skipHoles ? "skip" : "bridge"},
        {"sharedCuts", s.avoidSharedCuts ? "avoid" : "ignore"},
        {"layers", s.layers.included()},
        {"excludeLayers", s.layers.excluded()},
        {"blocks", s.blocks},
        {"units", s.givenIn ? json(unitName(*s.givenIn)) : json(nullptr)},
        {"drawingUnits", s.drawingUnits > 0 ? json(insunitsName(s.drawingUnits)) : json(nullptr)},
        {"rule", s.bySize() ? "size" : "length"},
        {"sizes", sizeClassesText(s.sizes)},
        {"holeSizes", sizeClassesText(s.holeSizes)},
    };
}

std::optional<BridgeSettings> settingsFromJson(const json& object, std::string& why) {
    if (!object.is_object()) {
        why = "\"settings\" is not an object";
        return std::nullopt;
    }
    BridgeSettings s;
    std::vector<std::string> kinds = curveKindOptions(s.kinds), layers, excluded;
    std::string holes = "bridge", shared = "avoid";
    const auto units = object.find("units");
    if (units != object.end() && !units->is_null()) {
        const auto unit = units->is_string() ? unitNamed(units->get<std::string>()) : std::nullopt;
        if (!unit) {
            why = "the setting \"units\" is neither \"mm\" nor \"in\"";
            return std::nullopt;
        }
        s.givenIn = unit;
    }
    const bool ok = take(object, "width", s.bridgeWidth, why) && takeThresholds(object, s.thresholds, why) &&
                    take(object, "edge", s.edgeDistance, why) && take(object, "entities", kinds, why) &&
                    take(object, "contours", s.contours, why) &&
                    takeOptional(object, "joinTolerance", s.joinTolerance, 0, false, why) && take(object, "kerf", s.kerf, why) &&
                    takeOptional(object, "spacing", s.spacing, 0, false, why) &&
                    takeOptional(object, "minLength", s.minLength, -1, true, why) &&
                    takeOptional(object, "cornerClearance", s.cornerClearance, 0, true, why) &&
                    take(object, "cornerAngle", s.cornerAngle, why) && take(object, "holes", holes, why) &&
                    take(object, "sharedCuts", shared, why) && take(object, "layers", layers, why) &&
                    take(object, "excludeLayers", excluded, why) && take(object, "blocks", s.blocks, why) &&
                    takeDrawingUnits(object, s.drawingUnits, why);
    std::string rule = "length", sizes, holeSizes;
    if (!ok || !take(object, "rule", rule, why) || !take(object, "sizes", sizes, why) ||
        !take(object, "holeSizes", holeSizes, why)) {
        return std::nullopt;
    }
    if (rule != "length" && rule != "size") {
        why = "the setting \"rule\" is neither \"length\" nor \"size\"";
        return std::nullopt;
    }
    s.rule = rule == "size" ? BridgeRule::Size : BridgeRule::Length;
    for (const auto& [key, text, into] : {std::tuple("sizes", &sizes, &s.sizes), std::tuple("holeSizes", &holeSizes, &s.holeSizes)}) {
        std::string problem;
        const auto classes = parseSizeClasses(*text, problem);
        if (!classes) {
            why = "the setting \"" + std::string(key) + "\": " + problem;
            return std::nullopt;
        }
        *into = *classes;
    }
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ",") + k;
    const auto parsed = parseCurveKinds(list);
    if (!parsed) {
        why = "the setting \"entities\" names a kind that is none: " + list;
        return std::nullopt;
    }
    s.kinds = *parsed;
    if ((holes != "bridge" && holes != "skip") || (shared != "avoid" && shared != "ignore")) {
        why = "the setting \"" + std::string(holes != "bridge" && holes != "skip" ? "holes" : "sharedCuts") +
              "\" is none of its values";
        return std::nullopt;
    }
    s.skipHoles = holes == "skip";
    s.avoidSharedCuts = shared == "avoid";
    s.layers = LayerFilter(layers, excluded);
    return s;
}

std::string settingNamedIn(const std::string& why) {
    constexpr std::string_view kSaid = "the setting \"";
    const std::size_t from = why.find(kSaid);
    if (from == std::string::npos) return {};
    const std::size_t start = from + kSaid.size();
    const std::size_t end = why.find('"', start);
    return end == std::string::npos ? std::string() : why.substr(start, end - start);
}

}  // namespace talvor
