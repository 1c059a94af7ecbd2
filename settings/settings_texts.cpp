/*
 * Reads numbers as a person types them and checks that they make usable bridge settings.
 * validateSettings first has readNumbers fill in the values, then has checkRelations compare them,
 * and returns the first fault with its message, title and kind. checkPlacement is a separate step
 * for values that these texts do not carry, and its caller must run it on the finished settings.
 */
#include "settings_texts.h"

#include "number_text.h"

namespace talvor {
namespace {

// UTF-8 forms of the full-width characters a Japanese input method types for numbers.
struct Wide {
    std::string_view utf8;
    char ascii;
};
constexpr Wide kWide[] = {
    {"\xEF\xBC\x90", '0'}, {"\xEF\xBC\x91", '1'}, {"\xEF\xBC\x92", '2'}, {"\xEF\xBC\x93", '3'},
    {"\xEF\xBC\x94", '4'}, {"\xEF\xBC\x95", '5'}, {"\xEF\xBC\x96", '6'}, {"\xEF\xBC\x97", '7'},
    {"\xEF\xBC\x98", '8'}, {"\xEF\xBC\x99", '9'}, {"\xEF\xBC\x8B", '+'}, {"\xEF\xBC\x8D", '-'},
    {"\xEF\xBC\x8E", '.'}, {"\xE3\x80\x80", ' '},
};

// Longer than any number worth typing; longer texts are not numbers.
constexpr std::size_t kMaxEntry = 64;

}  // namespace

std::optional<double> parseEntryNumber(std::string_view text) {
    char ascii[kMaxEntry];
    std::size_t n = 0;
    while (!text.empty()) {
        // The limit counts characters after mapping, not bytes: 64 full-width digits take 192
        // bytes and still fit, while a 65th character is refused.
        if (n == kMaxEntry) return std::nullopt;
        char c = text.front();
        std::size_t used = 1;
        // A full-width 1 followed by ".5" uses up 3, 1 and 1 bytes and becomes "1.5". Bytes that
        // match no form pass through one at a time, for parseNumber to judge.
        for (const Wide& wide : kWide) {
            if (text.starts_with(wide.utf8)) {
                c = wide.ascii;
                used = wide.utf8.size();
                break;
            }
        }
        ascii[n++] = c;
        text.remove_prefix(used);
    }
    return parseNumber(std::string_view(ascii, n));
}

namespace {

constexpr std::string_view kWidthTitle = "ブリッジ幅エラー";
constexpr std::string_view kConditionTitle = "ブリッジ条件エラー";
constexpr std::string_view kEdgeTitle = "端からの条件エラー";
constexpr std::string_view kKerfTitle = "カーフエラー";

std::optional<SettingsFault> readNumbers(const SettingsTexts& texts, BridgeSettings& s) {
    const auto width = parseEntryNumber(texts.width);
    if (!width) return SettingsFault{"ブリッジ幅の値に誤りがあります。", kWidthTitle, SettingsCheck::WidthNotNumber};
    s.bridgeWidth = *width;
    if (s.bridgeWidth <= 0) return SettingsFault{"ブリッジ幅が0以下です。", kWidthTitle, SettingsCheck::WidthNotPositive};
    // All five are parsed before the signs are checked, so with "-1" first and "abc" third, the
    // third is reported before the first.
    for (std::size_t k = 0; k < 5; ++k) {
        const auto threshold = parseEntryNumber(texts.thresholds[k]);
        if (!threshold) {
            return SettingsFault{"ブリッジ条件の値に誤りがあります。", kConditionTitle, SettingsCheck::ThresholdNotNumber,
                                 static_cast<int>(k + 1)};
        }
        s.thresholds[k] = *threshold;
    }
    for (std::size_t k = 0; k < 5; ++k) {
        if (s.thresholds[k] < 0) {
            return SettingsFault{"ブリッジ条件に負の値があります。", kConditionTitle, SettingsCheck::ThresholdNegative,
                                 static_cast<int>(k + 1)};
        }
    }
    const auto edge = parseEntryNumber(texts.edge);
    if (!edge) return SettingsFault{"端からの値に誤りがあります。", kEdgeTitle, SettingsCheck::EdgeNotNumber};
    s.edgeDistance = *edge;
    if (s.edgeDistance < 0) return SettingsFault{"端からの値が負です。", kEdgeTitle, SettingsCheck::EdgeNegative};
    const auto kerf = parseEntryNumber(texts.kerf);
    if (!kerf) return SettingsFault{"カーフの値に誤りがあります。", kKerfTitle, SettingsCheck::KerfNotNumber};
    s.kerf = *kerf;
    if (s.kerf < 0) return SettingsFault{"カーフが負です。", kKerfTitle, SettingsCheck::KerfNegative};
    return std::nullopt;
}

std::optional<SettingsFault> checkRelations(const BridgeSettings& s) {
    for (std::size_t k = 0; k + 1 < 5; ++k) {
        // Equal neighbours are allowed, and the later of a falling pair is blamed: 10, 20, 15
        // fails at k = 1 and reports threshold 3.
        if (s.thresholds[k + 1] < s.thresholds[k]) {
            return SettingsFault{"ブリッジ条件に誤りがあります。", kConditionTitle, SettingsCheck::ThresholdsFalling,
                                 static_cast<int>(k + 2)};
        }
    }
    // The beam widens every gap: the checks hold for the gap as cut.
    const double gap = gapWidth(s);
    if (s.thresholds[0] < gap) {
        return SettingsFault{"ブリッジ条件1は、ブリッジ幅よりも大きくしてください。", kConditionTitle,
                             SettingsCheck::ThresholdBelowWidth, 1};
    }
    const double least = gap / 2;
    if (s.edgeDistance < least) {
        return SettingsFault{"端からの距離が小さすぎます。", kConditionTitle, SettingsCheck::EdgeTooSmall, 0, least};
    }
    // Twice the edge distance plus one gap must fit into threshold 2. With a gap of 2 and a
    // threshold 2 of 50, distances from 1 to 24 pass. If threshold 2 is less than twice the gap,
    // this limit falls below the least one and no distance passes.
    const double most = (s.thresholds[1] - gap) / 2;
    if (s.edgeDistance > most) {
        return SettingsFault{"端からの距離が大きすぎます。", kConditionTitle, SettingsCheck::EdgeTooLarge, 0, most};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlacementFault> checkPlacement(const BridgeSettings& s) {
    // Gaps closer together than their width would run into each other.
    if (s.spacing != 0 && !(s.spacing > gapWidth(s))) return PlacementFault{PlacementCheck::SpacingTooSmall, gapWidth(s)};
    // Of the negative values only -1 is let through, as a marker and not a length; readOptional
    // refuses a typed "-1" before it gets here.
    if (s.minLength < 0 && s.minLength != -1) return PlacementFault{PlacementCheck::MinLengthNegative, 0};
    // Written as a negated comparison so that NaN is refused too; a plain `< 0` would let it pass.
    if (!(s.cornerClearance >= 0)) return PlacementFault{PlacementCheck::ClearanceNegative, 0};
    if (!(s.cornerAngle >= 0 && s.cornerAngle < 180)) return PlacementFault{PlacementCheck::AngleOutOfRange, 180};
    return std::nullopt;
}

// The relations are compared only after every text has been read, since until then some values are
// still defaults. Settings without a text here keep their defaults in the result.
std::variant<BridgeSettings, SettingsFault> validateSettings(const SettingsTexts& texts) {
    BridgeSettings settings;
    if (auto fault = readNumbers(texts, settings)) return *fault;
    if (auto fault = checkRelations(settings)) return *fault;
    return settings;
}

}  // namespace talvor
