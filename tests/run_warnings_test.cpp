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
    for (const auto& c : cases) EXPECT_EQ(runWarnings(c.stats, {}), c.warnings) << c.name;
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

TEST(RunWarnings, CountsHaveTheirPlurals) {
    EXPECT_EQ(counted(0, "bridge", "bridges"), "0 bridges");
    EXPECT_EQ(counted(1, "bridge", "bridges"), "1 bridge");
    EXPECT_EQ(counted(2, "LINE entity", "LINE entities"), "2 LINE entities");
}

}  // namespace
}  // namespace talvor
