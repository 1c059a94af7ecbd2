#include "line_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dxf_builder.h"

namespace talvor {
namespace {

using test::convert;
using test::drawingWith;
using test::Dxf;
using test::lineRecords;

// A length that just reaches a threshold already gets the next bridge: 99.999 gives none and 100
// gives one. Past the last threshold the defaults stay at five, even for 1e9.
TEST(BridgeCount, StrictThresholdsWithDefaults) {
    const BridgeSettings defaults;
    const struct {
        double length;
        int bridges;
    } cases[] = {
        {0, 0},   {50, 0},  {99.999, 0}, {100, 1}, {199.9, 1}, {200, 2}, {399, 2},
        {400, 3}, {600, 4}, {799.99, 4}, {800, 5}, {1e9, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(bridgeCount(c.length, defaults), c.bridges) << c.length;
}

TEST(ComputeDirection, EveryCase) {
    // The angles run from 0 up to less than a full turn. For (1, -1) the arctangent is -pi / 4,
    // and adding 2 pi makes it 7 pi / 4.
    const struct {
        double x2, y2;
        double angle;
    } cases[] = {
        {1, 0, 0},                         // a, along +X
        {1, 1, std::atan(1.0)},            // a
        {0, 1, kPi / 2},                   // b
        {-1, 1, kPi + std::atan(-1.0)},    // c
        {-1, 0, kPi},                      // c
        {-1, -1, kPi + std::atan(1.0)},    // c
        {0, -1, (3 * kPi) / 2},            // d
        {1, -1, 2 * kPi + std::atan(-1.0)},  // e
        {0, 0, 0},                         // f, both ends equal
    };
    for (const auto& c : cases) {
        LineEntity line;
        line.x2 = c.x2;
        line.y2 = c.y2;
        computeLength(line);
        computeAngle(line);
        // The angle is compared exactly, so the table spells out the arithmetic, such as kPi +
        // atan(-1), instead of a rounded constant that could differ in the last bit.
        EXPECT_EQ(line.angle, c.angle) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(line.length, std::hypot(c.x2, c.y2));
    }
}

// The ends of one segment in the direction of its line: a line drawn from x = 100 to 0 has 100 to
// 52.5 as its first segment.
struct Expected {
    double x1, y1, x2, y2;
};

// Segments are compared by their position in the output, so their order counts as well as their
// ends. A failed ASSERT leaves just this helper, and the calling test goes on with its next case.
void expectSegments(const Dxf& entities, const std::vector<Expected>& expected, const BridgeSettings& settings = {}) {
    const auto result = convert(drawingWith(entities.text()), settings);
    // The message is evaluated only when the assertion fails, which is when there is an error to
    // dereference.
    ASSERT_FALSE(result.error) << result.error->text();
    const auto records = lineRecords(result.output);
    // Stops on a wrong count, because the loop below indexes the records by the expected size.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_NEAR(records[i].x1, expected[i].x1, 1e-9);
        EXPECT_NEAR(records[i].y1, expected[i].y1, 1e-9);
        EXPECT_NEAR(records[i].x2, expected[i].x2, 1e-9);
        EXPECT_NEAR(records[i].y2, expected[i].y2, 1e-9);
    }
}

// A single bridge sits at the middle. With more, the outer centres lie 40 from the ends and the
// others are spread evenly between: on a length of 1000 they are 40, 270, 500, 730 and 960. Each
// gap reaches 2.5 to either side, so the first segment ends at 37.5.
TEST(LineBridging, WorkedExamplesWithDefaults) {
    // Gap edges of the two inner bridges on the line from 10 to 710. The outer centres are 50 and
    // 670, a step is 620 / 3, and so the inner centres are 256 2/3 and 463 1/3.
    const double p1 = 254.0 + 1.0 / 6, p2 = 259.0 + 1.0 / 6, p3 = 460.0 + 5.0 / 6, p4 = 465.0 + 5.0 / 6;
    const struct {
        const char* name;
        Dxf line;
        std::vector<Expected> segments;
    } cases[] = {
        {"short line stays whole", Dxf().line(0, 0, 50, 0), {{0, 0, 50, 0}}},
        {"threshold 1 exactly", Dxf().line(0, 0, 100, 0), {{0, 0, 47.5, 0}, {52.5, 0, 100, 0}}},
        {"one bridge", Dxf().line(0, 0, 150, 0), {{0, 0, 72.5, 0}, {77.5, 0, 150, 0}}},
        {"two bridges", Dxf().line(0, 0, 300, 0), {{0, 0, 37.5, 0}, {42.5, 0, 257.5, 0}, {262.5, 0, 300, 0}}},
        {"four bridges",
         Dxf().line(10, 10, 710, 10),
         {{10, 10, 47.5, 10}, {52.5, 10, p1, 10}, {p2, 10, p3, 10}, {p4, 10, 667.5, 10}, {672.5, 10, 710, 10}}},
        {"five bridges",
         Dxf().line(0, 0, 1000, 0),
         {{0, 0, 37.5, 0},
          {42.5, 0, 267.5, 0},
          {272.5, 0, 497.5, 0},
          {502.5, 0, 727.5, 0},
          {732.5, 0, 957.5, 0},
          {962.5, 0, 1000, 0}}},
        {"vertical, three bridges",
         Dxf().line(0, 0, 0, 500),
         {{0, 0, 0, 37.5}, {0, 42.5, 0, 247.5}, {0, 252.5, 0, 457.5}, {0, 462.5, 0, 500}}},
        {"right to left", Dxf().line(100, 0, 0, 0), {{100, 0, 52.5, 0}, {47.5, 0, 0, 0}}},
        {"zero length", Dxf().line(5, 5, 5, 5), {{5, 5, 5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSegments(c.line, c.segments);
    }
}

TEST(LineBridging, InnerPointsOfAVerticalLineCarryTheCosineOfPiOverTwo) {
    const auto records = lineRecords(convert(drawingWith(Dxf().line(0, 0, 0, 500).text())).output);
    // Three bridges leave four segments, so records 0 and 3 hold the line's own ends.
    ASSERT_EQ(records.size(), 4u);
    // The outer ends come from the stored coordinates, the inner points from the angle.
    EXPECT_EQ(records[0].x1, 0.0);
    EXPECT_EQ(records[3].x2, 0.0);
    EXPECT_EQ(records[3].y2, 500.0);
    // The cosine of the double nearest to pi / 2 is about 6e-17, not zero, so this x is about
    // 2.3e-15. Exact equality also requires the written text to carry enough digits to read back
    // as the same double.
    EXPECT_EQ(records[0].x2, 37.5 * std::cos(kPi / 2));
    EXPECT_NE(records[0].x2, 0.0);
}

TEST(LineBridging, GapsTakeNoMoreThanAQuarterOfTheLine) {
    // Three bridges 5 wide asked of a line 20 long would leave 5 of it cut (and
    // overlap): one is kept, in the middle, and the two left out are counted.
    BridgeSettings settings;
    settings.thresholds = {10, 20, 20, 40, 50};
    settings.edgeDistance = 7.5;
    const auto plan = planSegments(20, settings);
    EXPECT_EQ(plan.bridges, 1);
    EXPECT_EQ(plan.overQuarter, 2);
    EXPECT_EQ(plan.count, 2);
    expectSegments(Dxf().line(0, 0, 20, 0), {{0, 0, 7.5, 0}, {12.5, 0, 20, 0}}, settings);
    const auto result = convert(drawingWith(Dxf().line(0, 0, 20, 0).text()), settings);
    EXPECT_EQ(result.stats.segmentsWritten, 2u);
    EXPECT_EQ(result.stats.bridgesOverQuarter, 2u);
    const auto withHandle = convert(drawingWith(Dxf().line(0, 0, 20, 0, "1").text()), settings);
    EXPECT_EQ(lineRecords(withHandle.output)[1].handle, "2");
}

// An R2000 LINE with every kind of group real writers put there.
const char* const kFullLine =
    "  0\r\nLINE\r\n  5\r\n2F\r\n102\r\n{ACAD_REACTORS\r\n330\r\n40\r\n102\r\n}\r\n"
    "102\r\n{ACAD_XDICTIONARY\r\n360\r\n41\r\n102\r\n}\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n"
    "  8\r\nCUT\r\n  6\r\nDASHED\r\n 62\r\n1\r\n420\r\n16711680\r\n370\r\n35\r\n 48\r\n2.0\r\n"
    "100\r\nAcDbLine\r\n 39\r\n2.5\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
    " 11\r\n150.0\r\n 21\r\n0.0\r\n 31\r\n15.0\r\n210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n"
    "1001\r\nLASER\r\n1000\r\npower 80\r\n";

TEST(LineBridging, ASegmentIsItsSourceRecordWithNewEnds) {
    // The line is 150 long in the XY plane, where length and gap are measured; the rise in Z does
    // not count. Its one gap therefore runs from x = 72.5 to 77.5.
    const auto result = convert(drawingWith(kFullLine));
    ASSERT_FALSE(result.error) << result.error->text();
    const std::string attributes =
        "330\r\n1F\r\n100\r\nAcDbEntity\r\n  8\r\nCUT\r\n  6\r\nDASHED\r\n 62\r\n1\r\n420\r\n16711680\r\n"
        "370\r\n35\r\n 48\r\n2.0\r\n100\r\nAcDbLine\r\n 39\r\n2.5\r\n";
    // These groups follow the points in the source and must do so in both segments, with the
    // extended data from 1001 on at the very end.
    const std::string tail = "210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n1001\r\nLASER\r\n1000\r\npower 80\r\n";
    // The first keeps the handle, the reactors and the dictionary; Z follows the slope,
    // written as read where it is the LINE's own.
    const std::string first = "  0\r\nLINE\r\n  5\r\n2F\r\n102\r\n{ACAD_REACTORS\r\n330\r\n40\r\n102\r\n}\r\n"
                              "102\r\n{ACAD_XDICTIONARY\r\n360\r\n41\r\n102\r\n}\r\n" + attributes +
                              " 10\r\n0\r\n 20\r\n0\r\n 30\r\n0.0\r\n 11\r\n72.5\r\n 21\r\n0\r\n 31\r\n7.25\r\n" + tail;
    // The second segment gets the next handle in hexadecimal, 30 after 2F, and goes without both
    // 102 groups. Z rises by 15 over 150, so it starts at 77.5 / 10 = 7.75, while the end keeps
    // the source's text 15.0.
    const std::string second = "  0\r\nLINE\r\n  5\r\n30\r\n" + attributes +
                               " 10\r\n77.5\r\n 20\r\n0\r\n 30\r\n7.75\r\n 11\r\n150\r\n 21\r\n0\r\n 31\r\n15.0\r\n" +
                               tail;
    EXPECT_EQ(result.output, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + first + second + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(LineBridging, WhatTheSourceLacksStaysAbsent) {
    // No layer, no Z, no start point: readers take the defaults; a segment still has both ends.
    const std::string entities = Dxf().pair(0, "LINE").pair(8, "A").pair(10, "1").pair(20, "2").pair(11, "3")
                                      .pair(21, "4").pair(0, "LINE").pair(11, "150").pair(21, "0")
                                      .pair(1001, "APP").pair(1070, "1").text();
    const auto records = lineRecords(convert(drawingWith(entities)).output);
    ASSERT_EQ(records.size(), 3u);
    using Groups = std::vector<std::pair<std::string, std::string>>;
    // A missing group goes in its place, before the groups it precedes: readers take 10 before 20, 11 before 21.
    EXPECT_EQ(records[1].groups, (Groups{{"  0", "LINE"}, {" 10", "0"}, {" 20", "0"}, {" 11", "72.5"},
                                         {" 21", "0"}, {"1001", "APP"}, {"1070", "1"}}));
    EXPECT_EQ(records[2].groups, (Groups{{"  0", "LINE"}, {" 10", "77.5"}, {" 20", "0"}, {" 11", "150"},
                                         {" 21", "0"}, {"1001", "APP"}, {"1070", "1"}}));
    const struct {
        const char* name;
        Dxf line;
        std::vector<std::string> codes;  // of its second segment
    } cases[] = {
        {"no 10", Dxf().pair(0, "LINE").pair(20, "0").pair(11, "300").pair(21, "0"), {"  0", " 10", " 20", " 11", " 21"}},
        {"no 20, Z given", Dxf().pair(0, "LINE").pair(10, "0").pair(30, "0").pair(11, "300").pair(21, "0"),
         {"  0", " 10", " 20", " 30", " 11", " 21"}},
        {"no 21", Dxf().pair(0, "LINE").pair(10, "0").pair(20, "0").pair(11, "300").pair(31, "0"),
         {"  0", " 10", " 20", " 11", " 21", " 31"}},
        {"only 11", Dxf().pair(0, "LINE").pair(11, "150"), {"  0", " 10", " 20", " 11", " 21"}},
    };
    for (const auto& c : cases) {
        const auto lines = lineRecords(convert(drawingWith(c.line.text())).output);
        ASSERT_GE(lines.size(), 2u) << c.name;
        std::vector<std::string> codes;
        for (const auto& [code, value] : lines[1].groups) codes.push_back(code);
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

// The uneven padding and the text 0.50 would show if the short line were written anew instead of
// copied. The paper space lines that are 500 long would be cut in model space, and the coordinate
// 1,5 raises no error there although it is no number.
TEST(LineBridging, WhatIsNotCutGeometryIsCopiedAsItWas) {
    const struct {
        const char* name;
        std::string entity;
        std::uint64_t paperSpace;
    } cases[] = {
        {"a short line", "0\r\nLINE\r\n5\r\n1A\r\n 10\r\n0.50\r\n 20\r\n0\r\n 11 \r\n10\r\n21\r\n0\r\n", 0},
        {"paper space", "  0\r\nLINE\r\n 67\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n500\r\n 21\r\n0\r\n", 1},
        {"paper space, padded flag", "  0\r\nLINE\r\n 67\r\n     1\r\n 11\r\n500\r\n", 1},
        {"paper space, coordinate no number", "  0\r\nLINE\r\n 67\r\n1\r\n 10\r\n1,5\r\n", 1},
    };
    for (const auto& c : cases) {
        const std::string input = drawingWith(c.entity);
        const auto result = convert(input);
        ASSERT_FALSE(result.error) << c.name << ": " << result.error->text();
        EXPECT_EQ(result.output, input) << c.name;
        EXPECT_EQ(result.stats.paperSpaceLines, c.paperSpace) << c.name;
        EXPECT_EQ(result.stats.bridgesMade, 0u) << c.name;
    }
}

TEST(LineBridging, CodesWrittenAnyWayAreRead) {
    // Codes without padding, with blanks after them or with a leading zero.
    const std::string entities = "0\r\nLINE \r\n8\r\nCUT\r\n10 \r\n0\r\n020\r\n0\r\n 11\r\n150\r\n21\r\n0\r\n";
    const std::string input = "0\r\nSECTION\r\n2\r\nENTITIES \r\n" + entities + "0\r\nENDSEC\r\n0 \r\nEOF\r\n";
    const auto result = convert(input);
    ASSERT_FALSE(result.error) << result.error->text();
    // A line that is cut has its codes written anew, right-aligned to three places, so 020 becomes
    // " 20". Its values keep their text, as the blank after LINE shows, and the lines around the
    // record stay as they were.
    const std::string segments = "  0\r\nLINE \r\n  8\r\nCUT\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n72.5\r\n 21\r\n0\r\n"
                                 "  0\r\nLINE \r\n  8\r\nCUT\r\n 10\r\n77.5\r\n 20\r\n0\r\n 11\r\n150\r\n 21\r\n0\r\n";
    EXPECT_EQ(result.output, "0\r\nSECTION\r\n2\r\nENTITIES \r\n" + segments + "0\r\nENDSEC\r\n0 \r\nEOF\r\n");
    EXPECT_EQ(result.stats.bridgesMade, 1u);
}

// Records as only odd writers make them: a point group given twice (the last
// one holds), a sloped line without a handle.
TEST(LineBridging, OddRecordsGiveEverySegmentItsOwnGroups) {
    using Groups = std::vector<std::pair<std::string, std::string>>;
    // In the first case the later 10 group sets the start to 0, and both 10 groups of the second
    // segment must then say 77.5; a start of 5 would have put it at 80. In the second case Z at
    // 77.5 is 1.5 + 15 * 77.5 / 150 = 9.25.
    const struct {
        const char* name;
        std::string entity;
        Groups second;  // the second segment's groups
    } cases[] = {
        {"a point given twice", Dxf().pair(0, "LINE").pair(10, "5").pair(20, "0").pair(10, "0.0").pair(11, "150")
                                    .pair(21, "0.0").text(),
         {{"  0", "LINE"}, {" 10", "77.5"}, {" 20", "0"}, {" 10", "77.5"}, {" 11", "150"}, {" 21", "0"}}},
        {"a sloped line without a handle", Dxf().pair(0, "LINE").pair(10, "0").pair(20, "0").pair(30, "1.5")
                                               .pair(11, "150").pair(21, "0").pair(31, "16.5").text(),
         {{"  0", "LINE"}, {" 10", "77.5"}, {" 20", "0"}, {" 30", "9.25"}, {" 11", "150"}, {" 21", "0"},
          {" 31", "16.5"}}},
    };
    for (const auto& c : cases) {
        const auto result = convert(drawingWith(c.entity));
        ASSERT_FALSE(result.error) << c.name << ": " << result.error->text();
        const auto records = lineRecords(result.output);
        ASSERT_EQ(records.size(), 2u) << c.name;
        EXPECT_EQ(records[1].groups, c.second) << c.name;
    }
}

// A writer that leaves the reactors' group open: the pieces after the first
// leave out its handles only, not the layer and the end point after them.
TEST(LineBridging, AnOwnersGroupLeftOpenEndsAtItsLastHandle) {
    // The group has no closing 102, so its end has to be found from what follows: the layer group
    // is no longer a handle.
    const std::string open = "102\r\n{ACAD_REACTORS\r\n330\r\n40\r\n";
    const std::string arc = "  0\r\nARC\r\n" + open + "  8\r\nCUT\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n100\r\n"
                            " 50\r\n0\r\n 51\r\n180\r\n";
    const std::string line = "  0\r\nLINE\r\n" + open + "  8\r\nCUT\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n150\r\n"
                             " 21\r\n7\r\n";
    BridgeSettings settings;
    settings.kinds = CurveKinds::all();
    const auto result = convert(drawingWith(arc + line), settings);
    ASSERT_FALSE(result.error) << result.error->text();
    const auto lines = test::crlfLines(result.output);
    std::vector<std::string> layers;
    int reactors = 0;
    // The output alternates code and value lines, so a step of two keeps i on a code and i + 1 on
    // its value.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  8") layers.push_back(lines[i + 1]);
        if (lines[i + 1] == "{ACAD_REACTORS") ++reactors;
    }
    EXPECT_EQ(result.stats.bridgesMade, 3u);  // two on the arc, one on the line
    // The half circle of radius 100 is about 314 long and gives three pieces, the line gives two,
    // and each of the five needs its layer.
    EXPECT_EQ(layers, std::vector<std::string>(5, "CUT"));
    EXPECT_EQ(reactors, 2);  // the first piece of each
    const auto records = lineRecords(result.output);
    ASSERT_EQ(records.size(), 2u);
    // Group 21 comes after the open group, so it would be missing here if the rest of the record
    // were dropped with the handles.
    EXPECT_EQ(records[1].value(21), "7");
}

// An outline's own vertices go out in its pieces with their values' texts: the
// source's where it is that text, its value formatted where the source wrote it
// otherwise or gave the vertex a second Y.
TEST(CurvePieces, AnOutlinesVerticesKeepTheTextsOfTheirValues) {
    // A closed rectangle of 100 by 50. The last vertex gives Y twice and the second value, 50,
    // holds.
    const std::string outline = "  0\r\nLWPOLYLINE\r\n  8\r\nCUT\r\n 90\r\n4\r\n 70\r\n1\r\n"
                                " 10\r\n10.50\r\n 20\r\n0.0\r\n"
                                " 10\r\n110.5\r\n 20\r\n0\r\n"
                                " 10\r\n110.5\r\n 20\r\n+50\r\n"
                                " 10\r\n10.5\r\n 20\r\n7\r\n 20\r\n50\r\n";
    BridgeSettings settings;
    settings.kinds = CurveKinds::all();
    const auto result = convert(drawingWith(outline), settings);
    ASSERT_FALSE(result.error) << result.error->text();
    EXPECT_EQ(result.stats.bridgesMade, 2u);  // a perimeter of 300
    const auto lines = test::crlfLines(result.output);
    std::vector<std::string> points;
    // A vertex is a 10 group directly followed by a 20 group; the bound leaves room to read both
    // pairs.
    for (std::size_t i = 0; i + 3 < lines.size(); i += 2) {
        if (lines[i] == " 10" && lines[i + 2] == " 20") points.push_back(lines[i + 1] + " " + lines[i + 3]);
    }
    // The bridges are centred at 75 and 225 along the perimeter, inside the two long sides, so no
    // corner falls into a gap and all four must turn up.
    for (const char* vertex : {"10.5 0", "110.5 0", "110.5 50", "10.5 50"}) {
        EXPECT_NE(std::find(points.begin(), points.end(), vertex), points.end()) << vertex;
    }
    // None of the source's other spellings may remain, nor the first Y of 7 that was overridden.
    for (const char* source : {"10.50 0.0", "110.5 +50", "10.5 7"}) {
        EXPECT_EQ(std::find(points.begin(), points.end(), source), points.end()) << source;
    }
}

}  // namespace
}  // namespace talvor
