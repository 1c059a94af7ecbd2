/*
 * These tests cover checkOptionTexts, which takes the texts of the option fields and gives either
 * a list of faults, each naming a field and its problem, or the settings the texts stand for. The
 * first test edits one or two fields of otherwise default texts and compares the faults; the
 * second reads back the settings, both for filled-in fields and for untouched ones.
 */
#include "option_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvor {
namespace {

using F = OptionField;
using P = FieldProblem;

// Turns the faults into pairs, which compare with == and keep their order, so the tables below
// also fix the order in which faults are reported.
std::vector<std::pair<F, P>> faultsOf(const OptionTexts& texts) {
    std::vector<std::pair<F, P>> out;
    for (const FieldFault& fault : checkOptionTexts(texts).faults) out.emplace_back(fault.field, fault.problem);
    return out;
}

// Each field is marked with its own problem; every unreadable field at once, and
// a rule between values only once each reads.
TEST(CheckOptionTexts, MarksEachFieldAtFault) {
    // Each edit starts from default texts, which the first case shows to be free of faults. Faults
    // come in the check's own order, not that of the edits: the clearance is set before the join
    // tolerance but listed after it. Thresholds are numbered from 1 in the field names and from 0
    // in the array, so thresholds[2] is Threshold3.
    const struct {
        const char* name;
        std::function<void(OptionTexts&)> edit;
        std::vector<std::pair<F, P>> faults;
    } cases[] = {
        {"defaults", [](OptionTexts&) {}, {}},
        {"width not a number", [](OptionTexts& t) { t.bridge.width = "x"; }, {{F::Width, P::NotNumber}}},
        {"width 0", [](OptionTexts& t) { t.bridge.width = "0"; }, {{F::Width, P::NotPositive}}},
        {"two fields unreadable",
         [](OptionTexts& t) {
             t.bridge.thresholds[2] = "";
             t.bridge.edge = "-1";
         },
         {{F::Threshold3, P::NotNumber}, {F::Edge, P::Negative}}},
        {"falling thresholds", [](OptionTexts& t) { t.bridge.thresholds[3] = "300"; }, {{F::Threshold4, P::Falling}}},
        {"T1 below width and kerf",
         [](OptionTexts& t) {
             t.bridge.thresholds[0] = "6";
             t.bridge.kerf = "2";
             t.bridge.edge = "4";
         },
         {{F::Threshold1, P::BelowGap}}},
        {"edge too large", [](OptionTexts& t) { t.bridge.edge = "98"; }, {{F::Edge, P::TooLarge}}},
        {"kerf negative and spacing text",
         [](OptionTexts& t) {
             t.bridge.kerf = "-0.1";
             t.spacing = "ten";
         },
         {{F::Kerf, P::Negative}, {F::Spacing, P::NotNumber}}},
        {"spacing 0", [](OptionTexts& t) { t.spacing = "0"; }, {{F::Spacing, P::NotPositive}}},
        {"spacing not above the gap", [](OptionTexts& t) { t.spacing = "5"; }, {{F::Spacing, P::TooSmall}}},
        {"min length negative", [](OptionTexts& t) { t.minLength = "-3"; }, {{F::MinLength, P::Negative}}},
        {"clearance and tolerance",
         [](OptionTexts& t) {
             t.cornerClearance = "-1";
             t.joinTolerance = "0";
         },
         {{F::JoinTolerance, P::NotPositive}, {F::CornerClearance, P::Negative}}},
        {"angle 180", [](OptionTexts& t) { t.cornerAngle = "180"; }, {{F::CornerAngle, P::OutOfRange}}},
        {"angle empty", [](OptionTexts& t) { t.cornerAngle = ""; }, {{F::CornerAngle, P::NotNumber}}},
        {"layer list with an empty name", [](OptionTexts& t) { t.layers = "CUT,,OUT"; }, {{F::Layers, P::EmptyName}}},
        {"excluded list of blanks", [](OptionTexts& t) { t.excludedLayers = "A, "; },
         {{F::ExcludedLayers, P::EmptyName}}},
    };
    for (const auto& c : cases) {
        OptionTexts texts;
        c.edit(texts);
        EXPECT_EQ(faultsOf(texts), c.faults) << c.name;
        // Settings are there exactly when no fault is, so a caller never gets half-checked values.
        EXPECT_EQ(checkOptionTexts(texts).settings.has_value(), c.faults.empty()) << c.name;
    }
}

TEST(CheckOptionTexts, GivesTheSettingsTheFieldsHold) {
    OptionTexts texts;
    texts.bridge.width = "３";  // as a Japanese input method types it
    texts.bridge.kerf = "0.5";
    texts.kinds = CurveKinds::all();
    texts.contours = true;
    texts.spacing = "250";
    texts.minLength = "50";
    texts.cornerClearance = "10";
    texts.cornerAngle = "45";
    // The blanks around the names and the comma must go, while the star stays part of the pattern.
    texts.layers = " CUT* , OUTLINE ";
    texts.skipHoles = true;
    texts.blocks = true;
    const auto s = checkOptionTexts(texts).settings;
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bridgeWidth, 3);
    EXPECT_EQ(s->kerf, 0.5);
    EXPECT_EQ(s->kinds, CurveKinds::all());
    EXPECT_TRUE(s->contours && s->skipHoles && s->blocks);
    // This field was left alone, and the settings then hold 0, which the table above refuses as a
    // typed text.
    EXPECT_EQ(s->joinTolerance, 0);
    EXPECT_EQ(s->spacing, 250);
    EXPECT_EQ(s->minLength, 50);
    EXPECT_EQ(s->cornerClearance, 10);
    EXPECT_EQ(s->cornerAngle, 45);
    EXPECT_EQ(s->layers.included(), (std::vector<std::string>{"CUT*", "OUTLINE"}));
    EXPECT_TRUE(s->layers.excluded().empty());

    const auto defaults = checkOptionTexts(OptionTexts{}).settings;
    ASSERT_TRUE(defaults);
    // The table above turns down a typed spacing of 0 and a negative minimum length, so 0 and -1
    // in the settings can't be confused with something the user entered.
    EXPECT_EQ(defaults->spacing, 0);
    EXPECT_EQ(defaults->minLength, -1);
    EXPECT_FALSE(defaults->layers.active());
}

}  // namespace
}  // namespace talvor
