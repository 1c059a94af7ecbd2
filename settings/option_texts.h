#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_settings.h"
#include "settings_texts.h"

namespace talvor {

// Every setting of a run as a panel of fields holds it: numbers as typed, switches as set.
struct OptionTexts {
    SettingsTexts bridge;  // width, thresholds, edge distance, kerf
    CurveKinds kinds = CurveKinds::lineOnly();
    bool contours = false;
    std::string joinTolerance;    // empty: a millionth of the drawing's size
    std::string spacing;          // empty: off
    std::string minLength;        // empty: threshold 1 decides
    std::string cornerClearance;  // empty: off
    std::string cornerAngle = "30";
    bool skipHoles = false;
    bool avoidSharedCuts = true;  // with contours: gaps kept off stretches cut twice
    std::string layers;  // names or patterns separated by commas; empty: every layer
    std::string excludedLayers;
    bool blocks = false;
    std::optional<LengthUnit> unit;  // the unit the lengths are typed in; none: the drawing's own
    BridgeRule rule = BridgeRule::Length;
    std::string sizes, holeSizes;  // size classes as typed: "100x100:2,150x400:1"

    bool operator==(const OptionTexts&) const = default;
};

// The texts a panel shows for settings (a preset's), numbers in their shortest form.
OptionTexts optionTextsOf(const BridgeSettings& settings);

enum class OptionField {
    Width,
    Threshold1,
    Threshold2,
    Threshold3,
    Threshold4,
    Threshold5,
    Edge,
    Kerf,
    JoinTolerance,
    Spacing,
    MinLength,
    CornerClearance,
    CornerAngle,
    Layers,
    ExcludedLayers,
    Sizes,
    HoleSizes,
};

enum class FieldProblem {
    NotNumber,
    NotPositive,  // must be above 0
    Negative,     // must be at least 0
    Falling,      // a threshold below the one before it
    BelowGap,     // threshold 1 below the width (and kerf)
    TooSmall,     // below `bound`; for the spacing: not above it
    TooLarge,     // above `bound`
    OutOfRange,   // an angle outside [0, 180)
    EmptyName,    // a layer list with an empty name
    NotClasses,   // size classes that cannot be read
};

struct FieldFault {
    OptionField field;
    FieldProblem problem;
    double bound = 0;
};

// The settings when every field holds, else what is wrong with which fields:
// each field that cannot be read, or, when all can, the first rule the values
// break together. The same checks as the command line's and the small window's.
struct OptionCheck {
    std::optional<BridgeSettings> settings;
    std::vector<FieldFault> faults;
};
OptionCheck checkOptionTexts(const OptionTexts& texts);

// A length: a number of at least 0, or above 0 where `positive`; nullopt otherwise.
std::optional<double> readLength(std::string_view text, bool positive);

// Layer names or patterns separated by commas, blanks around each ignored;
// false when a name is empty.
bool splitLayerList(std::string_view text, std::vector<std::string>& names);

}  // namespace talvor
