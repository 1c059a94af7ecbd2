/*
 * Checks how the texts typed as settings turn into numbers or into the first fault found. Tables
 * feed complete sets of texts to validateSettings(), whose result holds either usable settings or
 * a fault with its check, title and message. Many rows come in pairs, one exactly at a limit and
 * one just past it, so a comparison changed from "less" to "less or equal" shows up. The placement
 * test works on numbers instead of texts.
 */
#include "settings_texts.h"

#include <gtest/gtest.h>

#include <optional>

namespace talvor {
namespace {

// Fields without a parameter here, such as the kerf, keep their default texts.
SettingsTexts texts(std::string width, std::array<std::string, 5> thresholds, std::string edge) {
    return SettingsTexts{std::move(width), std::move(thresholds), std::move(edge)};
}

// Rising and far apart, so a row that uses them can fail only through the width, kerf or edge it
// sets itself.
const std::array<std::string, 5> kDefaultThresholds{"100", "200", "400", "600", "800"};

TEST(ValidateSettings, ChecksInOrderAndNamesTheFirstFault) {
    // The number that opens a name is the rank of the check. Some rows hold a later fault as well,
    // to prove that the earlier one is reported: "1 text width" also has the edge "x", yet the
    // width is named. "3 before 4" shows that all thresholds must read as numbers before any sign
    // is judged.
    const struct {
        const char* name;
        // With width 5 the edge must be at least 5 / 2 = 2.5, and at most (60 - 5) / 2 = 27.5 when
        // threshold 2 is 60. So 2 and 30 fail, while 2.5 and 27.5 pass.
        SettingsTexts input;
        const char* message;  // nullptr: valid
        const char* title;
    } cases[] = {
        {"defaults", SettingsTexts{}, nullptr, nullptr},
        {"1 empty width", texts("", kDefaultThresholds, "40"), "ブリッジ幅の値に誤りがあります。", "ブリッジ幅エラー"},
        {"1 text width", texts("abc", kDefaultThresholds, "x"), "ブリッジ幅の値に誤りがあります。", "ブリッジ幅エラー"},
        {"2 width exactly 0", texts("0", kDefaultThresholds, "40"), "ブリッジ幅が0以下です。", "ブリッジ幅エラー"},
        {"2 negative width", texts("-1", {"x", "", "", "", ""}, "40"), "ブリッジ幅が0以下です。", "ブリッジ幅エラー"},
        {"3 threshold not a number", texts("5", {"100", "200", "1,5", "600", "800"}, "-1"),
         "ブリッジ条件の値に誤りがあります。", "ブリッジ条件エラー"},
        {"3 before 4", texts("5", {"-100", "x", "400", "600", "800"}, "40"), "ブリッジ条件の値に誤りがあります。",
         "ブリッジ条件エラー"},
        {"4 negative threshold", texts("5", {"100", "200", "400", "600", "-800"}, "x"),
         "ブリッジ条件に負の値があります。", "ブリッジ条件エラー"},
        {"5 edge not a number", texts("5", kDefaultThresholds, "4 0"), "端からの値に誤りがあります。",
         "端からの条件エラー"},
        {"6 negative edge", texts("5", {"300", "200", "400", "600", "800"}, "-1"), "端からの値が負です。",
         "端からの条件エラー"},
        {"7 falling thresholds", texts("5", {"100", "300", "200", "600", "800"}, "40"),
         "ブリッジ条件に誤りがあります。", "ブリッジ条件エラー"},
        {"7 equal neighbours pass", texts("5", {"100", "200", "200", "800", "800"}, "40"), nullptr, nullptr},
        {"8 threshold 1 below width", texts("5", {"4", "200", "400", "600", "800"}, "40"),
         "ブリッジ条件1は、ブリッジ幅よりも大きくしてください。", "ブリッジ条件エラー"},
        {"8 threshold 1 equal to width passes", texts("5", {"5", "200", "400", "600", "800"}, "40"), nullptr,
         nullptr},
        {"9 edge too small", texts("5", kDefaultThresholds, "2"), "端からの距離が小さすぎます。",
         "ブリッジ条件エラー"},
        {"9 edge exactly half the width passes", texts("5", kDefaultThresholds, "2.5"), nullptr, nullptr},
        {"10 edge too large", texts("5", {"50", "60", "400", "600", "800"}, "30"), "端からの距離が大きすぎます。",
         "ブリッジ条件エラー"},
        {"10 edge exactly at the limit passes", texts("5", {"50", "60", "400", "600", "800"}, "27.5"), nullptr,
         nullptr},
        {"thresholds 3 to 5 are not compared with the edge", texts("5", {"50", "60", "60", "60", "60"}, "27.5"),
         nullptr, nullptr},
        {"blanks, sign and exponent", texts(" +5 ", {"1e2", "200.0", "4E2", "600", " 800"}, "4.0e1"), nullptr,
         nullptr},
        {"full-width digits, point, sign and blank", texts("５", {"１００", "２００．５", "４００", "６００", "８００"}, "＋４０　"),
         nullptr, nullptr},
        {"full-width minus", texts("－５", kDefaultThresholds, "40"), "ブリッジ幅が0以下です。", "ブリッジ幅エラー"},
        {"blanks only", texts("   ", kDefaultThresholds, "40"), "ブリッジ幅の値に誤りがあります。",
         "ブリッジ幅エラー"},
        {"group separator", texts("5", {"1,000", "200", "400", "600", "800"}, "40"),
         "ブリッジ条件の値に誤りがあります。", "ブリッジ条件エラー"},
        {"inf", texts("inf", kDefaultThresholds, "40"), "ブリッジ幅の値に誤りがあります。", "ブリッジ幅エラー"},
        {"nan", texts("5", kDefaultThresholds, "nan"), "端からの値に誤りがあります。", "端からの条件エラー"},
        {"hex", texts("0x5", kDefaultThresholds, "40"), "ブリッジ幅の値に誤りがあります。", "ブリッジ幅エラー"},
        {"comma decimal", texts("2,5", kDefaultThresholds, "40"), "ブリッジ幅の値に誤りがあります。",
         "ブリッジ幅エラー"},
    };
    for (const auto& c : cases) {
        const auto result = validateSettings(c.input);
        if (!c.message) {
            EXPECT_TRUE(std::holds_alternative<BridgeSettings>(result)) << c.name;
            // A valid row has no message or title to compare, and the assertion below would end
            // the whole test on it.
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SettingsFault>(result)) << c.name;
        const auto& fault = std::get<SettingsFault>(result);
        EXPECT_EQ(fault.message, c.message) << c.name;
        EXPECT_EQ(fault.title, c.title) << c.name;
    }
}

// The kerf widens the gap every relation is checked against.
TEST(ValidateSettings, KerfIsCheckedAndWidensTheGap) {
    // With width 5 and kerf 1 the gap is 6. Threshold 1 must then reach 6, and the edge must lie
    // between 6 / 2 = 3 and (60 - 6) / 2 = 27, so the 27.5 that passes without a kerf is too large
    // here.
    struct Case {
        const char* name;
        std::string kerf;
        std::array<std::string, 5> thresholds;
        std::string edge;
        // Only the check is compared, not its wording; nullopt stands for valid settings.
        std::optional<SettingsCheck> fault;
    };
    const Case cases[] = {
        {"no kerf", "0", kDefaultThresholds, "40", std::nullopt},
        {"kerf not a number", "x", kDefaultThresholds, "40", SettingsCheck::KerfNotNumber},
        {"negative kerf", "-0.1", kDefaultThresholds, "40", SettingsCheck::KerfNegative},
        {"T1 below width + kerf", "1", {"5.5", "200", "400", "600", "800"}, "40", SettingsCheck::ThresholdBelowWidth},
        {"T1 equal to width + kerf passes", "1", {"6", "200", "400", "600", "800"}, "40", std::nullopt},
        {"edge below half the widened gap", "1", kDefaultThresholds, "2.9", SettingsCheck::EdgeTooSmall},
        {"edge at half the widened gap passes", "1", kDefaultThresholds, "3", std::nullopt},
        {"edge above (T2 - gap) / 2", "1", {"50", "60", "400", "600", "800"}, "27.5", SettingsCheck::EdgeTooLarge},
    };
    for (const Case& c : cases) {
        SettingsTexts t = texts("5", c.thresholds, c.edge);
        t.kerf = c.kerf;
        const auto result = validateSettings(t);
        if (!c.fault) {
            ASSERT_TRUE(std::holds_alternative<BridgeSettings>(result)) << c.name;
            // An exact comparison holds because the valid rows use whole kerfs, 0 and 1, which
            // give gaps of 5 and 6.
            EXPECT_EQ(gapWidth(std::get<BridgeSettings>(result)), 5 + std::stod(c.kerf)) << c.name;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SettingsFault>(result)) << c.name;
        EXPECT_EQ(std::get<SettingsFault>(result).check, *c.fault) << c.name;
    }
}

// The default width of 5 and a kerf of 1 make a gap of 6. A spacing equal to it is refused and the
// gap is given as the bound, while 6.5 passes: unlike threshold 1, the spacing must be truly
// larger.
TEST(CheckPlacement, SpacingMustExceedTheGapAndTheAngleStayBelowAHalfTurn) {
    BridgeSettings s;
    EXPECT_FALSE(checkPlacement(s));
    s.kerf = 1;
    s.spacing = 6;
    ASSERT_TRUE(checkPlacement(s));
    EXPECT_EQ(checkPlacement(s)->check, PlacementCheck::SpacingTooSmall);
    EXPECT_EQ(checkPlacement(s)->bound, 6);
    s.spacing = 6.5;
    EXPECT_FALSE(checkPlacement(s));
    // The spacing is valid by now, so the angle alone causes the fault; 180 itself is already out
    // of range.
    s.cornerAngle = 180;
    ASSERT_TRUE(checkPlacement(s));
    EXPECT_EQ(checkPlacement(s)->check, PlacementCheck::AngleOutOfRange);
}

TEST(ValidateSettings, ValidTextsGiveTheirNumbers) {
    // The full-width digit must come out as a plain 3. The edge of 2.5 lies between 3 / 2 = 1.5
    // and (20 - 3) / 2 = 8.5, so every check passes.
    const auto result = validateSettings(texts("３", {"10", "20", "30", "40", "50"}, "2.5"));
    ASSERT_TRUE(std::holds_alternative<BridgeSettings>(result));
    const auto& s = std::get<BridgeSettings>(result);
    EXPECT_EQ(s.bridgeWidth, 3);
    // The outer parentheses keep the macro from splitting its argument at the commas.
    EXPECT_EQ(s.thresholds, (std::array<double, 5>{10, 20, 30, 40, 50}));
    EXPECT_EQ(s.edgeDistance, 2.5);
}

}  // namespace
}  // namespace talvor
