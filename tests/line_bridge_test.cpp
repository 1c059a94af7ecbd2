#include "line_bridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dxf_builder.h"

namespace talvor {
namespace {

using test::convert;
using test::drawingWith;
using test::Dxf;
using test::lineRecords;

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
        computeDirection(line);
        EXPECT_EQ(line.angle, c.angle) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(line.length, std::hypot(c.x2, c.y2));
    }
}

struct Expected {
    double x1, y1, x2, y2;
};

void expectSegments(const Dxf& entities, const std::vector<Expected>& expected, const BridgeSettings& settings = {}) {
    const auto result = convert(drawingWith(entities.text()), settings);
    ASSERT_FALSE(result.error) << result.error->text();
    const auto records = lineRecords(result.output);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_NEAR(records[i].x1, expected[i].x1, 1e-9);
        EXPECT_NEAR(records[i].y1, expected[i].y1, 1e-9);
        EXPECT_NEAR(records[i].x2, expected[i].x2, 1e-9);
        EXPECT_NEAR(records[i].y2, expected[i].y2, 1e-9);
    }
}

TEST(LineBridging, WorkedExamplesWithDefaults) {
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
    ASSERT_EQ(records.size(), 4u);
    // The outer ends come from the stored coordinates, the inner points from the angle.
    EXPECT_EQ(records[0].x1, 0.0);
    EXPECT_EQ(records[3].x2, 0.0);
    EXPECT_EQ(records[3].y2, 500.0);
    EXPECT_EQ(records[0].x2, 37.5 * std::cos(kPi / 2));
    EXPECT_NE(records[0].x2, 0.0);
}

TEST(LineBridging, SegmentsOfOverlappingBridgesAreLeftOut) {
    // Three bridges 5 wide centred at 7.5, 10 and 12.5 on a line 20 long overlap:
    // the middle segments would run backwards and refill the gaps.
    BridgeSettings settings;
    settings.thresholds = {10, 20, 20, 40, 50};
    settings.edgeDistance = 7.5;
    const auto plan = planSegments(20, settings);
    EXPECT_EQ(plan.bridges, 3);
    EXPECT_EQ(plan.count, 2);
    expectSegments(Dxf().line(0, 0, 20, 0), {{0, 0, 5, 0}, {15, 0, 20, 0}}, settings);
    const auto result = convert(drawingWith(Dxf().line(0, 0, 20, 0).text()), settings);
    EXPECT_EQ(result.stats.segmentsWritten, 2u);
    EXPECT_EQ(lineRecords(result.output)[1].handle, "2");
}

TEST(LineBridging, RecordHasElevenPairsInOrder) {
    const auto result = convert(drawingWith(Dxf().line(0, 0, 50, 0).text()));
    const std::string record =
        "  0\r\nLINE\r\n  8\r\nCUT\r\n  6\r\nBYLAYER\r\n 62\r\n256\r\n  5\r\n1\r\n"
        " 10\r\n0\r\n 20\r\n0\r\n 30\r\n0.0\r\n 11\r\n50\r\n 21\r\n0\r\n 31\r\n0.0\r\n";
    EXPECT_EQ(result.output, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + record + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(LineBridging, EveryLineStartsFromTheDefaults) {
    const std::string entities = Dxf()
                                     .pair(0, "LINE").pair(8, "A").pair(6, "DASHED").pair(62, "1")
                                     .pair(10, "1").pair(20, "2").pair(11, "3").pair(21, "4")
                                     .pair(0, "LINE").pair(11, "7").pair(21, "0")
                                     .pair(0, "LINE").pair(8, "").pair(62, "")
                                     .text();
    const auto records = lineRecords(convert(drawingWith(entities)).output);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].layer, "A");
    EXPECT_EQ(records[0].linetype, "DASHED");
    EXPECT_EQ(records[0].color, "1");
    // The second LINE has no layer, linetype or colour of its own and starts at the origin.
    EXPECT_EQ(records[1].layer, "0");
    EXPECT_EQ(records[1].linetype, "BYLAYER");
    EXPECT_EQ(records[1].color, "256");
    EXPECT_EQ(records[1].x1, 0.0);
    EXPECT_EQ(records[1].x2, 7.0);
    // Present but empty is written as read.
    EXPECT_EQ(records[2].layer, "");
    EXPECT_EQ(records[2].color, "");
    EXPECT_EQ(records[2].x2, 0.0);
}

TEST(LineBridging, OtherGroupsOfTheLineAreDropped) {
    const std::string entities = Dxf()
                                     .pair(0, "LINE").pair(5, "9").pair(100, "AcDbEntity").pair(330, "1F")
                                     .pair(8, "CUT").pair(39, "2.5").pair(10, "0").pair(20, "0").pair(30, "7")
                                     .pair(11, "10").pair(21, "0").pair(31, "7").pair(210, "0")
                                     .text();
    const auto output = convert(drawingWith(entities)).output;
    EXPECT_EQ(output.find("AcDbEntity"), std::string::npos);
    EXPECT_EQ(output.find("\r\n 39\r\n"), std::string::npos);
    EXPECT_EQ(output.find("\r\n7\r\n"), std::string::npos);
    EXPECT_EQ(output.find("210"), std::string::npos);
}

}  // namespace
}  // namespace talvor
