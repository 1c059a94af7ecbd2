#include "option_texts.h"

#include <cmath>
#include <tuple>

#include "number_text.h"
#include "settings_json.h"

namespace talvor {
namespace {

// The text of a field of the bridge settings; null for the other fields.
template <typename Texts>
auto* bridgeText(Texts& texts, OptionField field) {
    switch (field) {
        case OptionField::Width: return &texts.width;
        case OptionField::Edge: return &texts.edge;
        case OptionField::Kerf: return &texts.kerf;
        default: break;
    }
    // Relies on the five thresholds being consecutive in OptionField: Threshold3 gives index 2,
    // while JoinTolerance gives 7 and so null.
    const auto k = static_cast<int>(field) - static_cast<int>(OptionField::Threshold1);
    return k >= 0 && k < 5 ? &texts.thresholds[static_cast<std::size_t>(k)] : nullptr;
}

// Here k counts from 1, as the threshold number in SettingsFault does, so 4 gives Threshold4.
OptionField thresholdField(int k) {
    return static_cast<OptionField>(static_cast<int>(OptionField::Threshold1) + k - 1);
}

FieldFault fieldFault(const SettingsFault& fault) {
    switch (fault.check) {
        case SettingsCheck::WidthNotNumber: return {OptionField::Width, FieldProblem::NotNumber};
        case SettingsCheck::WidthNotPositive: return {OptionField::Width, FieldProblem::NotPositive};
        case SettingsCheck::ThresholdNotNumber: return {thresholdField(fault.threshold), FieldProblem::NotNumber};
        case SettingsCheck::ThresholdNegative: return {thresholdField(fault.threshold), FieldProblem::Negative};
        case SettingsCheck::EdgeNotNumber: return {OptionField::Edge, FieldProblem::NotNumber};
        case SettingsCheck::EdgeNegative: return {OptionField::Edge, FieldProblem::Negative};
        case SettingsCheck::KerfNotNumber: return {OptionField::Kerf, FieldProblem::NotNumber};
        case SettingsCheck::KerfNegative: return {OptionField::Kerf, FieldProblem::Negative};
        case SettingsCheck::ThresholdsFalling: return {thresholdField(fault.threshold), FieldProblem::Falling};
        case SettingsCheck::ThresholdBelowWidth: return {OptionField::Threshold1, FieldProblem::BelowGap};
        case SettingsCheck::EdgeTooSmall: return {OptionField::Edge, FieldProblem::TooSmall, fault.bound};
        case SettingsCheck::EdgeTooLarge: return {OptionField::Edge, FieldProblem::TooLarge, fault.bound};
    }
    return {OptionField::Width, FieldProblem::NotNumber};
}

FieldFault fieldFault(const PlacementFault& fault) {
    switch (fault.check) {
        case PlacementCheck::SpacingTooSmall: return {OptionField::Spacing, FieldProblem::TooSmall, fault.bound};
        case PlacementCheck::MinLengthNegative: return {OptionField::MinLength, FieldProblem::Negative};
        case PlacementCheck::ClearanceNegative: return {OptionField::CornerClearance, FieldProblem::Negative};
        case PlacementCheck::AngleOutOfRange: return {OptionField::CornerAngle, FieldProblem::OutOfRange, fault.bound};
    }
    return {OptionField::Spacing, FieldProblem::NotNumber};
}

// True for the faults that one field causes by itself. A new check of that kind must be listed
// here, or checkBridge stops at it and leaves later fields unmarked; its field must also be known
// to bridgeText, whose result is dereferenced.
bool readsAlone(SettingsCheck check) {
    return check == SettingsCheck::WidthNotNumber || check == SettingsCheck::WidthNotPositive ||
           check == SettingsCheck::ThresholdNotNumber || check == SettingsCheck::ThresholdNegative ||
           check == SettingsCheck::EdgeNotNumber || check == SettingsCheck::EdgeNegative ||
           check == SettingsCheck::KerfNotNumber || check == SettingsCheck::KerfNegative;
}

// The bridge settings' own checks, made again with each unreadable field set
// aside, so that every such field is marked at once; how the values go
// together is judged only once they all read.
std::optional<BridgeSettings> checkBridge(const SettingsTexts& texts, std::vector<FieldFault>& faults) {
    SettingsTexts probe = texts;
    // Each turn marks one bad field and puts the default text in its place. With width "abc" and
    // edge "-1", the first turn marks the width, the second the edge, and the third finds no more
    // unreadable fields. The default texts must themselves read, or the same fault would come back
    // without end.
    for (;;) {
        auto checked = validateSettings(probe);
        if (auto* settings = std::get_if<BridgeSettings>(&checked)) {
            // Once a field has been marked, these settings contain a default the user did not
            // type, so they are not returned.
            if (faults.empty()) return *settings;
            return std::nullopt;
        }
        const auto& fault = std::get<SettingsFault>(checked);
        const FieldFault found = fieldFault(fault);
        if (!readsAlone(fault.check)) {
            // After a field was set aside, a broken relation may come from its default, so it is
            // not reported.
            if (faults.empty()) faults.push_back(found);
            return std::nullopt;
        }
        faults.push_back(found);
        static const SettingsTexts kDefaults;
        *bridgeText(probe, found.field) = *bridgeText(kDefaults, found.field);
    }
}

// An optional length: empty leaves `target` as it is.
void readOptional(const std::string& text, bool positive, OptionField field, double& target,
                  std::vector<FieldFault>& faults) {
    if (text.find_first_not_of(' ') == std::string::npos) return;
    if (const auto value = readLength(text, positive)) {
        target = *value;
        return;
    }
    // Parsed again only to name the cause: "abc" is NotNumber, "0" where `positive` is
    // NotPositive, and "-2" elsewhere is Negative.
    const bool number = parseEntryNumber(text).has_value();
    faults.push_back({field, !number ? FieldProblem::NotNumber
                                     : positive ? FieldProblem::NotPositive : FieldProblem::Negative});
}

}  // namespace

std::optional<double> readLength(std::string_view text, bool positive) {
    const auto number = parseEntryNumber(text);
    // The finite test is needed for NaN, which passes both comparisons with 0.
    if (!number || !std::isfinite(*number) || *number < 0 || (positive && *number == 0)) return std::nullopt;
    return number;
}

// "A, B ,C" gives A, B and C; "A,,B" and "A," fail, as does a blank text, so a caller that allows
// an empty list tests for it first. On failure, the names found before the empty one stay in
// `names`.
bool splitLayerList(std::string_view text, std::vector<std::string>& names) {
    for (;;) {
        const std::size_t comma = text.find(',');
        std::string_view name = text.substr(0, comma);
        const std::size_t first = name.find_first_not_of(' ');
        if (first == std::string_view::npos) return false;
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
        names.emplace_back(name);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

namespace {

std::string shortest(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

std::string listOf(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

}  // namespace

OptionTexts optionTextsOf(const BridgeSettings& s) {
    OptionTexts t;
    t.bridge.width = shortest(s.bridgeWidth);
    for (std::size_t k = 0; k < 5; ++k) t.bridge.thresholds[k] = shortest(s.thresholds[k]);
    t.bridge.edge = shortest(s.edgeDistance);
    t.bridge.kerf = shortest(s.kerf);
    t.kinds = s.kinds;
    t.contours = s.contours;
    t.joinTolerance = s.joinTolerance > 0 ? shortest(s.joinTolerance) : "";
    t.spacing = s.spacing > 0 ? shortest(s.spacing) : "";
    t.minLength = s.minLength >= 0 ? shortest(s.minLength) : "";
    t.cornerClearance = s.cornerClearance > 0 ? shortest(s.cornerClearance) : "";
    t.cornerAngle = shortest(s.cornerAngle);
    t.skipHoles = s.skipHoles;
    t.avoidSharedCuts = s.avoidSharedCuts;
    t.layers = listOf(s.layers.included());
    t.excludedLayers = listOf(s.layers.excluded());
    t.blocks = s.blocks;
    t.unit = s.givenIn;
    t.rule = s.rule;
    t.sizes = sizeClassesText(s.sizes);
    t.holeSizes = sizeClassesText(s.holeSizes);
    return t;
}

OptionCheck checkOptionTexts(const OptionTexts& texts) {
    OptionCheck check;
    auto& faults = check.faults;
    std::optional<BridgeSettings> bridge = checkBridge(texts.bridge, faults);
    BridgeSettings s = bridge.value_or(BridgeSettings{});
    s.kinds = texts.kinds;
    s.contours = texts.contours;
    s.skipHoles = texts.skipHoles;
    s.avoidSharedCuts = texts.avoidSharedCuts;
    s.blocks = texts.blocks;
    s.givenIn = texts.unit;
    readOptional(texts.joinTolerance, true, OptionField::JoinTolerance, s.joinTolerance, faults);
    readOptional(texts.spacing, true, OptionField::Spacing, s.spacing, faults);
    readOptional(texts.minLength, false, OptionField::MinLength, s.minLength, faults);
    readOptional(texts.cornerClearance, false, OptionField::CornerClearance, s.cornerClearance, faults);
    const auto angle = parseEntryNumber(texts.cornerAngle);
    if (!angle) {
        faults.push_back({OptionField::CornerAngle, FieldProblem::NotNumber});
    } else {
        s.cornerAngle = *angle;
    }
    std::vector<std::string> layers, excluded;
    const auto listed = [](const std::string& text, std::vector<std::string>& names) {
        return text.find_first_not_of(' ') == std::string::npos || splitLayerList(text, names);
    };
    if (!listed(texts.layers, layers)) faults.push_back({OptionField::Layers, FieldProblem::EmptyName});
    if (!listed(texts.excludedLayers, excluded)) faults.push_back({OptionField::ExcludedLayers, FieldProblem::EmptyName});
    s.layers = LayerFilter(std::move(layers), std::move(excluded));
    s.rule = texts.rule;
    for (const auto& [field, text, into] : {std::tuple(OptionField::Sizes, &texts.sizes, &s.sizes),
                                            std::tuple(OptionField::HoleSizes, &texts.holeSizes, &s.holeSizes)}) {
        std::string why;
        if (const auto classes = parseSizeClasses(*text, why)) *into = *classes;
        else faults.push_back({field, FieldProblem::NotClasses});
    }
    // Parts are found as contours, however their outlines are drawn.
    if (s.bySize()) s.contours = true;
    if (!faults.empty()) return check;
    if (const auto fault = checkPlacement(s)) {
        faults.push_back(fieldFault(*fault));
        return check;
    }
    check.settings = s;
    return check;
}

}  // namespace talvor
