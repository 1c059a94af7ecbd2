/*
 * Checks which layer names a wildcard pattern matches and which names pass a filter of include and
 * exclude patterns.
 */
#include "layer_filter.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(LayerFilter, PatternsMatchWholeNamesWithoutCase) {
    struct Case {
        const char* pattern;
        const char* layer;
        bool matches;
    };
    // A question mark stands for exactly one character, so C?T refuses CT, while a star may stand
    // for none, as **x against x shows.
    const Case cases[] = {
        {"CUT", "cut", true},          {"CUT", "CUTS", false},        {"cut*", "CUT-INNER", true},
        {"*inner", "cut-inner", true}, {"C?T", "CAT", true},          {"C?T", "CT", false},
        {"*", "", true},               {"", "", true},                {"", "0", false},
        {"a*b*c", "aXXbYYc", true},    {"a*b*c", "aXXbYY", false},    {"**x", "x", true},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // no exponential backtracking
        {"Ä*", "ä1", false},           // only ASCII letters fold
    };
    for (const Case& c : cases) EXPECT_EQ(layerMatches(c.pattern, c.layer), c.matches) << c.pattern << " " << c.layer;
}

TEST(LayerFilter, IncludedThenExcluded) {
    EXPECT_FALSE(LayerFilter().active());
    EXPECT_TRUE(LayerFilter().admits("anything"));
    // "cut-test" fits both lists and is refused, so an exclusion outweighs an inclusion; ENGRAVE
    // fits neither list and fails for want of an inclusion.
    const LayerFilter cut({"CUT*"}, {"*-TEST"});
    EXPECT_TRUE(cut.admits("cut-outer"));
    EXPECT_FALSE(cut.admits("cut-test"));
    EXPECT_FALSE(cut.admits("ENGRAVE"));
    EXPECT_FALSE(LayerFilter({}, {"ENGRAVE"}).admits("engrave"));
    EXPECT_TRUE(LayerFilter({}, {"ENGRAVE"}).admits("0"));
}

}  // namespace
}  // namespace talvor
