#include "contour_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "curve_shape.h"
#include "dxf_builder.h"
#include "hole_pass.h"

namespace talvor {
namespace {

constexpr double kPi = 3.14159265358979323846;

BridgeSettings joining() {
    BridgeSettings s;
    s.contours = true;
    return s;
}

// Entities of a layer as straight pieces from point to point.
ContourCollector chain(const std::vector<Vec2>& points, bool closed, std::string_view layer = "CUT") {
    ContourCollector c;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) c.add(points[i], points[i + 1], distance(points[i], points[i + 1]), false, layer);
    if (closed) c.add(points.back(), points.front(), distance(points.back(), points.front()), false, layer);
    return c;
}

double kept(const ContourPlan& plan, const ContourCollector& c) {
    double total = 0;
    for (std::size_t i = 0; i < c.members().size(); ++i) {
        const auto pieces = plan.piecesOf(i, c.members()[i].length);
        if (!pieces) total += c.members()[i].length;
        else for (const Stretch& s : *pieces) total += s.length();
    }
    return total;
}

TEST(ContourPlan, ShortLinesMakeOneClosedContour) {
    std::vector<Vec2> square;
    for (int i = 0; i < 10; ++i) square.push_back({i * 10.0, 0});
    for (int i = 0; i < 10; ++i) square.push_back({100, i * 10.0});
    for (int i = 0; i < 10; ++i) square.push_back({100 - i * 10.0, 100});
    for (int i = 0; i < 10; ++i) square.push_back({0, 100 - i * 10.0});
    const ContourCollector c = chain(square, true);
    const ContourPlan plan(c, joining(), 1e-6);
    EXPECT_EQ(plan.contours(), 1u);
    EXPECT_EQ(plan.bridges(), 3u);  // 400 long, closed: three bridges 133.3 apart
    EXPECT_NEAR(kept(plan, c), 400 - 3 * 5, 1e-9);
    // The first bridge sits half a spacing, 66.67, after the start: in the seventh line.
    const auto seventh = plan.piecesOf(6, 10);
    ASSERT_TRUE(seventh);
    ASSERT_EQ(seventh->size(), 2u);
    EXPECT_NEAR((*seventh)[0].to, 400.0 / 6 - 2.5 - 60, 1e-9);
    EXPECT_NEAR((*seventh)[1].from, 400.0 / 6 + 2.5 - 60, 1e-9);
    EXPECT_FALSE(plan.piecesOf(0, 10));  // whole
}

TEST(ContourPlan, ReversedMembersAndTolerance) {
    ContourCollector c;
    // A 300 by 200 outline whose right side is drawn downwards, with ends 1e-7 apart.
    c.add({0, 0}, {300, 0}, 300, false, "CUT");
    c.add({300, 200}, {300, 1e-7}, 200, false, "CUT");
    c.add({300, 200}, {0, 200}, 300, false, "CUT");
    c.add({0, 200}, {0, 0}, 200, false, "CUT");
    const ContourPlan joined(c, joining(), 1e-6);
    EXPECT_EQ(joined.contours(), 1u);
    EXPECT_EQ(joined.bridges(), 5u);
    EXPECT_NEAR(kept(joined, c), 1000 - 25, 1e-9);
    // The corner no longer meets: one open contour, with bridges the edge distance from its ends.
    const ContourPlan apart(c, joining(), 1e-8);
    EXPECT_EQ(apart.contours(), 1u);
    const auto side = apart.piecesOf(0, 300);
    ASSERT_TRUE(side);
    EXPECT_DOUBLE_EQ(side->back().from, 300 - 40 + 2.5);
}

TEST(ContourPlan, LayersAndBranchesSplitContours) {
    ContourCollector c;
    c.add({0, 0}, {100, 0}, 100, false, "A");
    c.add({100, 0}, {200, 0}, 100, false, "B");  // meets, but on another layer
    const ContourPlan layers(c, joining(), 1e-6);
    EXPECT_EQ(layers.contours(), 2u);
    ContourCollector t;
    t.add({0, 0}, {100, 0}, 100, false, "A");
    t.add({100, 0}, {200, 0}, 100, false, "A");
    t.add({100, 0}, {100, 100}, 100, false, "A");  // three ends at (100, 0)
    EXPECT_EQ(ContourPlan(t, joining(), 1e-6).contours(), 3u);
}

// Ends that meet across the corner of a grid cell, in each direction and in
// either order: the sweep must look into the neighbouring column both ways.
TEST(ContourPlan, EndsMeetAcrossCellCorners) {
    const double tolerance = 1e-3;
    for (const Vec2 step : {Vec2{4e-4, 4e-4}, Vec2{4e-4, -4e-4}, Vec2{-4e-4, 4e-4}, Vec2{-4e-4, -4e-4}}) {
        for (const bool swapped : {false, true}) {
            // The grid starts at (0, 0) with cells the tolerance wide; the ends lie on either side of (1, 1).
            const Vec2 a{1 - step.x / 2, 1 - step.y / 2}, b{1 + step.x / 2, 1 + step.y / 2};
            ContourCollector c;
            c.add({0, 0}, swapped ? b : a, 1.414, false, "CUT");
            c.add(swapped ? a : b, {2, 0}, 1.414, false, "CUT");
            EXPECT_EQ(ContourPlan(c, joining(), tolerance).contours(), 1u) << step.x << "," << step.y << " " << swapped;
        }
    }
}

// Where many ends crowd, every one of them is a branch point: nothing joins
// there, however many meet, and the ends away from the crowd still join.
TEST(ContourPlan, CrowdsOfEndsJoinNothing) {
    ContourCollector star;
    for (int i = 0; i < 500; ++i) star.add({0, 0}, {200.0 + i, 3.0 * i}, 200, false, "CUT");
    star.add({200, 0}, {300, 0}, 100, false, "CUT");  // meets the first ray's far end alone
    EXPECT_EQ(ContourPlan(star, joining(), 1e-6).contours(), 500u);
    ContourCollector scattered;
    for (int i = 0; i < 500; ++i) {
        const Vec2 a{std::fmod(i * 7.31, 1000.0), std::fmod(i * 3.17, 1000.0)};
        scattered.add(a, {a.x + 0.001, a.y}, 0.001, false, "CUT");
    }
    EXPECT_EQ(ContourPlan(scattered, joining(), 1e6).contours(), 500u);
    // Two alone within a huge tolerance still meet.
    ContourCollector pair;
    pair.add({0, 0}, {10, 0}, 10, false, "CUT");
    pair.add({14, 0}, {30, 0}, 16, false, "CUT");
    const ContourPlan joined(pair, joining(), 4.5);
    EXPECT_EQ(joined.contours(), 1u);
}

TEST(ContourPlan, AToleranceOfNothingStillJoinsEqualEnds) {
    // A drawing whose ends all coincide has no size, so no tolerance: cells far out are clamped.
    ContourCollector c;
    c.add({1e300, -1e300}, {1e300, -1e300}, 150, false, "CUT");
    c.add({0, 0}, {150, 0}, 150, false, "CUT");
    c.add({150, 0}, {0, 0}, 150, false, "CUT");
    const ContourPlan plan(c, joining(), 0);
    EXPECT_EQ(plan.contours(), 2u);
}

TEST(ContourPlan, AClosedEntityIsAContourByItself) {
    ContourCollector c;
    c.add({100, 0}, {100, 0}, 2 * kPi * 100, true, "CUT");
    const ContourPlan plan(c, joining(), 1e-6);
    EXPECT_EQ(plan.contours(), 1u);
    const auto pieces = plan.piecesOf(0, 2 * kPi * 100);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->size(), 4u);
    EXPECT_GT(pieces->back().to, 2 * kPi * 100);  // the last piece runs over the start, as one
}

TEST(ContourPlan, AGapOverAJointCutsBothEntities) {
    // An open chain 150 long: its one bridge's gap, 72.5 to 77.5, spans the joint at 75.
    ContourCollector c;
    c.add({0, 0}, {75, 0}, 75, false, "CUT");
    c.add({150, 0}, {75, 0}, 75, false, "CUT");  // drawn backwards
    const ContourPlan plan(c, joining(), 1e-6);
    const auto first = plan.piecesOf(0, 75), second = plan.piecesOf(1, 75);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_DOUBLE_EQ((*first)[0].from, 0);
    EXPECT_DOUBLE_EQ((*first)[0].to, 72.5);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_DOUBLE_EQ((*second)[0].from, 0);
    EXPECT_DOUBLE_EQ((*second)[0].to, 72.5);
}

// A ray through a vertex counts one of its two edges; a contour never contains itself.
TEST(HoleFinder, RaysThroughVerticesCountOnce) {
    HoleFinder finder({{{-0.5, 0}, 0, 1}, {{5, 0}, 0, 2}, {{0, 0.5}, 1, 3}});
    const std::vector<Vec2> diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (std::size_t i = 0; i + 1 < diamond.size(); ++i) {
        finder.crossEdge(diamond[i], diamond[i + 1], 0, 0);  // contour 0 on layer 0
        finder.crossEdge(diamond[i], diamond[i + 1], 0, 1);  // and its probe's own contour
    }
    // The first probe lies inside contour 0 only; the second outside; the third is on another layer.
    EXPECT_EQ(finder.holes(), (std::vector<std::uint32_t>{1}));
}

// Circles thrown at random, many inside others and many crossing: the grid finds
// the holes the rays would, fed on one thread or on several in any order.
TEST(HoleFinder, FindsWhatEveryRayWouldOnAnyThreads) {
    std::vector<ArcShape> circles;
    std::uint64_t seed = 12345;
    const auto next = [&] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 300; ++i) {
        circles.push_back({{next() * 1000, next() * 500}, 2 + next() * 80, next() * 6, 2 * kPi, true});
    }
    std::vector<std::vector<Vec2>> outlines;
    std::vector<HoleFinder::Probe> probes;
    for (std::uint32_t i = 0; i < circles.size(); ++i) {
        outlines.push_back(curveOutline(circles[i]));
        probes.push_back({outlines.back().front(), i % 7 == 0 ? 1u : 0u, i});
    }
    // Every probe's ray against every other contour's edges of its layer.
    std::vector<std::uint32_t> expected;
    for (const HoleFinder::Probe& p : probes) {
        bool odd = false;
        for (std::uint32_t d = 0; d < outlines.size(); ++d) {
            if (d == p.contour || probes[d].layer != p.layer) continue;
            for (std::size_t k = 0; k + 1 < outlines[d].size(); ++k) {
                Vec2 a = outlines[d][k], b = outlines[d][k + 1];
                if (a.y > b.y) std::swap(a, b);
                if (!(a.y <= p.point.y && p.point.y < b.y)) continue;
                if (a.x + (p.point.y - a.y) / (b.y - a.y) * (b.x - a.x) > p.point.x) odd = !odd;
            }
        }
        if (odd) expected.push_back(p.contour);
    }
    ASSERT_GT(expected.size(), 20u);
    for (const unsigned threads : {1u, 4u}) {
        HoleFinder finder(probes);
        HolePass pass(finder, threads, 8);  // many small batches, in flight together
        for (std::uint32_t i = 0; i < circles.size(); ++i) pass.curve(circles[i], probes[i].layer, i);
        pass.finish();
        EXPECT_EQ(finder.holes(), expected) << threads << " threads";
    }
}

// Two equal square holes side by side whose corners miss by 1.5e-6: both are
// holes, whatever the ray of one meets of the other on its way.
TEST(HoleFinder, AHoleBesideAHole) {
    test::Dxf d;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        d.pair(0, "LINE").pair(8, "CUT").pair(10, test::Dxf::num(x1)).pair(20, test::Dxf::num(y1))
            .pair(11, test::Dxf::num(x2)).pair(21, test::Dxf::num(y2));
    };
    line(0, 0, 200, 0), line(200, 0, 200, 100), line(200, 100, 0, 100), line(0, 100, 0, 0);
    constexpr double e = 1.5e-6;
    for (const double x0 : {20.0, 60.0}) {
        line(x0, 40, x0 + 20, 40), line(x0 + 20, 40, x0 + 20, 60 - e), line(x0 + 20, 60, x0, 60),
            line(x0, 60, x0, 40 + e);
    }
    BridgeSettings holes;
    holes.contours = true;
    holes.skipHoles = true;
    const test::Converted result = test::convert(test::drawingWith(d.text()), holes);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.stats.holesSkipped, 2u);
}

TEST(Contours, ConversionJoinsLinesAndArcs) {
    // A 300 by 200 rounded rectangle of 4 LINEs and 4 ARCs, one LINE drawn backwards.
    test::Dxf d;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        d.pair(0, "LINE").pair(8, "CUT").pair(10, test::Dxf::num(x1)).pair(20, test::Dxf::num(y1))
            .pair(11, test::Dxf::num(x2)).pair(21, test::Dxf::num(y2));
    };
    const auto arc = [&](double cx, double cy, double start, double end) {
        d.pair(0, "ARC").pair(8, "CUT").pair(10, test::Dxf::num(cx)).pair(20, test::Dxf::num(cy)).pair(40, "20")
            .pair(50, test::Dxf::num(start)).pair(51, test::Dxf::num(end));
    };
    line(20, 0, 280, 0);
    arc(280, 20, 270, 0);
    line(300, 180, 300, 20);
    arc(280, 180, 0, 90);
    line(280, 200, 20, 200);
    arc(20, 180, 90, 180);
    line(0, 180, 0, 20);
    arc(20, 20, 180, 270);
    BridgeSettings settings;
    settings.kinds = CurveKinds::all();
    settings.contours = true;
    const auto result = test::convert(test::drawingWith(d.text()), settings);
    ASSERT_FALSE(result.error) << result.error->text();
    // 840 + 40 pi = 965.7 long: five bridges, as one contour.
    EXPECT_EQ(result.stats.bridgesMade, 5u);
    BridgeSettings alone = settings;
    alone.contours = false;
    // Alone, the long sides get two bridges each, the short sides one, the quarter arcs none.
    EXPECT_EQ(test::convert(test::drawingWith(d.text()), alone).stats.bridgesMade, 6u);
}

}  // namespace
}  // namespace talvor
