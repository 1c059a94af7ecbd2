#include "run_warnings.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

ConversionStats stats(std::uint64_t lines, std::uint64_t bridges) {
    ConversionStats s;
    s.lineEntities = lines;
    s.bridgesMade = bridges;
    s.longestCut = 42.5;
    s.longestCutAt = lines > 0 ? 1234 : 0;
    return s;
}

TEST(RunWarnings, SayWhatWasLeftAsItWas) {
    ConversionStats others = stats(3, 2);
    // Slots 1, 3 and 4 hold 12, 3 and 2: the warning lists them from most to fewest and skips the
    // zeros.
    others.leftAlone = {0, 12, 0, 3, 2, 0, 0};
    ConversionStats inches = stats(3, 0);
    inches.units = 1;
    ConversionStats odd = stats(3, 0);
    odd.units = 99;
    ConversionStats paper = stats(0, 0);
    paper.paperSpaceLines = 1;
    const struct {
        const char* name;
        ConversionStats stats;
        std::vector<std::string> warnings;
    } cases[] = {
        {"bridged", stats(3, 2), {}},
        {"other kinds, most first", others, {"12 LWPOLYLINE, 3 ARC, 2 CIRCLE not bridged (only LINE entities are; see --entities)"}},
        {"no LINE reached threshold 1, units named", inches,
         {"no LINE reached threshold 1 (100): the longest, at line 1234, is 42.5 long; drawing units: inches "
          "($INSUNITS 1)"}},
        {"units absent", stats(3, 0),
         {"no LINE reached threshold 1 (100): the longest, at line 1234, is 42.5 long; drawing units: not given "
          "($INSUNITS absent)"}},
        {"units unknown", odd,
         {"no LINE reached threshold 1 (100): the longest, at line 1234, is 42.5 long; drawing units: unknown "
          "($INSUNITS 99)"}},
        {"nothing at all", stats(0, 0), {"nothing was bridged: the drawing has no LINE in model space"}},
        {"only paper space", paper,
         {"nothing was bridged: the drawing has no LINE in model space (1 LINE in paper space)"}},
    };
    // The settings are left at their defaults, which is why the messages quote threshold 1 as 100.
    for (const auto& c : cases) EXPECT_EQ(runWarnings(c.stats, {}), c.warnings) << c.name;
}

// A length in the unit it was given in reads "12.7 mm long", the unit beside its number.
TEST(RunWarnings, SayTheLongestInTheUnitGiven) {
    ConversionStats inches = stats(3, 0);
    inches.units = 1;
    BridgeSettings settings;
    settings.givenIn = LengthUnit::Millimetre;
    EXPECT_EQ(runWarnings(inches, settings),
              std::vector<std::string>{"no LINE reached threshold 1 (100): the longest, at line 1234, is 1079.5 mm long; "
                                       "drawing units: inches ($INSUNITS 1)"});
}

// No bridge made because the rule's were left out is no drawing below threshold 1.
TEST(RunWarnings, TellWhyNoBridgeWasMade) {
    ConversionStats shared = stats(3, 0);
    shared.bridgesOnSharedCuts = 1;
    EXPECT_EQ(runWarnings(shared, {}), std::vector<std::string>{"1 bridge left out: on stretches cut twice"});
}

TEST(RunWarnings, NameEntitiesThatCannotBeMeasured) {
    ConversionStats one = stats(0, 0);
    one.refused[static_cast<std::size_t>(CurveKind::Spline)] = 1;
    one.refusedAt = 40;
    one.refusedKind = CurveKind::Spline;
    one.refusedWhy = "its length cannot be measured";
    ConversionStats several = one;
    several.refused[static_cast<std::size_t>(CurveKind::Arc)] = 2;
    // Never "the drawing has none of the kinds chosen": it has, they are named.
    EXPECT_EQ(runWarnings(one, {}),
              std::vector<std::string>{"1 SPLINE at line 40 not bridged: its length cannot be measured"});
    EXPECT_EQ(runWarnings(several, {}),
              std::vector<std::string>{"2 ARC, 1 SPLINE not bridged: they cannot be measured (the first, a "
                                       "SPLINE at line 40: its length cannot be measured)"});
}

// The gaps between consecutive collinear LINEs: the pieces of a bridged line
// show one width, again and again; lines that only happen to meet do not.
TEST(GapWatch, CountsTheGapsOfBridgedLines) {
    const struct {
        const char* name;
        std::vector<std::pair<Vec2, Vec2>> lines;
        std::uint64_t gaps;
    } cases[] = {
        {"a bridged line", {{{0, 0}, {37.5, 0}}, {{42.5, 0}, {257.5, 0}}, {{262.5, 0}, {300, 0}}}, 2},
        {"sloped", {{{0, 0}, {30, 40}}, {{33, 44}, {60, 80}}}, 1},
        {"a corner", {{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}}, 0},
        {"touching", {{{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}}, 0},
        {"parallel, beside", {{{0, 0}, {100, 0}}, {{105, 1}, {200, 1}}}, 0},
        {"turned back", {{{0, 0}, {100, 0}}, {{200, 0}, {105, 0}}}, 0},
        {"a gap longer than a piece", {{{0, 0}, {10, 0}}, {{50, 0}, {100, 0}}}, 0},
    };
    for (const auto& c : cases) {
        GapWidths widths;
        GapWatch watch;
        for (const auto& [a, b] : c.lines) watch.line(a, b, distance(a, b), widths);
        EXPECT_EQ(widths.most().count, c.gaps) << c.name;
    }
    GapWidths widths;
    GapWatch watch;
    watch.line({0, 0}, {37.5, 0}, 37.5, widths);
    watch.other();  // a TEXT between them: no pieces of one line
    watch.line({42.5, 0}, {257.5, 0}, 215, widths);
    EXPECT_EQ(widths.most().count, 0u);
}

TEST(RunWarnings, ADrawingBridgedAlreadyIsNamed) {
    ConversionStats again = stats(25, 18);
    again.gapWidths.add(5, 17);
    again.gapWidths.add(2.5, 1);
    EXPECT_EQ(runWarnings(again, {}), std::vector<std::string>{"looks bridged already: 17 gaps of width 5 found"});
    ConversionStats few = stats(3, 2);
    few.gapWidths.add(5, 2);
    EXPECT_EQ(runWarnings(few, {}), std::vector<std::string>{});
}

TEST(RunWarnings, CountsHaveTheirPlurals) {
    EXPECT_EQ(counted(0, "bridge", "bridges"), "0 bridges");
    EXPECT_EQ(counted(1, "bridge", "bridges"), "1 bridge");
    EXPECT_EQ(counted(2, "LINE entity", "LINE entities"), "2 LINE entities");
}

}  // namespace
}  // namespace talvor
