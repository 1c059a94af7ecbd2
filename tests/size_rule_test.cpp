#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "conversion.h"
#include "dxf_builder.h"
#include "run_warnings.h"

// Bridges by part size: each part gets the bridges of the first class it fits,
// on straight stretches, spread round it; checked by where the gaps lie.
namespace talvor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Each entity the run tells, with its bridges' points and its gaps' lengths.
struct Told : RunObserver {
    struct One {
        CurveKind kind;
        std::vector<Vec2> bridges;
        std::vector<double> gaps;
    };
    std::vector<One> entities;
    void entity(const EntityReport& r) override {
        One one{r.kind, {}, {}};
        for (const BridgePlace& b : r.bridges) one.bridges.push_back(b.point);
        for (const GapPlace& g : r.gaps) one.gaps.push_back(g.to - g.from);
        entities.push_back(one);
    }
};

std::string polygon(const std::vector<Vec2>& corners) {
    test::Dxf p;
    p.pair(0, "LWPOLYLINE").pair(8, "CUT").pair(90, std::to_string(corners.size())).pair(70, "1");
    for (Vec2 c : corners) p.pair(10, test::Dxf::num(c.x)).pair(20, test::Dxf::num(c.y));
    return p.text();
}

std::string rectangle(Vec2 at, double w, double h) {
    return polygon({at, {at.x + w, at.y}, {at.x + w, at.y + h}, {at.x, at.y + h}});
}

std::string circle(Vec2 centre, double radius) {
    test::Dxf d;
    d.pair(0, "CIRCLE").pair(8, "CUT").pair(10, test::Dxf::num(centre.x)).pair(20, test::Dxf::num(centre.y))
        .pair(40, test::Dxf::num(radius));
    return d.text();
}

std::string line(Vec2 a, Vec2 b) {
    test::Dxf d;
    d.pair(0, "LINE").pair(8, "CUT").pair(10, test::Dxf::num(a.x)).pair(20, test::Dxf::num(a.y))
        .pair(11, test::Dxf::num(b.x)).pair(21, test::Dxf::num(b.y));
    return d.text();
}

std::string arc(Vec2 centre, double radius, double from, double to) {
    test::Dxf d;
    d.pair(0, "ARC").pair(8, "CUT").pair(10, test::Dxf::num(centre.x)).pair(20, test::Dxf::num(centre.y))
        .pair(40, test::Dxf::num(radius)).pair(50, test::Dxf::num(from)).pair(51, test::Dxf::num(to));
    return d.text();
}

BridgeSettings bySize(const std::string& sizes, const std::string& holes = "") {
    BridgeSettings s;
    s.kinds = CurveKinds::all();
    s.contours = true;
    s.rule = BridgeRule::Size;
    std::string why;
    s.sizes = *parseSizeClasses(sizes, why);
    s.holeSizes = *parseSizeClasses(holes, why);
    return s;
}

struct Converted {
    Told told;
    ConversionStats stats;
};

Converted run(const std::string& entities, const BridgeSettings& settings) {
    const std::string input = test::drawingWith(entities);
    MemorySource source(input);
    MemorySink sink;
    Converted r;
    const auto error = convertDxf(source, sink, settings, "in.dxf", &r.stats, &r.told);
    EXPECT_FALSE(error) << error->text();
    return r;
}

// The largest turn between the directions of the bridges from the centre: under
// half a turn, they hold the part from every side.
double widestOpening(const std::vector<Vec2>& bridges, Vec2 centre) {
    std::vector<double> angles;
    for (Vec2 b : bridges) angles.push_back(std::atan2(b.y - centre.y, b.x - centre.x));
    std::sort(angles.begin(), angles.end());
    double widest = angles.front() + 2 * kPi - angles.back();
    for (std::size_t k = 1; k < angles.size(); ++k) widest = std::max(widest, angles[k] - angles[k - 1]);
    return widest;
}

TEST(SizeRule, EachPartGetsItsClassesBridges) {
    const BridgeSettings settings = bySize("60x60:2,150x100:3@2,20000:1", "30x30:1");
    struct Part {
        const char* name;
        std::string entity;
        Vec2 centre;
        int bridges;
        double width;  // of each gap
    };
    const std::vector<Part> parts = {
        {"in the first class", rectangle({0, 0}, 50, 40), {25, 20}, 2, 5},
        {"on the first class's edge", rectangle({100, 0}, 60, 60), {130, 30}, 2, 5},
        {"the second class, turned", rectangle({200, 0}, 100, 150), {250, 75}, 3, 2},
        {"a narrow strip", rectangle({400, 0}, 5, 140), {402.5, 70}, 3, 2},
        {"a class of an area", rectangle({500, 0}, 140, 140), {570, 70}, 1, 5},
        {"larger than the last class", rectangle({700, 0}, 200, 200), {800, 100}, 0, 0},
    };
    std::string drawing;
    for (const Part& p : parts) drawing += p.entity;
    const Converted r = run(drawing, settings);
    ASSERT_EQ(r.told.entities.size(), parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(parts[k].name);
        const Told::One& told = r.told.entities[k];
        ASSERT_EQ(static_cast<int>(told.bridges.size()), parts[k].bridges);
        for (double gap : told.gaps) EXPECT_NEAR(gap, parts[k].width, 1e-9);
        if (parts[k].bridges >= 2) {
            EXPECT_LT(widestOpening(told.bridges, parts[k].centre), kPi + 1e-9);
        }
    }
    EXPECT_EQ(r.stats.partsUnbridged, 1u);
    EXPECT_EQ(r.stats.falls.total(), 0u);
}

TEST(SizeRule, HolesTakeTheirOwnClasses) {
    const std::string plate = rectangle({0, 0}, 140, 60) + circle({30, 30}, 10) + circle({100, 30}, 20);
    // The small hole fits the hole class; the large one fits none and falls free, as meant.
    const Converted r = run(plate, bySize("150x100:2", "30x30:1"));
    ASSERT_EQ(r.told.entities.size(), 3u);
    EXPECT_EQ(r.told.entities[0].bridges.size(), 2u);
    EXPECT_EQ(r.told.entities[1].bridges.size(), 1u);
    EXPECT_EQ(r.told.entities[2].bridges.size(), 0u);
    EXPECT_EQ(r.stats.holesSkipped, 1u);
    EXPECT_EQ(r.stats.falls.total(), 0u);
    // Without hole classes every slug falls free.
    EXPECT_EQ(run(plate, bySize("150x100:2")).stats.holesSkipped, 2u);
}

// An L-shaped part moved, turned a quarter and mirrored: its bridges are at
// the same places on the shape.
TEST(SizeRule, PartsOfOneShapeGetBridgesAtTheSamePlaces) {
    const std::vector<Vec2> shape = {{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 60}, {0, 60}};
    struct Placing {
        const char* name;
        Vec2 (*place)(Vec2);
        Vec2 (*back)(Vec2);
    };
    const std::vector<Placing> placings = {
        {"as drawn", [](Vec2 p) { return p; }, [](Vec2 p) { return p; }},
        {"moved", [](Vec2 p) { return Vec2{p.x + 300, p.y + 40}; }, [](Vec2 p) { return Vec2{p.x - 300, p.y - 40}; }},
        {"turned", [](Vec2 p) { return Vec2{500 - p.y, p.x}; }, [](Vec2 p) { return Vec2{p.y, 500 - p.x}; }},
        {"mirrored", [](Vec2 p) { return Vec2{900 - p.x, p.y}; }, [](Vec2 p) { return Vec2{900 - p.x, p.y}; }},
    };
    std::vector<std::vector<Vec2>> seen;
    for (const Placing& placing : placings) {
        std::vector<Vec2> corners;
        for (Vec2 c : shape) corners.push_back(placing.place(c));
        // Mirrored, the outline runs the other way round.
        if (std::string(placing.name) == "mirrored") std::reverse(corners.begin(), corners.end());
        const Converted r = run(polygon(corners), bySize("100x100:3"));
        ASSERT_EQ(r.told.entities.size(), 1u);
        std::vector<Vec2> back;
        for (Vec2 b : r.told.entities[0].bridges) back.push_back(placing.back(b));
        const auto rounded = [](Vec2 p) { return std::pair(std::round(p.x * 1e6), std::round(p.y * 1e6)); };
        std::sort(back.begin(), back.end(), [&](Vec2 a, Vec2 b) { return rounded(a) < rounded(b); });
        seen.push_back(back);
        SCOPED_TRACE(placing.name);
        ASSERT_EQ(back.size(), 3u);
        for (std::size_t k = 0; k < back.size(); ++k) {
            EXPECT_NEAR(back[k].x, seen.front()[k].x, 1e-6);
            EXPECT_NEAR(back[k].y, seen.front()[k].y, 1e-6);
        }
    }
}

TEST(SizeRule, StraightStretchesBeforeCurvesAndGuards) {
    // A slot of two LINEs and two half ARCs: its bridges go on the straight sides.
    const std::string slot = line({10, 0}, {50, 0}) + arc({50, 10}, 10, 270, 90) + line({50, 20}, {10, 20}) +
                             arc({10, 10}, 10, 90, 270);
    const Converted slotted = run(slot, bySize("60x60:2"));
    int onStraights = 0, total = 0;
    for (const Told::One& e : slotted.told.entities) {
        for (Vec2 b : e.bridges) {
            ++total;
            onStraights += std::abs(b.y) < 1e-9 || std::abs(b.y - 20) < 1e-9;
        }
    }
    EXPECT_EQ(total, 2);
    EXPECT_EQ(onStraights, 2);
    // A small circle whose gaps would be most of it keeps none, and says so; an
    // open path bounds no part and gets none.
    const Converted small = run(circle({0, 0}, 3) + line({100, 0}, {300, 0}), bySize("60x60:2"));
    EXPECT_EQ(small.stats.bridgesMade, 0u);
    EXPECT_EQ(small.stats.bridgesOverQuarter, 2u);
    EXPECT_EQ(small.stats.openUnbridged, 1u);
    const std::vector<std::string> warnings = runWarnings(small.stats, bySize("60x60:2"));
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "2 bridges left out: with them the gaps would take more than a quarter of their contour"),
              warnings.end());
}

TEST(SizeRule, ClassesReadAsTyped) {
    std::string why;
    const auto classes = parseSizeClasses("100x50:2@1.5, 36:1,200X200:0", why);
    ASSERT_TRUE(classes) << why;
    ASSERT_EQ(classes->size(), 3u);
    EXPECT_EQ((*classes)[0], (SizeClass{100, 50, 0, 2, 1.5}));
    EXPECT_EQ((*classes)[1], (SizeClass{0, 0, 36, 1, 0}));
    EXPECT_EQ((*classes)[2], (SizeClass{200, 200, 0, 0, 0}));
    EXPECT_TRUE((*classes)[0].fits(40, 90, 0));   // the longer side against the larger number
    EXPECT_FALSE((*classes)[0].fits(60, 60, 0));
    for (const char* bad : {"100x50", "100x50:5", "x50:1", "0:1", "10x10:1@0", "1:1,2:1,3:1,4:1,5:1,6:1"}) {
        EXPECT_FALSE(parseSizeClasses(bad, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
    EXPECT_TRUE(parseSizeClasses("", why)->empty());
}

}  // namespace
}  // namespace talvor
