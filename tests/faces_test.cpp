#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "dxf_builder.h"
#include "run_warnings.h"

// Parts as the faces of the cut: where contours meet three or more at a point,
// each piece the beam frees is held to the sheet, directly or through the
// pieces beside it, or named as falling. Held is checked by geometry: the
// output's cuts are drawn into a fine grid, and a piece holds when the material
// round it reaches the sheet's edge without crossing a cut.
namespace talvor {
namespace {

struct Segment {
    Vec2 a, b;
};

std::string lines(const std::vector<Segment>& segments) {
    test::Dxf d;
    for (const Segment& s : segments) {
        d.pair(0, "LINE").pair(8, "CUT").pair(10, test::Dxf::num(s.a.x)).pair(20, test::Dxf::num(s.a.y))
            .pair(11, test::Dxf::num(s.b.x)).pair(21, test::Dxf::num(s.b.y));
    }
    return d.text();
}

std::string square(Vec2 at, double side) {
    test::Dxf p;
    p.pair(0, "LWPOLYLINE").pair(8, "CUT").pair(90, "4").pair(70, "1");
    for (Vec2 c : {at, Vec2{at.x + side, at.y}, Vec2{at.x + side, at.y + side}, Vec2{at.x, at.y + side}}) {
        p.pair(10, test::Dxf::num(c.x)).pair(20, test::Dxf::num(c.y));
    }
    return p.text();
}

std::string polyline(const std::vector<Vec2>& corners, bool closed) {
    test::Dxf p;
    p.pair(0, "LWPOLYLINE").pair(8, "CUT").pair(90, std::to_string(corners.size())).pair(70, closed ? "1" : "0");
    for (Vec2 c : corners) p.pair(10, test::Dxf::num(c.x)).pair(20, test::Dxf::num(c.y));
    return p.text();
}
std::string polygon(const std::vector<Vec2>& corners) { return polyline(corners, true); }
std::string openPolyline(const std::vector<Vec2>& corners) { return polyline(corners, false); }

// The straight cuts of the output: its LINEs and its LWPOLYLINEs' segments.
std::vector<Segment> cutsOf(const std::string& output) {
    std::vector<Segment> cuts;
    const std::vector<std::string> text = test::crlfLines(output);
    std::vector<Vec2> points;
    std::string kind;
    bool closed = false;
    Vec2 a{}, b{};
    const auto finish = [&] {
        if (kind == "LINE") cuts.push_back({a, b});
        for (std::size_t k = 0; k + 1 < points.size(); ++k) cuts.push_back({points[k], points[k + 1]});
        if (closed && points.size() > 2) cuts.push_back({points.back(), points.front()});
        points.clear();
        closed = false;
    };
    for (std::size_t k = 0; k + 1 < text.size(); k += 2) {
        const int code = std::stoi(text[k]);
        const std::string& value = text[k + 1];
        if (code == 0) {
            finish();
            kind = value;
        } else if (kind == "LINE") {
            if (code == 10) a.x = std::stod(value);
            if (code == 20) a.y = std::stod(value);
            if (code == 11) b.x = std::stod(value);
            if (code == 21) b.y = std::stod(value);
        } else if (kind == "LWPOLYLINE") {
            if (code == 10) points.push_back({std::stod(value), 0});
            if (code == 20) points.back().y = std::stod(value);
            if (code == 70) closed = std::stoi(value) & 1;
        }
    }
    finish();
    return cuts;
}

// Whether the material at each point reaches the sheet round the drawing
// without crossing a cut: a flood over cells a tenth of a gap wide.
std::vector<bool> heldAt(const std::vector<Segment>& cuts, const std::vector<Vec2>& points) {
    constexpr double kCell = 0.5;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Segment& s : cuts) {
        for (Vec2 p : {s.a, s.b}) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    minX -= 5, minY -= 5, maxX += 5, maxY += 5;
    const int w = static_cast<int>((maxX - minX) / kCell) + 1, h = static_cast<int>((maxY - minY) / kCell) + 1;
    std::vector<char> cut(static_cast<std::size_t>(w * h), 0), reached(cut.size(), 0);
    const auto cellOf = [&](Vec2 p) {
        return std::pair(static_cast<int>((p.x - minX) / kCell), static_cast<int>((p.y - minY) / kCell));
    };
    for (const Segment& s : cuts) {
        const int steps = static_cast<int>(distance(s.a, s.b) / (kCell / 4)) + 1;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const auto [x, y] = cellOf({s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t});
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) cut[static_cast<std::size_t>((y + dy) * w + x + dx)] = 1;
                }
            }
        }
    }
    std::deque<std::pair<int, int>> queue{{0, 0}};
    reached[0] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
            const auto at = static_cast<std::size_t>(ny * w + nx);
            if (cut[at] || reached[at]) continue;
            reached[at] = 1;
            queue.emplace_back(nx, ny);
        }
    }
    std::vector<bool> held;
    for (Vec2 p : points) {
        const auto [x, y] = cellOf(p);
        held.push_back(reached[static_cast<std::size_t>(y * w + x)] != 0);
    }
    return held;
}

struct FaceCase {
    const char* name;
    std::string entities;
    double t1;                    // thresholds T1, 2 T1, 3 T1, ... (T1, 10 T1, 20 T1, ... where `sparse`)
    std::vector<Vec2> insides;    // a point inside each piece the cut frees
    std::vector<bool> held;       // whether each holds on the sheet
    PartFalls falls;              // what the run says of those that fall
    bool sparse = false;
};

std::vector<Segment> grid(int columns, double side) {
    std::vector<Segment> out;
    for (int k = 0; k < columns; ++k) {
        const double x = k * side;
        out.push_back({{x, 0}, {x + side, 0}});
        out.push_back({{x + side, side}, {x, side}});
        out.push_back({{x, 0}, {x, side}});
    }
    out.push_back({{columns * side, 0}, {columns * side, side}});
    return out;
}

std::vector<FaceCase> faceCases() {
    std::vector<FaceCase> cases;
    // Every contour between two junctions is shorter than threshold 1; each cell is not.
    cases.push_back({"cells of a grid", lines(grid(3, 30)), 100, {{15, 15}, {45, 15}, {75, 15}}, {true, true, true}, {}});
    // A slot halved by a centre line that ends where the ends are split, with a
    // LINE of no length at each junction: the halves are each 500 round, their
    // contours 260 and 240 long.
    cases.push_back({"a slot and its centre line",
                     lines({{{0, 10}, {0, 20}}, {{0, 20}, {240, 20}}, {{240, 20}, {240, 10}}, {{240, 10}, {240, 0}},
                            {{240, 0}, {0, 0}}, {{0, 0}, {0, 10}}, {{0, 10}, {240, 10}}, {{0, 10}, {0, 10}},
                            {{240, 10}, {240, 10}}}),
                     300, {{120, 15}, {120, 5}}, {true, true}, {}});
    // A map of nine regions, each its own closed outline: the middle one's every
    // stretch is cut twice, and it holds through a gap its neighbours share.
    std::string map;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) map += square({i * 100.0, j * 100.0}, 100);
    }
    std::vector<Vec2> middles;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) middles.push_back({i * 100.0 + 50, j * 100.0 + 50});
    }
    cases.push_back({"a region among others", map, 100, middles, std::vector<bool>(9, true), {}});
    // A square inside a ring of four cells too short for a bridge, joined at its
    // corners: whatever gap it gets joins it to cells that fall.
    PartFalls ringed;
    ringed.tooShort = 4;
    ringed.throughFalling = 1;
    cases.push_back({"a part among parts that fall",
                     lines({{{0, 0}, {40, 0}}, {{40, 0}, {40, 40}}, {{40, 40}, {0, 40}}, {{0, 40}, {0, 0}},
                            {{-1, -1}, {41, -1}}, {{41, -1}, {41, 41}}, {{41, 41}, {-1, 41}}, {{-1, 41}, {-1, -1}},
                            {{0, 0}, {-1, -1}}, {{40, 0}, {41, -1}}, {{40, 40}, {41, 41}}, {{0, 40}, {-1, 41}}}),
                     100, {{20, 20}}, {false}, ringed});
    // A line across a rectangle, ending on its long sides: the rectangle's one
    // bridge holds the wide piece, and the narrow one gets its own.
    cases.push_back({"a line across a part",
                     lines({{{0, 0}, {300, 0}}, {{300, 0}, {300, 80}}, {{300, 80}, {0, 80}}, {{0, 80}, {0, 0}},
                            {{50, 0}, {50, 80}}}),
                     100, {{25, 40}, {175, 40}}, {true, true}, {}, true});
    // The same across a closed polyline, and across a U of polyline closed by a
    // LINE drawn against it (the polyline runs backwards in its contour).
    cases.push_back({"a line across a polyline", polygon({{0, 0}, {300, 0}, {300, 80}, {0, 80}}) +
                                                    lines({{{50, 0}, {50, 80}}}),
                     100, {{25, 40}, {175, 40}}, {true, true}, {}, true});
    cases.push_back({"a line across a polyline run backwards",
                     openPolyline({{300, 80}, {300, 0}, {0, 0}, {0, 80}}) + lines({{{300, 80}, {0, 80}}, {{50, 0}, {50, 80}}}),
                     100, {{25, 40}, {175, 40}}, {true, true}, {}, true});
    // A line whose ends lie on the polyline's own vertices: they cut it there.
    cases.push_back({"a line between a polyline's vertices",
                     polygon({{0, 0}, {50, 0}, {300, 0}, {300, 80}, {50, 80}, {0, 80}}) + lines({{{50, 0}, {50, 80}}}),
                     100, {{25, 40}, {175, 40}}, {true, true}, {}, true});
    // Lines that cross the outline and run on past it, too short for bridges of
    // their own, across a part of LINEs and across a closed polyline: crossings cut
    // both as a free end on a side does. The quarters left of the vertical line are
    // too short for a bridge.
    cases.push_back({"a line across a part and past it",
                     lines({{{0, 0}, {300, 0}}, {{300, 0}, {300, 80}}, {{300, 80}, {0, 80}}, {{0, 80}, {0, 0}},
                            {{50, -9}, {50, 89}}}),
                     100, {{25, 40}, {175, 40}}, {true, true}, {}, true});
    PartFalls quarters;
    quarters.tooShort = 2;
    cases.push_back({"two lines crossing in a polyline", polygon({{0, 0}, {300, 0}, {300, 80}, {0, 80}}) +
                                                             lines({{{50, -9}, {50, 89}}, {{-9, 40}, {309, 40}}}),
                     400, {{25, 20}, {25, 60}, {175, 20}, {175, 60}}, {false, false, true, true}, quarters, true});
    return cases;
}

TEST(Faces, EveryPieceHoldsOrIsNamed) {
    for (const FaceCase& c : faceCases()) {
        SCOPED_TRACE(c.name);
        BridgeSettings settings;
        settings.kinds = CurveKinds::all();
        settings.contours = true;
        for (int k = 0; k < 5; ++k) {
            settings.thresholds[static_cast<std::size_t>(k)] = c.sparse ? c.t1 * (k == 0 ? 1 : 10 * k) : c.t1 * (k + 1);
        }
        const test::Converted run = test::convert(test::drawingWith(c.entities), settings);
        ASSERT_FALSE(run.error) << run.error->text();
        EXPECT_EQ(heldAt(cutsOf(run.output), c.insides), c.held);
        EXPECT_EQ(run.stats.falls.tooShort, c.falls.tooShort);
        EXPECT_EQ(run.stats.falls.throughFalling, c.falls.throughFalling);
        EXPECT_EQ(run.stats.falls.total(), c.falls.total());
    }
}

// By size, a face of several contours takes its class's bridges as a part of one
// does, on its own edges, and one its classes give none is free as meant.
TEST(Faces, FacesTakeTheirSizeClasses) {
    struct Case {
        const char* name;
        std::string entities;
        const char* sizes;
        std::vector<Vec2> insides;
        std::vector<bool> held;
        std::uint64_t bridges, free;
    };
    const std::string across = lines({{{0, 0}, {300, 0}}, {{300, 0}, {300, 80}}, {{300, 80}, {0, 80}}, {{0, 80}, {0, 0}},
                                      {{50, 0}, {50, 80}}});
    const std::string slot = lines({{{0, 10}, {0, 20}}, {{0, 20}, {240, 20}}, {{240, 20}, {240, 10}}, {{240, 10}, {240, 0}},
                                    {{240, 0}, {0, 0}}, {{0, 0}, {0, 10}}, {{0, 10}, {240, 10}}});
    const Case cases[] = {
        {"a line across a part, each piece classed", across, "100x100:2,300x100:1", {{25, 40}, {175, 40}}, {true, true}, 3, 0},
        {"the wide piece fits no class", across, "100x100:1", {{25, 40}, {175, 40}}, {true, false}, 1, 1},
        {"a slot and its centre line", slot, "250x20:1", {{120, 15}, {120, 5}}, {true, true}, 2, 0},
        {"cells of a grid", lines(grid(3, 30)), "30x30:2", {{15, 15}, {45, 15}, {75, 15}}, {true, true, true}, 6, 0},
        {"a polyline that crosses itself", openPolyline({{0, 0}, {100, 0}, {100, 80}, {50, 80}, {50, -20}}), "100x100:2",
         {{75, 40}}, {true}, 2, 0},
        {"a line across a part and past it", lines({{{0, 0}, {300, 0}}, {{300, 0}, {300, 80}}, {{300, 80}, {0, 80}},
                                                    {{0, 80}, {0, 0}}, {{50, -20}, {50, 100}}}),
         "100x100:2,300x100:1", {{25, 40}, {175, 40}}, {true, true}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeSettings settings;
        settings.kinds = CurveKinds::all();
        settings.contours = true;
        settings.rule = BridgeRule::Size;
        std::string why;
        settings.sizes = *parseSizeClasses(c.sizes, why);
        const test::Converted run = test::convert(test::drawingWith(c.entities), settings);
        ASSERT_FALSE(run.error) << run.error->text();
        EXPECT_EQ(heldAt(cutsOf(run.output), c.insides), c.held);
        EXPECT_EQ(run.stats.bridgesMade, c.bridges);
        EXPECT_EQ(run.stats.partsUnbridged, c.free);
        EXPECT_EQ(run.stats.falls.total(), 0u);
    }
}

// Outlines that share their borders lie beside each other, not inside: a region
// of a map whose outline starts on its neighbour's border is no hole.
TEST(Faces, OutlinesBesideEachOtherAreNoHoles) {
    BridgeSettings settings;
    settings.kinds = CurveKinds::all();
    settings.skipHoles = true;
    std::string map;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) map += square({i * 100.0, j * 100.0}, 100);
    }
    const test::Converted beside = test::convert(test::drawingWith(map), settings);
    ASSERT_FALSE(beside.error);
    EXPECT_EQ(beside.stats.holesSkipped, 0u);
    // A hole whose outline starts on its plate's.
    const test::Converted inside = test::convert(test::drawingWith(map + square({100, 120}, 50)), settings);
    EXPECT_EQ(inside.stats.holesSkipped, 1u);
}

TEST(Faces, TheWarningSaysWhyAPartFalls) {
    PartFalls falls;
    falls.tooShort = 4;
    falls.throughFalling = 1;
    ConversionStats stats;
    stats.falls = falls;
    EXPECT_EQ(fallsText(stats.falls),
              "5 parts would fall free: 4 too short for a bridge (threshold 1), 1 held only by parts that fall themselves");
}

}  // namespace
}  // namespace talvor
