#include "conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>

#include "dxf_builder.h"
#include "run_warnings.h"
#include "test_files.h"

namespace talvor {
namespace {

using test::convert;
using test::crlfLines;
using test::drawingWith;
using test::Dxf;
using test::lineRecords;

// HEADER, TABLES, BLOCKS (with a LINE of its own), ENTITIES, OBJECTS.
Dxf fullHead(std::string_view seed = "50") {
    // The handles written here are 2, 10, 20, 21 and 22, so 22 is the highest one outside the
    // entities, and the tests below rely on that number. A handle added here above 22 moves their
    // expected values. The LINE in the block is 500 long, so it would come out in pieces if the
    // converter took it for one of the entities.
    Dxf d;
    d.section("HEADER").pair(9, "$ACADVER").pair(1, "AC1015").pair(9, "$HANDSEED").pair(5, seed).endsec();
    d.section("TABLES").pair(0, "TABLE").pair(2, "LAYER").pair(5, "2").pair(0, "LAYER").pair(5, "10");
    d.pair(2, "CUT").pair(0, "ENDTAB").endsec();
    d.section("BLOCKS").pair(0, "BLOCK").pair(5, "20").pair(2, "B").line(0, 0, 500, 0, "21");
    d.pair(0, "ENDBLK").pair(5, "22").endsec();
    // The ENTITIES section is left open here: the caller adds the entities and must close it with
    // ENDSEC. Used alone, the text serves as the expected start of an output.
    return d.section("ENTITIES");
}

// The DICTIONARY after the entities has handle C, which is below 22, so the tail leaves the
// highest handle of the drawing as the head set it.
std::string fullDrawing(const std::string& entities, std::string_view seed = "50") {
    return fullHead(seed)
        .raw(entities)
        .endsec()
        .section("OBJECTS")
        .pair(0, "DICTIONARY")
        .pair(5, "C")
        .endsec()
        .eof()
        .text();
}

TEST(SectionPasses, HeadTailAndOtherEntitiesAreCopiedUnchanged) {
    // POLYLINE, VERTEX and SEQEND count as one entity each, which with the CIRCLE and the lower
    // case "line" makes the 5 copied ones expected below.
    const std::string others = Dxf()
                                   .pair(0, "CIRCLE").pair(5, "30").pair(8, "CUT").pair(10, "1").pair(40, "2")
                                   .pair(0, "POLYLINE").pair(5, "31").pair(66, "1")
                                   .pair(0, "VERTEX").pair(5, "32").pair(0, "SEQEND").pair(5, "33")
                                   .pair(0, "line").pair(5, "34").pair(10, "1")
                                   .raw("0\r\nLINE\r\n 10\r\n1\r\n")
                                   .text();
    const std::string input = fullDrawing(others);
    const auto result = convert(input);
    ASSERT_FALSE(result.error) << result.error->text();
    // Comparing the whole text also covers the header: no segment is added, so the seed has to
    // stay at 50 as well.
    EXPECT_EQ(result.output, input);
    // "line" is no LINE; the unpadded "0" is, and too short for a bridge it stays as it was.
    EXPECT_EQ(result.stats.entitiesCopied, 5u);
    EXPECT_EQ(result.stats.lineEntities, 1u);
}

TEST(SectionPasses, OnlyTheFirstEntitiesSectionIsConverted) {
    // This LINE is 500 long, so that converting the second section by mistake would cut it and
    // change the end of the output.
    const std::string second = Dxf().section("ENTITIES").line(0, 0, 500, 0, "99").endsec().text();
    const std::string input =
        Dxf().section("ENTITIES").line(0, 0, 10, 0).endsec().raw(second).eof().raw("  0\r\nJUNK\r\n").text();
    const auto result = convert(input);
    ASSERT_FALSE(result.error);
    const std::string head = Dxf().section("ENTITIES").text();
    // Only the text before and after the first LINE is compared, so this test does not depend on
    // how the LINE itself is written.
    EXPECT_TRUE(result.output.starts_with(head));
    // The second section and the end marker as they were; what follows EOF is dropped.
    EXPECT_TRUE(result.output.ends_with(Dxf().endsec().raw(second).eof().text()));
    EXPECT_EQ(result.stats.lineEntities, 1u);
    // A BLOCKS LINE, like the second section's, is left alone.
    const auto withBlocks = convert(fullDrawing(Dxf().line(0, 0, 10, 0).text()));
    // The expected start runs from HEADER up to the opening of ENTITIES, so it includes the 500
    // long LINE of the block. The LINE among the entities is only 10 long and gets no new segment,
    // which keeps the seed unchanged too.
    EXPECT_TRUE(withBlocks.output.starts_with(fullHead().text()));
}

TEST(SectionPasses, AnyInputLineEndComesOutAsCrLf) {
    for (const char* end : {"\n", "\r", "\r\n"}) {
        // The layer name has bytes above 0x7F, which must come out just as they went in: only the
        // line ends may differ between input and output.
        const std::string input = Dxf(end).section("ENTITIES").pair(0, "CIRCLE").pair(8, "\x83\x8C\x83\x43\x83\x84")
                                      .endsec().eof().text();
        const auto result = convert(input);
        ASSERT_FALSE(result.error) << result.error->text();
        EXPECT_EQ(result.output, Dxf().section("ENTITIES").pair(0, "CIRCLE").pair(8, "\x83\x8C\x83\x43\x83\x84")
                                     .endsec().eof().text());
    }
}

// The handle given to the second segment of the last LINE, the first new one.
std::string firstNewHandle(const std::string& input) {
    // A failed conversion comes back as text, so a case that compares handles shows the error
    // message in its failure. "none" means that the LINE was not cut. The inputs put the LINE to
    // be cut last, because the last record is the one looked at.
    const auto result = convert(input);
    if (result.error) return "error: " + result.error->text();
    const auto records = lineRecords(result.output);
    return records.size() < 2 ? "none" : records.back().handle;
}

TEST(HandleScan, NewHandlesStartAboveEveryHandleOfTheFile) {
    // 150 long: one bridge, two segments; the first keeps the LINE's own handle.
    const auto bridged = [](std::string_view handle = "A") { return Dxf().line(0, 0, 150, 0, handle).text(); };
    // Each expected handle is the highest one in the input plus one, in upper case hexadecimal:
    // 1F, 2A and 10 give 2B, and FFF gives 1000. Handles count wherever they stand, in tables as
    // well as in entities, and under group 105 as well as 5. The header's seed does not count, and
    // 7G is passed over because it is no hexadecimal number, which leaves A and so B. 1FFFFFFFF
    // needs 33 bits, so a 32 bit counter would fail that case.
    const struct {
        const char* name;
        std::string input;
        const char* first;
    } cases[] = {
        {"entities 1F 2A 10",
         drawingWith(Dxf().pair(0, "POINT").pair(5, "1F").pair(0, "POINT").pair(5, "2A").text() + bridged("10")),
         "2B"},
        {"lower case", drawingWith(Dxf().pair(0, "POINT").pair(5, "2a").text() + bridged()), "2B"},
        {"only the LINE's handle", drawingWith(bridged()), "B"},
        {"a table handle above the entities'", fullDrawing(bridged("3")), "23"},
        {"group 105 counts", fullDrawing(Dxf().pair(0, "DIMSTYLE").pair(105, "FFF").text() + bridged()), "1000"},
        {"the header's seed is no handle", fullDrawing(bridged(), "FFFF"), "23"},
        {"an entity named SECTION hides no handle",
         drawingWith(Dxf().pair(0, "SECTION").pair(2, "HEADER").pair(5, "7F").text() + bridged()), "80"},
        {"a seed's name in an entity hides no handle",
         drawingWith(Dxf().pair(0, "POINT").pair(9, "$HANDSEED").pair(5, "7F").text() + bridged()), "80"},
        {"blanks around a handle", drawingWith(Dxf().pair(0, "POINT").pair(5, "  7F ").text() + bridged()), "80"},
        {"not hexadecimal", drawingWith(Dxf().pair(0, "POINT").pair(5, "7G").text() + bridged()), "B"},
        {"above 32 bits", drawingWith(Dxf().pair(0, "POINT").pair(5, "1FFFFFFFF").text() + bridged()), "200000000"},
        {"padded codes", drawingWith(Dxf().raw("0\r\nPOINT\r\n5 \r\n7F\r\n").text() + bridged()), "80"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstNewHandle(c.input), c.first) << c.name;
}

TEST(HandleScan, HandlesAreConsecutiveInWritingOrder) {
    // 3E8 is the highest handle. The 300 long LINE gets two bridges and so three segments: 1, 3E9
    // and 3EA. The 10 long one stays whole as 2, and the 150 long one becomes 3 and 3EB. Numbering
    // goes on from one LINE to the next without a gap.
    const auto result = convert(drawingWith(Dxf().pair(0, "POINT").pair(5, "3E8").line(0, 0, 300, 0, "1")
                                                .line(0, 0, 10, 0, "2").line(0, 0, 150, 0, "3").text()));
    std::vector<std::string> handles;
    for (const auto& r : lineRecords(result.output)) handles.push_back(r.handle);
    EXPECT_EQ(handles, (std::vector<std::string>{"1", "3E9", "3EA", "2", "3", "3EB"}));
}

TEST(HandleScan, ALineWithTwoHandleGroupsGivesEachNewSegmentOne) {
    // Both group 5 values count in the scan, so 55 is the highest handle and the new segments get
    // 56 and 57.
    const auto result = convert(drawingWith(Dxf().pair(0, "LINE").pair(5, "50").pair(5, "55").pair(10, "0")
                                                .pair(20, "0").pair(11, "300").pair(21, "0").text()));
    ASSERT_FALSE(result.error);
    const auto records = lineRecords(result.output);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value(5), "50");
    // The count compares the code as it is written, padded to three columns. A new segment that
    // kept the second group 5 of its source would show 2 here and would carry a handle already in
    // use.
    for (const std::size_t i : {1, 2}) {
        EXPECT_EQ(std::count_if(records[i].groups.begin(), records[i].groups.end(),
                                [](const auto& g) { return g.first == "  5"; }), 1) << i;
    }
    EXPECT_EQ(records[1].handle, "56");
    EXPECT_EQ(records[2].handle, "57");
}

TEST(HandleScan, ALineWithoutAHandleGivesItsSegmentsNone) {
    // An R12 drawing that uses no handles stays without: header and segments alike.
    const std::string input = Dxf().section("HEADER").pair(9, "$ACADVER").pair(1, "AC1009").endsec()
                                  .section("ENTITIES").line(0, 0, 300, 0).endsec().eof().text();
    // Without a handle on the LINE there is nothing to replace in the copies, and adding handles
    // to some entities of such a drawing would mix the two kinds. The three records show that the
    // LINE was cut all the same.
    const auto result = convert(input);
    ASSERT_FALSE(result.error);
    const auto records = lineRecords(result.output);
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) EXPECT_EQ(r.value(5), "-");
    EXPECT_TRUE(result.output.starts_with(Dxf().section("HEADER").pair(9, "$ACADVER").pair(1, "AC1009").text()));
}

TEST(HandleScan, ASecondRunNumbersAboveTheFirst) {
    // The first run leaves the segments 3, 23 and 24, so 24 is the highest handle when the second
    // run starts. The middle segment keeps 23 and its two new pieces get 25 and 26. Had the second
    // run started from the drawing's 22 again, it would have handed out 23 and 24 twice.
    const auto first = convert(fullDrawing(Dxf().line(0, 0, 300, 0, "3").text()));
    const auto second = convert(first.output);
    ASSERT_FALSE(second.error);
    const auto before = lineRecords(first.output);
    const auto after = lineRecords(second.output);
    // The pieces 37.5, 215 and 37.5 long: the middle one gets two bridges.
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(before[1].handle, "23");
    EXPECT_EQ(before[2].handle, "24");
    EXPECT_EQ(after[1].handle, "23");
    EXPECT_EQ(after[2].handle, "25");
}

TEST(HandleScan, SeedIsRaisedAboveTheLastNewHandle) {
    const struct {
        const char* seed;
        const char* written;
    } cases[] = {
        {"10", "25"},    // below: 22 is the highest handle, two new ones end at 24
        {"24", "25"},    // equal to the last new handle
        {"25", "25"},    // already above
        {"FFFF", "FFFF"},
        {"xyz", "xyz"},  // not a handle: left as it was
    };
    // The new segments take 23 and 24, so the seed has to be at least 25, the next free handle. A
    // seed that is already high enough is kept, since lowering it could offer handles that the
    // drawing had set aside.
    for (const auto& c : cases) {
        const auto result = convert(fullDrawing(Dxf().line(0, 0, 300, 0, "3").text(), c.seed));
        const auto lines = crlfLines(result.output);
        EXPECT_EQ(lines[9], "$HANDSEED");
        EXPECT_EQ(lines[11], c.written) << c.seed;
    }
    // Without new segments the header is not touched.
    const std::string input = fullDrawing(Dxf().pair(0, "POINT").text(), "1");
    // The seed 1 is far below the highest handle 22 and still stays: it is raised only when the
    // conversion itself adds handles.
    EXPECT_EQ(convert(input).output, input);
}

TEST(ConversionErrors, SayWhatAndWhere) {
    const std::string bad = Dxf().pair(0, "LINE").pair(10, "1,5").text();
    Dxf hugeLine;
    hugeLine.pair(0, "LINE");
    for (int i = 0; i < 5000; ++i) hugeLine.pair(1000, std::string(1000, 'x'));
    const struct {
        const char* name;
        std::string input;
        ErrorKind kind;
        std::uint64_t line;
    } cases[] = {
        {"empty file", "", ErrorKind::NoEntitiesSection, 0},
        {"no ENDSEC", Dxf().section("ENTITIES").line(0, 0, 1, 0).text(), ErrorKind::NoEntitiesEnd, 16},
        {"no EOF", Dxf().section("ENTITIES").endsec().text(), ErrorKind::NoEndOfFile, 6},
        {"code without value", Dxf().section("ENTITIES").endsec().raw("  0\r\n").text(), ErrorKind::NoEndOfFile, 7},
        {"bad coordinate", drawingWith(bad), ErrorKind::BadCoordinate, 8},
        {"empty coordinate", drawingWith(Dxf().pair(0, "LINE").pair(21, "").text()), ErrorKind::BadCoordinate, 8},
        {"infinite result", drawingWith(Dxf().line(-1e308, 0, 1e308, 0).text()), ErrorKind::CoordinateOverflow, 5},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\x01\x02", 24), ErrorKind::BinaryDxf, 1},
        {"UTF-16", std::string("\xFF\xFE\x20\0\x30\0\r\0\n\0", 10), ErrorKind::NotTextDxf, 1},
        {"a NUL byte", drawingWith(Dxf().pair(0, "POINT").pair(8, std::string("A\0B", 3)).text()),
         ErrorKind::NotTextDxf, 8},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ErrorKind::NotTextDxf, 1},
        {"first line no code", "<html>\n<body>\n", ErrorKind::NotTextDxf, 1},
        {"code not a number", drawingWith(Dxf().pair(0, "POINT").raw(" 1O\r\n5\r\n").text()),
         ErrorKind::BadGroupCode, 7},
        {"LINE too large", drawingWith(hugeLine.text()), ErrorKind::EntityTooLarge, 5},
        {"handle beyond 64 bits", drawingWith(Dxf().pair(0, "POINT").pair(5, "10000000000000000").text()),
         ErrorKind::HandleTooLarge, 8},
        {"no room for new handles",
         drawingWith(Dxf().pair(0, "POINT").pair(5, "FFFFFFFFFFFFFFFF").line(0, 0, 150, 0, "1").text()),
         ErrorKind::HandleTooLarge, 0},
    };
    for (const auto& c : cases) {
        const auto result = convert(c.input);
        ASSERT_TRUE(result.error) << c.name;
        EXPECT_EQ(result.error->kind, c.kind) << c.name << ": " << result.error->text();
        EXPECT_EQ(result.error->line, c.line) << c.name;
        // Faults are found while scanning, before a byte is written.
        EXPECT_EQ(result.output, "") << c.name;
    }
}

// An entity of a chosen kind whose data make no curve is copied as it is and
// named with its kind, its line and why; never "the drawing has none".
TEST(ConversionWarnings, EntitiesThatMakeNoCurveAreNamed) {
    const struct {
        const char* name;
        std::string entity;
        std::string warning;
    } cases[] = {
        {"knots for the points", Dxf().pair(0, "SPLINE").pair(71, "3").pair(40, "0").pair(40, "0").pair(40, "0")
                                      .pair(40, "1").pair(40, "1").pair(40, "1").pair(10, "0").pair(20, "0")
                                      .pair(10, "100").pair(20, "0").pair(10, "200").pair(20, "50").text(),
         "1 SPLINE at line 5 not bridged: 6 knots for 3 control points of degree 3"},
        {"a circle of no radius", Dxf().pair(0, "CIRCLE").pair(10, "0").pair(20, "0").pair(40, "0").text(),
         "1 CIRCLE at line 5 not bridged: its radius is not above 0"},
        {"a polyline of one vertex", Dxf().pair(0, "LWPOLYLINE").pair(90, "1").pair(10, "0").pair(20, "0").text(),
         "1 LWPOLYLINE at line 5 not bridged: it has fewer than two vertices"},
    };
    BridgeSettings all;
    all.kinds = CurveKinds::all();
    for (const auto& c : cases) {
        const std::string input = drawingWith(c.entity);
        const auto result = convert(input, all);
        ASSERT_FALSE(result.error) << c.name;
        EXPECT_EQ(result.output, input) << c.name;
        EXPECT_EQ(runWarnings(result.stats, all), std::vector<std::string>{c.warning}) << c.name;
    }
}

// A drawing of a header or blocks alone is copied as it is, with a warning; one
// that ends before its end-of-file marker still fails.
TEST(ConversionWarnings, ADrawingWithoutEntitiesIsCopied) {
    const std::string blocksOnly = Dxf().section("HEADER").endsec().section("BLOCKS").pair(0, "BLOCK").pair(2, "B")
                                       .line(0, 0, 300, 0).pair(0, "ENDBLK").endsec().eof().text();
    BridgeSettings blocks;
    blocks.blocks = true;
    for (const BridgeSettings& settings : {BridgeSettings{}, blocks}) {
        const auto result = convert(blocksOnly, settings);
        ASSERT_FALSE(result.error) << result.error->text();
        EXPECT_EQ(result.output, blocksOnly);
        EXPECT_EQ(runWarnings(result.stats, settings),
                  std::vector<std::string>{"the drawing has no ENTITIES section: it was copied as it is"});
    }
    const auto cut = convert(Dxf().section("BLOCKS").endsec().text());
    ASSERT_TRUE(cut.error);
    EXPECT_EQ(cut.error->kind, ErrorKind::NoEntitiesSection);
}

// Blocks left as they are that model space inserts, directly or through other
// blocks, and that hold cut geometry of the kinds chosen are counted; the drawing
// is copied as it is all the same.
TEST(ConversionWarnings, InsertedBlocksThatCutAreCounted) {
    const auto block = [](std::string_view name, const std::string& body) {
        return Dxf().pair(0, "BLOCK").pair(2, name).pair(10, "0").pair(20, "0").raw(body).pair(0, "ENDBLK").text();
    };
    const auto insert = [](std::string_view name, bool paper = false) {
        Dxf d;
        d.pair(0, "INSERT");
        if (paper) d.pair(67, "1");
        return d.pair(2, name).pair(10, "5").pair(20, "5").text();
    };
    const std::string cuts = block("Part", Dxf().line(0, 0, 300, 0).text());
    const std::string circle = block("Hole", Dxf().pair(0, "CIRCLE").pair(8, "CUT").pair(40, "3").text());
    const std::string nests = block("Nest", insert("part"));  // names compare without regard to case
    const std::string text = block("Label", Dxf().pair(0, "TEXT").pair(1, "x").text());
    const struct {
        const char* name;
        std::string blocks, entities;
        std::vector<std::string> warnings;
    } cases[] = {
        {"one", cuts, insert("Part"), {"inserted block Part holds cut geometry that is not bridged: see --blocks"}},
        {"through another, and itself", cuts + nests, insert("Nest") + insert("Part") + insert("Nest"),
         {"2 inserted blocks hold cut geometry that is not bridged (the first, Nest): see --blocks"}},
        {"not inserted", cuts, "", {}},
        {"in paper space only", cuts, insert("Part", true), {}},
        {"a kind not chosen, or no cut", circle + text, insert("Hole") + insert("Label"), {}},
    };
    for (const auto& c : cases) {
        const std::string input = Dxf().section("BLOCKS").raw(c.blocks).endsec().section("ENTITIES").raw(c.entities)
                                      .line(0, 0, 300, 0).endsec().eof().text();
        const auto result = convert(input);
        ASSERT_FALSE(result.error) << c.name << ": " << result.error->text();
        EXPECT_EQ(runWarnings(result.stats, {}), c.warnings) << c.name;
        EXPECT_TRUE(result.output.starts_with(Dxf().section("BLOCKS").raw(c.blocks).endsec().text())) << c.name;
        BridgeSettings blocks;
        blocks.blocks = true;
        EXPECT_EQ(runWarnings(convert(input, blocks).stats, blocks), std::vector<std::string>{}) << c.name;
    }
}

// A closed contour, or a closed curve alone, that keeps no gap is a part that
// falls, told with its reason and where the first is; an open one, a bridged one
// and a hole's slug that --holes skip leaves are not.
TEST(ConversionWarnings, PartsThatWouldFallAreCounted) {
    const auto rectangle = [](double x, double y, double w, double h) {
        return Dxf().line(x, y, x + w, y).line(x + w, y, x + w, y + h).line(x + w, y + h, x, y + h).line(x, y + h, x, y).text();
    };
    const std::string circle = Dxf().pair(0, "CIRCLE").pair(8, "CUT").pair(10, "20").pair(20, "30").pair(40, "10").text();
    BridgeSettings contours;
    contours.kinds = CurveKinds::all();
    contours.contours = true;
    BridgeSettings alone;
    alone.kinds = CurveKinds::all();
    BridgeSettings corners = contours;
    corners.cornerClearance = 150;
    BridgeSettings holes = contours;
    holes.skipHoles = true;
    const struct {
        const char* name;
        std::string entities;
        BridgeSettings settings;
        std::string falls;  // empty: none
    } cases[] = {
        {"a small part", rectangle(0, 0, 20, 10), contours,
         "1 part would fall free: too short for a bridge (threshold 1); it is at (0, 0) on layer CUT"},
        {"a circle alone", circle, alone, "1 part would fall free: too short for a bridge (threshold 1); it is at (30, 30) on layer CUT"},
        {"two, and one held", rectangle(0, 0, 20, 10) + rectangle(100, 0, 300, 200) + circle, contours,
         "2 parts would fall free: 2 too short for a bridge (threshold 1); the first at (0, 0) on layer CUT"},
        {"bridges all at corners", rectangle(0, 0, 300, 200), corners,
         "1 part would fall free: whose bridges were left out by the corner clearance; it is at (0, 0) on layer CUT"},
        {"an open line", Dxf().line(0, 0, 20, 0).text(), contours, ""},
        {"a hole skipped", rectangle(0, 0, 300, 200) + rectangle(100, 50, 20, 10), holes, ""},
    };
    for (const auto& c : cases) {
        const auto result = convert(drawingWith(c.entities), c.settings);
        ASSERT_FALSE(result.error) << c.name << ": " << result.error->text();
        const std::vector<std::string> warnings = runWarnings(result.stats, c.settings);
        const auto told = std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("fall free") != std::string::npos; });
        EXPECT_EQ(told == warnings.end() ? "" : *told, c.falls) << c.name;
    }
}

// A POLYLINE of `points` (x, y, z, vertex flags) with the header's flags.
std::string polylineOf(int flags, const std::vector<std::array<double, 4>>& points) {
    Dxf d;
    d.pair(0, "POLYLINE").pair(8, "CUT").pair(66, "1").pair(10, "0").pair(20, "0").pair(30, "0")
        .pair(70, std::to_string(flags));
    for (const auto& [x, y, z, f] : points) {
        d.pair(0, "VERTEX").pair(8, "CUT").pair(10, Dxf::num(x)).pair(20, Dxf::num(y)).pair(30, Dxf::num(z))
            .pair(70, std::to_string(static_cast<int>(f)));
    }
    return d.pair(0, "SEQEND").pair(8, "CUT").text();
}

// The groups of each POLYLINE and VERTEX of an output, in order.
std::vector<std::vector<std::pair<int, std::string>>> polylineRecords(const std::string& output) {
    std::vector<std::vector<std::pair<int, std::string>>> records;
    std::istringstream in(output);
    std::string code, value;
    bool inside = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            inside = value == "POLYLINE" || value == "VERTEX";
            if (inside) records.emplace_back();
        }
        if (inside) records.back().emplace_back(group, value);
    }
    return records;
}

std::string valueOf(const std::vector<std::pair<int, std::string>>& record, int group) {
    for (const auto& [g, v] : record) {
        if (g == group) return v;
    }
    return {};
}

// Flat 3-D polylines are bridged as 2-D ones, their pieces 3-D with the same flags
// and Z; fitted 2-D ones along the path readers draw; a 3-D one that leaves its
// plane is named.
TEST(ConversionPolylines, FlatThreeDAndFittedPolylinesAreBridged) {
    BridgeSettings polylines;
    polylines.kinds = CurveKinds::all();
    const std::string flat = polylineOf(8, {{0, 0, 5, 32}, {300, 0, 5, 32}, {300, 200, 5, 32}});
    const auto lifted = convert(drawingWith(flat), polylines);
    ASSERT_FALSE(lifted.error);
    EXPECT_GT(lifted.stats.bridgesMade, 0u);
    for (const auto& record : polylineRecords(lifted.output)) {
        const bool header = record.front().second == "POLYLINE";
        EXPECT_EQ(valueOf(record, 70), header ? "8" : "32");
        if (!header) {
            EXPECT_EQ(valueOf(record, 30), "5");
        }
    }
    const auto steep = convert(drawingWith(polylineOf(8, {{0, 0, 0, 32}, {300, 0, 7, 32}})), polylines);
    ASSERT_FALSE(steep.error);
    EXPECT_EQ(steep.stats.bridgesMade, 0u);
    EXPECT_EQ(runWarnings(steep.stats, polylines),
              std::vector<std::string>{"1 POLYLINE at line 5 not bridged: its vertices do not share one Z: it is no flat outline"});
    // A spline-fitted 3-D one that is not flat is said so too, not left without a word.
    const auto fittedSteep = convert(drawingWith(polylineOf(8 | 4, {{0, 0, 0, 8}, {300, 0, 7, 8}, {300, 200, 0, 8}})), polylines);
    ASSERT_FALSE(fittedSteep.error);
    EXPECT_EQ(runWarnings(fittedSteep.stats, polylines),
              std::vector<std::string>{"1 POLYLINE at line 5 not bridged: its vertices do not share one Z: it is no flat outline"});
    // Spline-fitted: the frame (16) is left out, the spline's vertices (8) joined by straight steps.
    const std::string fitted = polylineOf(4, {{0, 0, 0, 16}, {150, 300, 0, 16}, {300, 0, 0, 16}, {0, 0, 0, 8},
                                              {100, 100, 0, 8}, {200, 100, 0, 8}, {300, 0, 0, 8}});
    const auto spline = convert(drawingWith(fitted), polylines);
    ASSERT_FALSE(spline.error);
    EXPECT_GT(spline.stats.bridgesMade, 0u);
    for (const auto& record : polylineRecords(spline.output)) {
        const int flags = std::stoi(valueOf(record, 70));
        EXPECT_EQ(flags & (2 | 4 | 8 | 16), 0) << "a piece is a plain 2-D polyline of the path";
        if (record.front().second == "VERTEX") {
            EXPECT_NE(valueOf(record, 20), "300");  // no frame vertex
        }
    }
}

// A record too large to hold is named by its own kind, whatever kind it is.
TEST(ConversionErrors, ATooLargeEntityIsNamedByItsKind) {
    for (const char* kind : {"LINE", "SPLINE"}) {
        Dxf huge;
        huge.pair(0, kind);
        for (int i = 0; i < 5000; ++i) huge.pair(1000, std::string(1000, 'x'));
        BridgeSettings all;
        all.kinds = CurveKinds::all();
        const auto result = convert(drawingWith(huge.text()), all);
        ASSERT_TRUE(result.error) << kind;
        EXPECT_TRUE(result.error->text().starts_with(std::string("in.dxf:5: an entity is too large: the ") + kind +
                                                     " is longer than"))
            << result.error->text();
    }
}

TEST(ConversionErrors, TextNamesFileLineAndValue) {
    // The name in the message is the one that convert passes in. The group code is quoted with its
    // padding, as it stands in the drawing.
    const auto result = convert(drawingWith(Dxf().pair(0, "LINE").pair(10, "1,5").text()));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->text(), "in.dxf:8: a LINE coordinate is not a number: group \" 10\" has \"1,5\"");
}

// Refuses every write from the first one on, so the converter meets the failure as soon as it
// hands over any bytes.
class FailingSink final : public ByteSink {
public:
    bool write(const char*, std::size_t) override { return false; }
    std::string errorText() const override { return "No space left on device"; }
};

TEST(ConversionErrors, AFailedWriteIsReported) {
    std::string entities;
    for (int i = 0; i < 5000; ++i) entities += Dxf().line(0, 0, 1000, 0).text();
    const std::string input = drawingWith(entities);
    // The converter is called directly here, since the convert helper supplies a sink that keeps
    // its bytes in memory. The call also leaves out the statistics, which are optional.
    MemorySource source(input);
    FailingSink sink;
    const auto error = convertDxf(source, sink, {}, "in.dxf");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::CannotWriteOutput);
    // The sink's own words have to reach the error unchanged, so that the user learns the reason.
    EXPECT_EQ(error->detail, "No space left on device");
}

// A BLOCKS section that a new SECTION ends without its ENDSEC ends there with
// --blocks too: the option never changes which ENTITIES section is converted.
TEST(BlocksSection, EndsWhereTheNextSectionStarts) {
    // The block holds no LINE, so the option has nothing of its own to convert and the two outputs
    // can be compared byte for byte. The second ENTITIES section has a LINE of another length, so
    // choosing the wrong section changes both the output and the count of bridges.
    const std::string drawing = test::Dxf()
                                    .section("BLOCKS")
                                    .pair(0, "BLOCK").pair(2, "TAB").pair(0, "ENDBLK")
                                    .section("ENTITIES")
                                    .line(0, 0, 300, 0)
                                    .endsec()
                                    .section("ENTITIES")
                                    .line(0, 0, 900, 0)
                                    .endsec()
                                    .eof()
                                    .text();
    BridgeSettings blocks;
    blocks.blocks = true;
    const test::Converted without = test::convert(drawing);
    const test::Converted with = test::convert(drawing, blocks);
    ASSERT_FALSE(without.error);
    ASSERT_FALSE(with.error);
    EXPECT_EQ(without.stats.bridgesMade, 2u);  // the 300 long LINE of the first ENTITIES
    EXPECT_EQ(with.output, without.output);
}

// The insert that ends the ENTITIES section counts as every other does: a
// drawing whose only insert is its last entity gets its block bridged.
TEST(BlocksSection, TheLastInsertOfTheSectionIsSeen) {
    for (const bool otherFirst : {false, true}) {
        test::Dxf d;
        d.section("BLOCKS");
        for (const char* name : {"OTHER", "PART"}) d.pair(0, "BLOCK").pair(2, name).line(0, 0, 300, 0).pair(0, "ENDBLK");
        d.endsec().section("ENTITIES");
        if (otherFirst) d.pair(0, "INSERT").pair(2, "OTHER").pair(10, "0").pair(20, "0");
        d.pair(0, "INSERT").pair(2, "PART").pair(10, "0").pair(20, "0");
        const std::string drawing = d.endsec().eof().text();
        BridgeSettings blocks;
        blocks.blocks = true;
        const test::Converted with = test::convert(drawing, blocks);
        ASSERT_FALSE(with.error);
        EXPECT_EQ(with.stats.blocksBridged, otherFirst ? 2u : 1u) << otherFirst;
        EXPECT_EQ(with.stats.bridgesMade, otherFirst ? 4u : 2u) << otherFirst;
    }
}

// A block is bridged as its parts are cut: at the scale model space shows it
// (through every block that inserts it), its bridges counted once a part; where
// its inserts disagree on the scale it is left as it is, and a warning says why.
TEST(BlocksSection, ScaledInsertsGetGapsOfTheSheetsWidth) {
    struct Insert {
        const char* block;
        const char* x;
        const char* y;
        int columns = 1, rows = 1;
    };
    struct Case {
        const char* name;
        std::vector<Insert> modelSpace;
        std::vector<Insert> inOuter;  // what the block OUTER inserts
        double gap;                   // in PART's own units; 0: PART left as it is
        std::uint64_t parts, bridges;
        const char* warning;
    };
    // PART is one LINE 300 long: 2 bridges at scale 1, 4 at 2 (600 long), 1 at 0.5.
    const Case cases[] = {
        {"once", {{"PART", "1", "1"}}, {}, 5, 1, 2, nullptr},
        {"twice as large", {{"PART", "2", "2"}}, {}, 2.5, 1, 4, nullptr},
        {"mirrored, half as large", {{"PART", "-0.5", "0.5"}}, {}, 10, 1, 1, nullptr},
        {"three parts alike", {{"PART", "2", "2"}, {"PART", "2", "-2"}, {"PART", "-2", "2"}}, {}, 2.5, 3, 12, nullptr},
        {"an array of 2 by 3", {{"PART", "1", "1", 2, 3}}, {}, 5, 6, 12, nullptr},
        {"through a block at 0.5", {{"OUTER", "0.5", "0.5"}}, {{"PART", "4", "4"}, {"PART", "4", "4"}}, 2.5, 2, 8, nullptr},
        {"scales that differ", {{"PART", "1", "1"}, {"PART", "2", "2"}, {"PART", "0.5", "0.5"}}, {}, 0, 0, 0,
         "block PART not bridged: its inserts scale it differently (1, 2 and 0.5)"},
        {"differ through a block", {{"PART", "1", "1"}, {"OUTER", "1", "1"}}, {{"PART", "3", "3"}}, 0, 0, 0,
         "block PART not bridged: its inserts scale it differently (1 and 3)"},
        {"uneven", {{"PART", "2", "1"}}, {}, 0, 0, 0,
         "block PART not bridged: an insert scales it unevenly (2 along X, 1 along Y)"},
        {"scale 0", {{"PART", "0", "0"}}, {}, 0, 0, 0, "block PART not bridged: an insert scales it by 0"},
        {"in a loop", {{"OUTER", "1", "1"}}, {{"PART", "1", "1"}, {"OUTER", "1", "1"}}, 0, 0, 0,
         "2 blocks not bridged (the first, PART: it is placed through blocks that insert each other in a loop)"},
    };
    const auto inserts = [](test::Dxf& d, const std::vector<Insert>& list) {
        for (const Insert& i : list) {
            d.pair(0, "INSERT").pair(8, "0").pair(2, i.block).pair(10, "0").pair(20, "0").pair(41, i.x).pair(42, i.y);
            if (i.columns > 1) d.pair(70, std::to_string(i.columns)).pair(71, std::to_string(i.rows));
        }
    };
    for (const Case& c : cases) {
        test::Dxf d;
        d.section("BLOCKS").pair(0, "BLOCK").pair(2, "PART").line(0, 0, 300, 0).pair(0, "ENDBLK");
        d.pair(0, "BLOCK").pair(2, "OUTER");
        inserts(d, c.inOuter);
        d.pair(0, "ENDBLK").endsec().section("ENTITIES");
        inserts(d, c.modelSpace);
        const std::string drawing = d.endsec().eof().text();
        BridgeSettings blocks;
        blocks.blocks = true;
        for (const bool contours : {false, true}) {
            blocks.contours = contours;
            const test::Converted with = test::convert(drawing, blocks);
            ASSERT_FALSE(with.error) << c.name;
            EXPECT_EQ(with.stats.bridgesMade, c.bridges) << c.name << contours;
            EXPECT_EQ(with.stats.bridged[0], c.parts) << c.name << contours;
            const std::vector<test::LineRecord> pieces = test::lineRecords(with.output, "BLOCKS");
            if (c.gap == 0) {
                EXPECT_EQ(with.output, drawing) << c.name;
                const std::vector<std::string> warnings = runWarnings(with.stats, blocks);
                EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end())
                    << c.name << ": " << (warnings.empty() ? "no warning" : warnings.front());
                continue;
            }
            ASSERT_GE(pieces.size(), 2u) << c.name;
            for (std::size_t k = 1; k < pieces.size(); ++k) EXPECT_NEAR(pieces[k].x1 - pieces[k - 1].x2, c.gap, 1e-9) << c.name;
        }
    }
}

// Lengths given in millimetres or inches go into the drawing's own units from its
// $INSUNITS; a drawing without units is taken as millimetres, and says so.
TEST(Units, GivenLengthsGoIntoTheDrawingsUnits) {
    struct Case {
        const char* name;
        std::optional<int> insunits;
        std::optional<LengthUnit> given;
        double length;                 // of the one LINE, in drawing units
        std::uint64_t bridges;
        double gap;                    // in drawing units
        bool noUnitsWarning;
    };
    const Case cases[] = {
        {"inches, lengths in mm", 1, LengthUnit::Millimetre, 10, 2, 5 / 25.4, false},  // 254 mm: two bridges
        {"inches, no --units", 1, std::nullopt, 10, 0, 0, false},                       // 10 < threshold 1
        {"millimetres, lengths in inches", 4, LengthUnit::Inch, 300, 0, 0, false},     // 11.8 in < 100 in
        {"metres, lengths in mm", 6, LengthUnit::Millimetre, 0.3, 2, 0.005, false},
        {"no units, lengths in inches", std::nullopt, LengthUnit::Inch, 5080, 2, 127, true},  // taken as mm
    };
    for (const Case& c : cases) {
        test::Dxf d;
        d.section("HEADER");
        if (c.insunits) d.pair(9, "$INSUNITS").pair(70, std::to_string(*c.insunits));
        d.endsec().section("ENTITIES").line(0, 0, c.length, 0).endsec().eof();
        BridgeSettings settings;
        settings.givenIn = c.given;
        const test::Converted run = test::convert(d.text(), settings);
        ASSERT_FALSE(run.error) << c.name;
        EXPECT_EQ(run.stats.bridgesMade, c.bridges) << c.name;
        const auto lines = test::lineRecords(run.output);
        for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_NEAR(lines[k].x1 - lines[k - 1].x2, c.gap, 1e-9) << c.name;
        const auto warnings = runWarnings(run.stats, settings);
        const bool told = std::any_of(warnings.begin(), warnings.end(),
                                      [](const std::string& w) { return w.starts_with("the drawing names no units"); });
        EXPECT_EQ(told, c.noUnitsWarning) << c.name;
    }
}

// Joined contours of real drawings: no piece is written of no length or without
// its control points, and a gap that only touches an entity at its end leaves it
// as it was (the repros of ../shared, where it is there).
TEST(ContourPieces, NoEmptyPiecesAndNoTouchingGaps) {
    const std::filesystem::path repro = std::filesystem::path(TALVOR_REALWORLD) / ".." / ".." / "repro";
    const std::filesystem::path lasersaur = std::filesystem::path(TALVOR_REALWORLD) / "lasersaur_MechParts-v14.03.dxf";
    if (!std::filesystem::exists(repro / "closed-spline-loop.dxf") || !std::filesystem::exists(lasersaur)) {
        GTEST_SKIP() << "../shared/repro or ../shared/realworld is absent";
    }
    BridgeSettings joined;
    joined.kinds = CurveKinds::all();
    joined.contours = true;
    BridgeSettings small = joined;  // as the repro's script converts it
    small.bridgeWidth = 1;
    small.thresholds = {20, 50, 100, 200, 400};
    small.edgeDistance = 5;
    const test::Converted loop = test::convert(test::readFile(repro / "closed-spline-loop.dxf"), small);
    ASSERT_FALSE(loop.error) << loop.error->text();
    // Every SPLINE written holds control points: a group 10 before the next entity.
    int splines = 0;
    for (std::size_t at = loop.output.find("SPLINE\r\n"); at != std::string::npos;
         at = loop.output.find("SPLINE\r\n", at + 1), ++splines) {
        const std::size_t next = loop.output.find("\r\n  0\r\n", at);
        EXPECT_NE(loop.output.substr(at, next - at).find("\r\n 10\r\n"), std::string::npos) << at;
    }
    EXPECT_EQ(splines, 13);  // the loop's 11 and the pieces its three gaps cut off, none empty
    // 46 of its 91 entities once held only a gap touching their end.
    const test::Converted parts = test::convert(test::readFile(lasersaur), joined);
    ASSERT_FALSE(parts.error);
    std::uint64_t bridged = 0;
    for (std::uint64_t n : parts.stats.bridged) bridged += n;
    EXPECT_EQ(bridged, 45u);
    EXPECT_EQ(parts.stats.bridgesMade, 39u);
}

}  // namespace
}  // namespace talvor
