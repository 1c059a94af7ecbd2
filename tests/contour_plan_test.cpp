#include "contour_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

#include "curve_shape.h"
#include "dxf_builder.h"
#include "hole_pass.h"
#include "run_warnings.h"

namespace talvor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Numbers in [0, 1) from a seed, the same on every machine and library.
class Random {
public:
    explicit Random(std::uint64_t seed) : seed_(seed) {}
    double operator()() {
        seed_ = seed_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(seed_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t seed_;
};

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

// Joined on several threads, entities make the same contours as on one: chains
// of short LINEs, some meeting three at a point, some closing.
TEST(ContourPlan, TheSameOnAnyThreads) {
    ContourCollector c;
    Random next(11);
    for (int chain = 0; chain < 1000; ++chain) {
        Vec2 at{std::floor(next() * 200), std::floor(next() * 200)};
        const Vec2 start = at;
        for (int k = 0; k < 10; ++k) {
            const Vec2 to = k == 9 && chain % 3 == 0 ? start : Vec2{at.x + std::floor(next() * 3) - 1, at.y + 1};
            c.add(at, to, distance(at, to), false, "CUT");
            at = to;
        }
    }
    const ContourPlan one(c, joining(), 1e-6, 1), four(c, joining(), 1e-6, 4);
    ASSERT_EQ(one.contours(), four.contours());
    for (std::size_t e = 0; e < c.members().size(); ++e) {
        ASSERT_EQ(one.contourOf(e), four.contourOf(e)) << e;
        ASSERT_EQ(one.offsetOf(e), four.offsetOf(e)) << e;
        ASSERT_EQ(one.reversedIn(e), four.reversedIn(e)) << e;
    }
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
    Random next(12345);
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
        for (const bool onlyHolding : {false, true}) {
            HoleFinder finder(probes);
            HolePass pass(finder, threads, 8);  // many small batches, in flight together
            std::size_t fed = 0;
            for (std::uint32_t i = 0; i < circles.size(); ++i) {
                const CurveBox box = curveBox(circles[i]);
                if (onlyHolding && !finder.holdsOthers(box.low, box.high, probes[i].layer, i)) continue;
                pass.curve(circles[i], probes[i].layer, i);
                ++fed;
            }
            pass.finish();
            EXPECT_EQ(finder.holes(), expected) << threads << " threads, " << fed << " circles fed";
            if (onlyHolding) {
                EXPECT_LT(fed, circles.size());
            }
        }
    }
}

// A box holds another probe where one lies in it on its layer, on its edge, or
// at the very point of the contour's own (an outline drawn twice).
TEST(HoleFinder, BoxHoldsOtherProbes) {
    struct Case {
        const char* name;
        std::vector<HoleFinder::Probe> probes;  // the first is the contour's own, contour 0
        bool holds;
    };
    const Case cases[] = {
        {"its own alone", {{{1, 1}, 0, 0}}, false},
        {"another inside", {{{1, 1}, 0, 0}, {{5, 5}, 0, 1}}, true},
        {"another on its edge", {{{1, 1}, 0, 0}, {{10, 5}, 0, 1}}, true},
        {"another outside", {{{1, 1}, 0, 0}, {{10.5, 5}, 0, 1}}, false},
        {"another on another layer", {{{1, 1}, 0, 0}, {{5, 5}, 1, 1}}, false},
        {"a copy at its own point", {{{1, 1}, 0, 0}, {{1, 1}, 0, 1}}, true},
    };
    for (const Case& c : cases) {
        const HoleFinder finder(c.probes);
        EXPECT_EQ(finder.holdsOthers({0, 0}, {10, 10}, 0, 0), c.holds) << c.name;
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

// Straight stretches that another cut follows: along either way, within the
// tolerance beside it, any part of it; never a segment with itself, a touch at a
// point, a line beside it beyond the tolerance, or a segment of another space.
TEST(SharedCuts, FindsStretchesCutTwice) {
    struct Case {
        const char* name;
        Vec2 a, b;
        std::uint32_t space;
        std::vector<Stretch> onFirst;  // what the second covers of the first, 0 to 100 along x
    };
    const Case cases[] = {
        {"the same", {0, 0}, {100, 0}, 0, {{0, 100}}},
        {"the other way, in part", {80, 0}, {40, 0}, 0, {{40, 80}}},
        {"beyond one end", {50, 0}, {300, 0}, 0, {{50, 100}}},
        {"within the tolerance beside it", {0, 1e-7}, {100, -1e-7}, 0, {{0, 100}}},
        {"beside it", {0, 1e-3}, {100, 1e-3}, 0, {}},
        {"at an angle", {0, 0}, {100, 1}, 0, {}},
        {"touching at an end", {100, 0}, {200, 0}, 0, {}},
        {"in a block", {0, 0}, {100, 0}, 1, {}},
    };
    for (const Case& c : cases) {
        SharedCuts cuts;
        cuts.add({0, 0}, {100, 0}, 0, 0, 0);
        cuts.add(c.a, c.b, 1, 0, c.space);
        std::vector<Stretch> onFirst;
        for (const SharedStretch& s : cuts.find(1e-6)) {
            if (s.entity == 0) onFirst.push_back(s.span);
        }
        ASSERT_EQ(onFirst.size(), c.onFirst.size()) << c.name;
        for (std::size_t k = 0; k < onFirst.size(); ++k) {
            EXPECT_NEAR(onFirst[k].from, c.onFirst[k].from, 1e-6) << c.name;
            EXPECT_NEAR(onFirst[k].to, c.onFirst[k].to, 1e-6) << c.name;
        }
    }
}

// Many copies of one line, and many short lines along a long one: every stretch
// cut twice is found, in pairs that grow with the lines, not with their square;
// lines far from the drawing's middle keep their bins within an integer's range.
TEST(SharedCuts, ManyOnOneLineStayLinear) {
    SharedCuts copies;
    constexpr std::uint32_t kCopies = 2000;
    for (std::uint32_t k = 0; k < kCopies; ++k) copies.add({0, 0}, {100, 0}, k, 0, 0);
    copies.add({50, 0}, {300, 0}, kCopies, 0, 0);  // over half of them
    const std::vector<SharedStretch> found = copies.find(1e-6);
    EXPECT_LT(found.size(), std::size_t{4} * kCopies);
    std::vector<bool> shared(kCopies + 1, false);
    for (const SharedStretch& s : found) shared[s.entity] = true;
    EXPECT_EQ(std::count(shared.begin(), shared.end(), true), kCopies + 1);

    SharedCuts along;
    along.add({0, 0}, {2 * 50000.0, 0}, 0, 0, 0);
    for (std::uint32_t k = 1; k <= 50000; ++k) along.add({2.0 * k - 1, 0}, {2.0 * k, 0}, k, 0, 0);
    EXPECT_EQ(along.find(1e-6).size(), std::size_t{2} * 50000);

    SharedCuts far;
    far.add({0, 0}, {100, 0}, 0, 0, 0);
    far.add({0, 1e16}, {100, 1e16}, 1, 0, 0);
    far.add({0, 1e16}, {100, 1e16}, 2, 0, 0);
    const std::vector<SharedStretch> apart = far.find(1e-6);
    EXPECT_TRUE(std::none_of(apart.begin(), apart.end(), [](const SharedStretch& s) { return s.entity == 0; }));
}

// Found on several threads, in runs, the stretches come out as on one.
TEST(SharedCuts, TheSameOnAnyThreads) {
    SharedCuts cuts;
    Random next(7);
    // Short LINEs along a few long ones, some of them twice: every run meets others.
    for (std::uint32_t k = 0; k < 20000; ++k) {
        const double y = std::floor(next() * 8), x = std::floor(next() * 1000);
        cuts.add({x, y}, {x + 1 + std::floor(next() * 5), y}, k, 0, 0);
    }
    const auto fields = [](const SharedStretch& s) {
        return std::tuple(s.entity, s.other, s.span.from, s.span.to, s.otherAt, s.sameWay);
    };
    const std::vector<SharedStretch> one = cuts.find(1e-6, 1), four = cuts.find(1e-6, 4);
    ASSERT_GT(one.size(), 20000u);
    ASSERT_EQ(one.size(), four.size());
    for (std::size_t k = 0; k < one.size(); ++k) EXPECT_EQ(fields(one[k]), fields(four[k])) << k;
}

// Each LWPOLYLINE's ends in the output, rounded, in order.
std::vector<std::array<std::pair<double, double>, 2>> polylineEnds(const std::string& output) {
    std::vector<std::vector<std::pair<double, double>>> points;
    const std::vector<std::string> lines = test::crlfLines(output);
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        const int code = std::stoi(lines[k]);
        if (code == 0 && lines[k + 1] == "LWPOLYLINE") points.emplace_back();
        if (!points.empty() && code == 10) points.back().push_back({std::stod(lines[k + 1]), 0});
        if (!points.empty() && code == 20) points.back().back().second = std::stod(lines[k + 1]);
    }
    std::vector<std::array<std::pair<double, double>, 2>> ends;
    const auto rounded = [](std::pair<double, double> p) {
        return std::pair(std::round(p.first * 1e6) / 1e6, std::round(p.second * 1e6) / 1e6);
    };
    for (const auto& p : points) ends.push_back({rounded(p.front()), rounded(p.back())});
    return ends;
}

std::string closedPolyline(const std::vector<Vec2>& corners) {
    test::Dxf p;
    p.pair(0, "LWPOLYLINE").pair(8, "CUT").pair(90, std::to_string(corners.size())).pair(70, "1");
    for (Vec2 c : corners) p.pair(10, test::Dxf::num(c.x)).pair(20, test::Dxf::num(c.y));
    return p.text();
}

// Two parts nested with a common edge: no gap lies on it (those at its corners
// move off it, the one in its middle is left out), where ignoring shared cuts puts one there. A part drawn twice
// (the copy the other way round from another corner): both get their gaps at the
// same places, so both hold.
TEST(Contours, GapsKeepOffStretchesCutTwice) {
    BridgeSettings settings = joining();
    settings.kinds = CurveKinds::all();
    const std::string nested = test::drawingWith(closedPolyline({{0, 0}, {300, 0}, {300, 200}, {0, 200}}) +
                                                 closedPolyline({{300, 0}, {600, 0}, {600, 200}, {300, 200}}));
    const auto onCommonEdge = [](const test::Converted& run) {
        int count = 0;
        for (const auto& piece : polylineEnds(run.output)) {
            for (const auto& [x, y] : piece) count += std::abs(x - 300) < 1e-9 && y > 1e-6 && y < 200 - 1e-6;
        }
        return count;
    };
    const test::Converted avoided = test::convert(nested, settings);
    ASSERT_FALSE(avoided.error);
    EXPECT_EQ(onCommonEdge(avoided), 0);
    // The second part's bridge in the middle of the common edge has no place off it within its stretch.
    EXPECT_EQ(avoided.stats.bridgesMade, 9u);
    EXPECT_EQ(avoided.stats.bridgesOnSharedCuts, 1u);
    const std::vector<std::string> warnings = runWarnings(avoided.stats, settings);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "1 bridge left out: on stretches cut twice"), warnings.end());
    settings.avoidSharedCuts = false;
    const test::Converted ignored = test::convert(nested, settings);
    EXPECT_GT(onCommonEdge(ignored), 0);
    EXPECT_EQ(ignored.stats.bridgesMade, 10u);

    settings.avoidSharedCuts = true;
    const std::string twice = test::drawingWith(closedPolyline({{0, 0}, {300, 0}, {300, 200}, {0, 200}}) +
                                                closedPolyline({{300, 200}, {300, 0}, {0, 0}, {0, 200}}));
    const test::Converted copies = test::convert(twice, settings);
    ASSERT_FALSE(copies.error);
    EXPECT_EQ(copies.stats.bridgesMade, 10u);
    EXPECT_EQ(copies.stats.bridgesOnSharedCuts, 0u);
    auto ends = polylineEnds(copies.output);
    ASSERT_EQ(ends.size(), 10u);
    std::vector<std::pair<double, double>> first, second;
    for (std::size_t k = 0; k < ends.size(); ++k) (k < 5 ? first : second).insert((k < 5 ? first : second).end(), ends[k].begin(), ends[k].end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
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
