#include "conversion_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "dxf_builder.h"
#include "file_io.h"
#include "parted_conversion.h"
#include "test_files.h"

namespace talvor {
namespace {

namespace fs = std::filesystem;

using test::MemoryFile;
using test::readFile;

// output is what the file holds after the run, whether the run succeeded or not. parts is expected
// to be 0 where a drawing was given back to the single pass.
struct Outcome {
    std::optional<ConversionError> error;
    std::string output;
    ConversionStats stats;
    std::size_t parts = 0;
};

class PartedConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("talvor-parts-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome convert(const fs::path& input, const BridgeSettings& settings, unsigned threads, std::size_t part) {
        const fs::path output = dir_ / "out.dxf";
        // The old content tells a run that left the output alone from one that wrote to it. The
        // temporary stream closes at the end of this statement, before the run starts.
        std::ofstream(output, std::ios::binary) << "old";
        ConversionRun run(settings, input.string(), output.string());
        run.setThreads(threads);
        run.setPartSize(part);
        // Members in braces are initialized from left to right, so run.run() has finished before
        // the totals and the part count are asked for. Keep error the first field of Outcome for
        // that reason.
        Outcome outcome{run.run(), {}, run.stats(), run.parts()};
        outcome.output = readFile(output);
        return outcome;
    }

    // One thread and many, parts of every size down to a few pairs: the same bytes, totals and faults.
    // `inParts` false: the drawing is one the parts give back to the single pass.
    void expectSameAtEveryCut(const fs::path& input, const BridgeSettings& settings, const std::string& label,
                              bool inParts = true) {
        const Outcome whole = convert(input, settings, 1, ConversionRun::kPartSize);
        for (const unsigned threads : {2u, 3u, 5u, 16u}) {
            for (const std::size_t part : {64u, 200u, 1024u, 8192u}) {
                const Outcome parted = convert(input, settings, threads, part);
                const std::string where = label + ", " + std::to_string(threads) + " threads, parts of " +
                                          std::to_string(part);
                ASSERT_EQ(parted.error.has_value(), whole.error.has_value()) << where;
                if (whole.error) {
                    EXPECT_EQ(parted.error->text(), whole.error->text()) << where;
                    EXPECT_EQ(parted.output, "old") << where;
                    continue;
                }
                ASSERT_EQ(parted.output, whole.output) << where;
                if (!inParts) {
                    EXPECT_EQ(parted.parts, 0u) << where;
                } else if (part < 1024 && threads > 2) {  // two threads look at the bridging first
                    EXPECT_GT(parted.parts, 3u) << where;
                }
                const ConversionStats& a = whole.stats;
                const ConversionStats& b = parted.stats;
                EXPECT_EQ(b.linesRead, a.linesRead) << where;
                EXPECT_EQ(b.lineEntities, a.lineEntities) << where;
                EXPECT_EQ(b.segmentsWritten, a.segmentsWritten) << where;
                EXPECT_EQ(b.piecesWritten, a.piecesWritten) << where;
                EXPECT_EQ(b.bridgesMade, a.bridgesMade) << where;
                EXPECT_EQ(b.bridgesLeftOut, a.bridgesLeftOut) << where;
                EXPECT_EQ(b.entitiesCopied, a.entitiesCopied) << where;
                EXPECT_EQ(b.paperSpaceLines, a.paperSpaceLines) << where;
                EXPECT_EQ(b.layersSkipped, a.layersSkipped) << where;
                EXPECT_EQ(b.bridged, a.bridged) << where;
                EXPECT_EQ(b.leftAlone, a.leftAlone) << where;
                EXPECT_EQ(b.longestCutAt, a.longestCutAt) << where;
                EXPECT_EQ(b.units, a.units) << where;
                EXPECT_EQ(b.bridgesOnSharedCuts, a.bridgesOnSharedCuts) << where;
                EXPECT_EQ(b.holesSkipped, a.holesSkipped) << where;
                EXPECT_EQ(b.partsUnbridged, a.partsUnbridged) << where;
                EXPECT_EQ(b.falls.total(), a.falls.total()) << where;
                EXPECT_EQ(b.falls.firstAt.has_value(), a.falls.firstAt.has_value()) << where;
                if (a.falls.firstAt && b.falls.firstAt) {
                    EXPECT_EQ(b.falls.firstAt->x, a.falls.firstAt->x) << where;
                    EXPECT_EQ(b.falls.firstAt->y, a.falls.firstAt->y) << where;
                }
            }
        }
    }

    // The stream closes before the path is returned, so the bytes are in the file when a run opens
    // it. A name used again replaces the earlier file.
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

// The header's $HANDSEED: below the handles, one above the highest, or far above it.
enum class Seed { Below, Exact, Loose };

// A drawing of every kind, handles, paper space, a polyline's vertices, texts
// and long values, in the line ends of `end`.
std::string mixedDrawing(std::mt19937& random, std::string_view end, int entities, Seed seed = Seed::Below) {
    std::uniform_real_distribution<double> coordinate(-500, 500);
    std::uniform_int_distribution<int> kind(0, 7);
    test::Dxf dxf{end};
    // The header comes before the entities, so the highest handle is not known when the seed is
    // written. This mark holds its place until the text is complete.
    constexpr std::string_view kSeedMark = "SEED-TO-COME";
    dxf.section("HEADER").pair(9, "$INSUNITS").pair(70, "4").pair(9, "$HANDSEED").pair(5, kSeedMark).endsec();
    dxf.section("ENTITIES");
    // Handles start at hex 30, above the seed of hex 20 used for Seed::Below, and rise by one with
    // each call of next().
    int handle = 0x30;
    const auto next = [&] {
        char text[16];
        std::snprintf(text, sizeof text, "%X", handle++);
        return std::string(text);
    };
    for (int i = 0; i < entities; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        switch (kind(random)) {
            case 0: dxf.line(x, y, coordinate(random), coordinate(random), next()); break;
            case 1: dxf.pair(0, "LINE").pair(8, "CUT").pair(67, "1").pair(10, test::Dxf::num(x)).pair(20, "0")
                        .pair(11, test::Dxf::num(y)).pair(21, "0"); break;
            case 2: dxf.pair(0, "CIRCLE").pair(5, next()).pair(8, "HOLES").pair(10, test::Dxf::num(x))
                        .pair(20, test::Dxf::num(y)).pair(40, "35"); break;
            case 3: dxf.pair(0, "ARC").pair(5, next()).pair(8, "CUT").pair(10, test::Dxf::num(x)).pair(20, "1")
                        .pair(40, "120").pair(50, "10").pair(51, "250"); break;
            case 4: dxf.pair(0, "LWPOLYLINE").pair(5, next()).pair(8, "CUT").pair(90, "3").pair(70, "1")
                        .pair(10, test::Dxf::num(x)).pair(20, "0").pair(42, "0.5").pair(10, "300").pair(20, "0")
                        .pair(10, "300").pair(20, test::Dxf::num(y)); break;
            // One entity over five records that each begin with code 0 and take a handle: a code 0
            // alone does not show where the next entity starts.
            case 5: dxf.pair(0, "POLYLINE").pair(5, next()).pair(8, "CUT").pair(66, "1").pair(70, "0")
                        .pair(0, "VERTEX").pair(5, next()).pair(10, test::Dxf::num(x)).pair(20, "0")
                        .pair(0, "VERTEX").pair(5, next()).pair(10, "0").pair(20, test::Dxf::num(y))
                        .pair(0, "VERTEX").pair(5, next()).pair(10, "250").pair(20, "250")
                        .pair(0, "SEQEND").pair(5, next()); break;
            // The text has 0 to 299 bytes, so some values are longer than a whole part of 64 or
            // 200 bytes.
            case 6: dxf.pair(0, "TEXT").pair(5, next()).pair(8, "NOTES").pair(10, "1").pair(20, "2")
                        .pair(1, std::string(static_cast<std::size_t>(random() % 300), 'x')); break;
            default: dxf.line(x, y, x + 450, y, next()).pair(999, "  0"); break;  // a comment that looks like a code
        }
    }
    dxf.endsec().section("OBJECTS").pair(0, "DICTIONARY").pair(5, "C").endsec().eof();
    std::string text = dxf.text();
    // With Exact, next() gives the handle after the last one used. FFFFF is far above anything
    // reached here: 300 entities of at most five handles each end below hex 610.
    const std::string value = seed == Seed::Below ? "20" : seed == Seed::Exact ? next() : "FFFFF";
    return text.replace(text.find(kSeedMark), kSeedMark.size(), value);
}

TEST_F(PartedConversionTest, WritesTheBytesOfOnePassAtEveryCut) {
    std::mt19937 random(20261223);
    BridgeSettings lines;
    BridgeSettings everything;
    everything.kinds = CurveKinds::all();
    everything.spacing = 150;
    everything.cornerClearance = 10;
    everything.kerf = 0.5;
    everything.layers = LayerFilter({"CUT*", "HOLES"}, {});
    // Planned for the whole drawing first, then cut in parts where the plan says.
    BridgeSettings contours;
    contours.kinds = CurveKinds::all();
    contours.contours = true;
    contours.thresholds = {100, 300, 900, 2000, 4000};
    BridgeSettings holes = contours;
    holes.skipHoles = true;
    BridgeSettings bySize = contours;
    bySize.rule = BridgeRule::Size;
    std::string why;
    bySize.sizes = *parseSizeClasses("400x400:2,1000x600:1", why);
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const fs::path input = write("mixed.dxf", mixedDrawing(random, end, 300));
        expectSameAtEveryCut(input, lines, std::string("lines, ends ") + (end[1] ? "CRLF" : end[0] == '\n' ? "LF" : "CR"));
        expectSameAtEveryCut(input, everything, "every kind");
    }
    const fs::path mixed = write("mixed.dxf", mixedDrawing(random, "\r\n", 300));
    expectSameAtEveryCut(mixed, contours, "contours");
    expectSameAtEveryCut(mixed, holes, "contours, holes skipped");
    expectSameAtEveryCut(mixed, bySize, "by size");
    // Written at once on the header's seed, and written again where the seed is kept high.
    for (const Seed seed : {Seed::Exact, Seed::Loose}) {
        const fs::path input = write("seeded.dxf", mixedDrawing(random, "\r\n", 300, seed));
        const std::string label = seed == Seed::Exact ? "a seed above the highest handle" : "a seed kept high";
        expectSameAtEveryCut(input, lines, label + ", lines");
        expectSameAtEveryCut(input, everything, label + ", every kind");
    }
}

// On the header's seed: written at once; written again once the parts are counted
// where the seed is kept high; left to the count where a handle lies above the seed.
TEST(PartedConversion, WritesOnTheSeedOrSaysWhyNot) {
    std::mt19937 random(17);
    const std::string exact = mixedDrawing(random, "\r\n", 300, Seed::Exact);
    std::string aboveInTail = exact;
    // The eight bytes are the handle pair of the dictionary in OBJECTS. The search meets no
    // earlier match, since the handles counted up from hex 30 have at least two digits.
    aboveInTail.replace(aboveInTail.find("  5\r\nC\r\n"), 8, "  5\r\nFFFFFF\r\n");
    std::string aboveInMiddle = exact;
    // The pattern is 7 bytes long, so handle is the position of the first digit of a handle in the
    // second half. Putting FFFF in front turns 3A1, say, into FFFF3A1, far above the seed.
    const std::size_t handle = aboveInMiddle.find("\r\n  5\r\n", aboveInMiddle.size() / 2) + 7;
    aboveInMiddle.insert(handle, "FFFF");
    using OnGuess = PartedConversion::OnGuess;
    const struct {
        const char* name;
        std::string input;
        OnGuess outcome;
    } cases[] = {
        {"a seed one above the highest handle", exact, OnGuess::Written},
        {"a seed kept high", mixedDrawing(random, "\r\n", 300, Seed::Loose), OnGuess::WriteAgain},
        {"a handle above the seed in the tail", aboveInTail, OnGuess::Unwritten},
        {"a handle above the seed in a part", aboveInMiddle, OnGuess::Unwritten},
    };
    const auto always = [](std::uint64_t, std::uint64_t) { return true; };
    // Few threads write their parts into the file in memory, many map it.
    for (const unsigned threads : {3u, 8u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + std::string(", threads ") + std::to_string(threads));
            const test::Converted twice = test::convert(c.input);
            ASSERT_FALSE(twice.error.has_value());
            MemoryFile input(c.input);
            ASSERT_GE(input.fd(), 0);
            const BridgeSettings settings;  // held by reference
            PartedConversion parts(input.fd(), c.input.size(), settings, "in.dxf", threads, 256);
            ASSERT_TRUE(parts.prepare());
            ASSERT_TRUE(parts.hasGuess());
            MemoryFile output;
            FdSink sink(output.fd());
            ConversionStats stats;
            std::optional<ConversionError> fault;
            ASSERT_EQ(parts.writeOnGuess(sink, output.fd(), stats, always, fault), c.outcome);
            // Holds for all three outcomes: having to write again, or leaving the output
            // unwritten, is no fault of the drawing.
            EXPECT_FALSE(fault.has_value());
            if (c.outcome == OnGuess::Written) {
                EXPECT_TRUE(output.bytes() == twice.output);
                EXPECT_EQ(stats.handlesAdded, twice.stats.handlesAdded);
                EXPECT_EQ(stats.linesRead, twice.stats.linesRead);
                EXPECT_EQ(stats.longestCutAt, twice.stats.longestCutAt);
            }
            // The same prepared object writes a second time, into a fresh file, without another
            // prepare(). The bytes of the first output are not looked at in this case.
            if (c.outcome == OnGuess::WriteAgain) {
                MemoryFile again;
                FdSink againSink(again.fd());
                EXPECT_FALSE(parts.write(againSink, again.fd(), stats, always).has_value());
                EXPECT_TRUE(again.bytes() == twice.output);
            }
            EXPECT_GT(parts.parts(), 3u);
        }
    }
}

// A value longer than a part's reader holds: the drawing goes to the single pass whole.
TEST_F(PartedConversionTest, AVeryLongValueIsConvertedAlike) {
    std::mt19937 random(3);
    std::string drawing = mixedDrawing(random, "\r\n", 200);
    // The first LINE in the second half is the start of an entity, so the insertion splits none
    // and lies well inside the section.
    const std::size_t middle = drawing.find("  0\r\nLINE", drawing.size() / 2);
    drawing.insert(middle, "  0\r\nTEXT\r\n  8\r\nNOTES\r\n  1\r\n" + std::string(100000, 'x') + "\r\n");
    expectSameAtEveryCut(write("long.dxf", drawing), {}, "a value of 100000 bytes", false);
}

// An entity of many pairs: parts that start inside it are cut where it ends,
// further on than the first look at a part's start reaches.
TEST_F(PartedConversionTest, APartStartingInALongEntityIsCutAfterIt) {
    std::mt19937 random(11);
    std::string drawing = mixedDrawing(random, "\r\n", 200);
    std::string polyline = "  0\r\nLWPOLYLINE\r\n  8\r\nCUT\r\n 90\r\n2000\r\n 70\r\n0\r\n";
    // Each turn adds 16 to 19 bytes, about 37,000 in all. That is more than four parts of 8192,
    // the largest size tried, so the entity is longer than a part at every size.
    for (int i = 0; i < 2000; ++i) polyline += " 10\r\n" + std::to_string(i) + "\r\n 20\r\n" + std::to_string(i % 7) + "\r\n";
    drawing.insert(drawing.find("  0\r\nLINE", drawing.size() / 2), polyline);
    BridgeSettings everything;
    everything.kinds = CurveKinds::all();
    expectSameAtEveryCut(write("long-entity.dxf", drawing), everything, "an entity of 40 KB");
}

// Contours planned for parts: a section of LINEs after ENTITIES (blocks defined
// last) holds nothing the plan numbers, however the parts fall past its start.
TEST_F(PartedConversionTest, ASectionAfterTheEntitiesIsNoPartOfThePlan) {
    std::mt19937 random(13);
    std::string drawing = mixedDrawing(random, "\r\n", 200);
    test::Dxf blocks;
    blocks.section("BLOCKS").pair(0, "BLOCK").pair(8, "0").pair(2, "LATE").pair(70, "0").pair(10, "0").pair(20, "0");
    for (int i = 0; i < 100; ++i) blocks.line(i, 0, i + 0.5, 3);
    blocks.pair(0, "ENDBLK").endsec();
    drawing.insert(drawing.find("  0\r\nSECTION\r\n  2\r\nOBJECTS"), blocks.text());
    BridgeSettings contours;
    contours.kinds = CurveKinds::all();
    contours.contours = true;
    expectSameAtEveryCut(write("blocks-last.dxf", drawing), contours, "blocks after the entities");
}

// More threads than cores are what was asked for: the same bytes, and no word of
// the thread library's on standard error.
TEST_F(PartedConversionTest, MoreThreadsThanCoresSayNothing) {
    std::mt19937 random(5);
    const fs::path input = write("many.dxf", mixedDrawing(random, "\r\n", 300));
    const Outcome whole = convert(input, {}, 1, ConversionRun::kPartSize);
    ::testing::internal::CaptureStderr();
    const Outcome parted = convert(input, {}, std::thread::hardware_concurrency() + 5, 256);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(parted.output, whole.output);
    EXPECT_GT(parted.parts, 3u);
    // The plan's own threads too, whole and in parts: ends that meet, stretches cut twice, holes.
    BridgeSettings holes;
    holes.kinds = CurveKinds::all();
    holes.contours = true;
    holes.skipHoles = true;
    const Outcome planned = convert(input, holes, 1, ConversionRun::kPartSize);
    for (const std::size_t part : {std::size_t{256}, ConversionRun::kPartSize}) {
        ::testing::internal::CaptureStderr();
        const Outcome many = convert(input, holes, std::thread::hardware_concurrency() + 5, part);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << part;
        EXPECT_EQ(many.output, planned.output) << part;
    }
}

// Two threads share a drawing's bridging, and leave one that is mostly copied to
// the single pass, whose one thread copies it as fast.
TEST_F(PartedConversionTest, TwoThreadsConvertInPartsWhereThereIsBridging) {
    // `pattern` repeated: L a LINE, T a TEXT.
    const auto drawing = [](std::string_view pattern, int times) {
        test::Dxf dxf;
        dxf.section("ENTITIES");
        // Counts lines and texts alike, so the lines' handles rise without repeating and leave
        // gaps where texts stand, which get no handle.
        int i = 0;
        for (int k = 0; k < times; ++k) {
            for (const char entity : pattern) {
                if (entity == 'L') dxf.line(i, 0, i, 250 + i % 500, std::to_string(100 + i));
                else dxf.pair(0, "TEXT").pair(8, "NOTES").pair(1, "a note of some length");
                ++i;
            }
        }
        dxf.endsec().eof();
        return dxf.text();
    };
    // The border lies between one entity in four being a line and one in five. In "texts, then
    // lines" it is 300 of 3300, one in eleven.
    const struct {
        const char* name;
        // Owns its text because one pattern is put together at run time; a view would outlive the
        // string it points into.
        std::string pattern;
        int times;
        bool inParts;
    } cases[] = {
        {"lines", "L", 3000, true},
        {"a line to three texts", "LTTT", 1000, true},
        {"a line to four texts", "LTTTT", 1000, false},
        {"texts, then lines", std::string(3000, 'T') + std::string(300, 'L'), 1, false},
        {"texts", "T", 3000, false},
    };
    for (const auto& c : cases) {
        const fs::path input = write("two.dxf", drawing(c.pattern, c.times));
        const Outcome whole = convert(input, {}, 1, ConversionRun::kPartSize);
        const Outcome parted = convert(input, {}, 2, 4096);
        EXPECT_EQ(parted.output, whole.output) << c.name;
        EXPECT_EQ(parted.parts > 3, c.inParts) << c.name << ": " << parted.parts << " parts";
    }
}

// Faults are the single pass's: the same kind, file and line, and nothing written.
TEST_F(PartedConversionTest, FailsAsOnePassFails) {
    std::mt19937 random(7);
    const std::string good = mixedDrawing(random, "\r\n", 200);
    const std::size_t middle = good.find("  0\r\nLINE", good.size() / 2);
    // The long search text picks the ENDSEC in front of OBJECTS rather than the header's. The 10
    // bytes taken off for "no end of file" are exactly the closing pair, "  0" and EOF, with its
    // line ends.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bad coordinate", good.substr(0, middle) + "  0\r\nLINE\r\n 10\r\n1,5\r\n" + good.substr(middle)},
        {"bad group code", good.substr(0, middle) + "  x\r\n1\r\n" + good.substr(middle)},
        // A value 0, then a code that is no integer: the lines look like the start of an entity.
        {"a name where a code should be", good.substr(0, middle) + "  8\r\n0\r\nLINE\r\n 10\r\n1\r\n" + good.substr(middle)},
        {"no end of the section", good.substr(0, good.find("  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nOBJECTS"))},
        {"no end of file", good.substr(0, good.size() - 10)},
        {"no entities", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + std::string(5000, ' ') + "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"},
    };
    // The cases share one file name, and each is read from the same path by the single pass and by
    // the parts, so the texts of their faults can be compared whole.
    for (const auto& c : cases) expectSameAtEveryCut(write("bad.dxf", c.bytes), {}, c.name);
}

// The drawings of the test suite, the fuzzer's seeds and other programs' drawings.
// A report comes from the parts as from the single pass: each part's entities in
// their place, the same bytes, whatever the threads and the parts' size.
TEST_F(PartedConversionTest, AReportIsWrittenAlikeInParts) {
    std::mt19937 random(7);
    const fs::path input = write("in.dxf", mixedDrawing(random, "\r\n", 400));
    BridgeSettings all;
    all.kinds = CurveKinds::all();
    const auto reportOf = [&](unsigned threads, std::size_t part, std::size_t& parts) {
        const fs::path report = dir_ / "report.json";
        ConversionRun run(all, input.string(), (dir_ / "out.dxf").string());
        run.setThreads(threads);
        run.setPartSize(part);
        run.setReport(report.string());
        EXPECT_FALSE(run.run());
        parts = run.parts();
        return readFile(report);
    };
    std::size_t parts = 0;
    const std::string whole = reportOf(1, ConversionRun::kPartSize, parts);
    ASSERT_NE(whole.find("\"result\""), std::string::npos);
    for (const unsigned threads : {3u, 8u}) {
        for (const std::size_t part : {200u, 4096u}) {
            EXPECT_EQ(reportOf(threads, part, parts), whole) << threads << " threads, parts of " << part;
            EXPECT_GT(parts, 3u);
        }
    }
}

TEST_F(PartedConversionTest, RealDrawingsAreCutAlike) {
    BridgeSettings all;
    all.kinds = CurveKinds::all();
    BridgeSettings contours = all;
    contours.contours = true;
    contours.skipHoles = true;
    std::vector<fs::path> drawings;
    for (const char* folder : {TALVOR_TEST_FIXTURES, TALVOR_CURVE_FIXTURES, TALVOR_FUZZ_SEEDS, TALVOR_REALWORLD}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) drawings.push_back(entry.path());
        }
    }
    ASSERT_GT(drawings.size(), 20u);
    std::size_t parts = 0;
    for (const fs::path& drawing : drawings) {
        for (const BridgeSettings* settings : {&all, &contours}) {
            const Outcome whole = convert(drawing, *settings, 1, ConversionRun::kPartSize);
            const Outcome parted = convert(drawing, *settings, 4, 256);
            const std::string what = drawing.string() + (settings == &all ? "" : ", contours");
            ASSERT_EQ(parted.error.has_value(), whole.error.has_value()) << what;
            if (whole.error) {
                EXPECT_EQ(parted.error->text(), whole.error->text()) << what;
            } else {
                EXPECT_TRUE(parted.output == whole.output) << what;
                EXPECT_EQ(parted.stats.falls.total(), whole.stats.falls.total()) << what;
                if (settings == &all) parts += parted.parts;
            }
        }
    }
    // Other programs' drawings are large enough to be cut into many parts each;
    // the suite's own, all there is on a clone without ../shared, are mostly small.
    if (fs::is_directory(TALVOR_REALWORLD)) {
        EXPECT_GT(parts, 10 * drawings.size());
    } else {
        std::printf("%s is absent: the parts are counted on the suite's own drawings only\n", TALVOR_REALWORLD);
        EXPECT_GT(parts, drawings.size());
    }
}

}  // namespace
}  // namespace talvor
