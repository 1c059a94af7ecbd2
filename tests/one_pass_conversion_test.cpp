/*
 * These tests require a conversion in one pass to give the same bytes as the usual two passes, or
 * to say that it can't. guessHandles takes the highest handle from the head of the drawing and
 * estimates the new ones, and convertInOnePass writes with that guess, then reports whether the
 * output stands, has to be written again with the plan it found, or is left to the usual way.
 * Small drawings built in memory cover each outcome, and whole folders of drawings are then run
 * into real files. The last test covers the sink's rewrite, which replaces bytes already written
 * and shifts the rest.
 */
#include "one_pass_conversion.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "conversion.h"
#include "conversion_run.h"
#include "dxf_builder.h"
#include "file_io.h"
#include "test_files.h"

namespace talvor {
namespace {

namespace fs = std::filesystem;
using test::Dxf;

// A drawing with `seeds` as its header's $HANDSEED values, a layer table with
// `tableHandle` (none when empty) and `entities`.
std::string drawing(const std::vector<std::string>& seeds, const std::string& entities, std::string_view tableHandle) {
    Dxf d;
    d.section("HEADER").pair(9, "$ACADVER").pair(1, "AC1015");
    for (const std::string& seed : seeds) d.pair(9, "$HANDSEED").pair(5, seed);
    d.endsec().section("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    if (!tableHandle.empty()) d.pair(5, tableHandle);
    d.pair(0, "ENDTAB").endsec();
    return d.section("ENTITIES").raw(entities).endsec().eof().text();
}

// LINEs long enough for two bridges each: every one gives two new handles.
std::string bridgedLines(int count, std::string_view firstHandle = "") {
    Dxf d;
    // Only the first LINE can carry a handle of its own; the others are passed an empty one.
    for (int i = 0; i < count; ++i) d.line(0, i, 300, i, i == 0 ? firstHandle : "");
    return d.text();
}

// Which members are compared depends on the outcome: output and stats when it is Written, plan
// when it is WriteAgain.
struct OnePassRun {
    OnePass outcome = OnePass::Usual;
    std::string output;
    HandlePlan plan;
    ConversionStats stats;
};

OnePassRun onePass(const std::string& input, std::uint64_t newHandles) {
    MemorySource source(input);
    std::optional<HandleGuess> guess = guessHandles(source, {}, input.size());
    EXPECT_TRUE(guess.has_value());
    // EXPECT_TRUE records the failure but doesn't return, and ASSERT_TRUE can't be used in a
    // function that returns a value, so the empty guess is caught here before it is dereferenced.
    if (!guess) return {};
    // Guessing has read from the source, and the conversion must start again at the first byte.
    EXPECT_TRUE(source.rewind());
    // The estimate is replaced so that the caller decides how long the first written seed is.
    guess->newHandles = newHandles;
    PairReader reader(source);
    MemorySink sink;
    OnePassRun run;
    run.outcome = convertInOnePass(reader, sink, {}, "in.dxf", *guess, run.plan, run.stats);
    run.output = std::move(sink.bytes);
    return run;
}

// Runs the counting pass alone, as the reference for the plan that a WriteAgain outcome hands
// back.
HandlePlan scannedPlan(const std::string& input) {
    MemorySource source(input);
    PairReader reader(source);
    HandlePlan plan;
    std::optional<ContourPlan> contours;
    EXPECT_FALSE(planConversion(reader, {}, "in.dxf", plan, contours).has_value());
    return plan;
}

// Written: the bytes the two passes write. Written again: the handles as the counting pass finds them.
TEST(OnePassConversion, WritesTheBytesOfTwoPassesOrSaysWhyNot) {
    const std::string fault = Dxf().pair(0, "LINE").pair(8, "CUT").pair(10, "x").pair(20, "0").text();
    // A seed is the next free handle, so "31" fits a highest handle of 30. In the second case four
    // lines add two handles each to a highest of 8, which takes the seed from 9 to hexadecimal 11,
    // one digit to two. "FFFF" promises a highest handle that the drawing doesn't have, and "5"
    // lies below one it does have.
    const struct {
        const char* name;
        std::string input;
        OnePass outcome;
    } cases[] = {
        {"the seed one above the highest handle", drawing({"31"}, bridgedLines(1, "30"), "2"), OnePass::Written},
        {"the seed written with a digit more", drawing({"9"}, bridgedLines(4), "8"), OnePass::Written},
        {"nothing bridged: the seed as it was", drawing({"0A"}, Dxf().line(0, 0, 1, 0, "9").text(), "2"),
         OnePass::Written},
        {"no seed and no handles", drawing({}, bridgedLines(2), ""), OnePass::Written},
        {"a seed far above the highest handle", drawing({"FFFF"}, bridgedLines(2, "30"), "2"), OnePass::WriteAgain},
        {"two seeds", drawing({"31", "31"}, bridgedLines(1, "30"), "2"), OnePass::WriteAgain},
        {"a handle above the seed", drawing({"5"}, bridgedLines(1, "30"), "2"), OnePass::Usual},
        {"handles and no seed", drawing({}, bridgedLines(1, "30"), "2"), OnePass::Usual},
        {"a fault of the input", drawing({"31"}, fault, "2"), OnePass::Usual},
    };
    for (const auto& c : cases) {
        // The seed first written for no new handle, one and a million: written anew, longer or shorter, after all.
        for (const std::uint64_t guessed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", guessed " + std::to_string(guessed));
            const OnePassRun run = onePass(c.input, guessed);
            // The guessed count must not change the outcome, only how much has to be rewritten.
            ASSERT_EQ(run.outcome, c.outcome);
            if (run.outcome == OnePass::Written) {
                const test::Converted twice = test::convert(c.input);
                EXPECT_EQ(run.output, twice.output);
                EXPECT_EQ(run.stats.handlesAdded, twice.stats.handlesAdded);
                EXPECT_EQ(run.stats.segmentsWritten, twice.stats.segmentsWritten);
            } else if (run.outcome == OnePass::WriteAgain) {
                // The plan must match what a separate counting pass finds, for any guessed count.
                const HandlePlan plan = scannedPlan(c.input);
                EXPECT_EQ(run.plan.highest, plan.highest);
                EXPECT_EQ(run.plan.newHandles, plan.newHandles);
            }
        }
    }
}

// The highest handle from the seed; new handles where the section's first entities include a chosen kind.
TEST(OnePassConversion, GuessesFromTheHeadersSeedAndTheFirstEntities) {
    const std::string points = Dxf().pair(0, "POINT").pair(10, "0").pair(20, "0").text();
    // The expected highest handle is the seed less one, so "31" gives 0x30. A missing or
    // unreadable seed still gives a guess, with 0; only a head without an ENTITIES section gives
    // none.
    const struct {
        const char* name;
        std::string input;
        std::optional<std::uint64_t> highest;
        std::uint64_t newHandles = 0;
    } cases[] = {
        {"a seed", drawing({"31"}, bridgedLines(1), "2"), 0x30, 1000},
        {"the first of two", drawing({"31", "50"}, bridgedLines(1), "2"), 0x30, 1000},
        {"no seed", drawing({}, bridgedLines(1), "2"), 0, 1000},
        {"a seed that is no handle", drawing({"xyz"}, bridgedLines(1), "2"), 0, 1000},
        {"a LINE after other entities", drawing({"31"}, points + bridgedLines(1), "2"), 0x30, 1000},
        {"no LINE at all", drawing({"31"}, points, "2"), 0x30, 0},
        {"a head without an ENTITIES section", Dxf().section("HEADER").endsec().eof().text(), std::nullopt},
    };
    for (const auto& c : cases) {
        MemorySource source(c.input);
        // The size passed is not the text's own, which is far shorter. The 1000 new handles
        // expected above follow from this figure, so the two have to be changed together.
        const std::optional<HandleGuess> guess = guessHandles(source, {}, 160'000);
        ASSERT_EQ(guess.has_value(), c.highest.has_value()) << c.name;
        if (guess) {
            EXPECT_EQ(guess->highest, *c.highest) << c.name;
            EXPECT_EQ(guess->newHandles, c.newHandles) << c.name;
        }
    }
}

using test::readFile;

// A run into a file, which writes in one pass where it can, against the two passes in memory,
// on the drawings of the test suite, the fuzzer's seeds and other programs' drawings.
TEST(OnePassConversion, RealDrawingsComeOutAsFromTwoPasses) {
    // The process id keeps test processes running at the same time from writing over each other's
    // file.
    const fs::path output = fs::temp_directory_path() / ("talvor-one-pass-" + std::to_string(::getpid()) + ".dxf");
    BridgeSettings all;
    all.kinds = CurveKinds::all();
    std::size_t drawings = 0;
    for (const char* folder : {TALVOR_TEST_FIXTURES, TALVOR_CURVE_FIXTURES, TALVOR_FUZZ_SEEDS, TALVOR_REALWORLD}) {
        // A folder that isn't there is skipped, so the count at the end is what keeps the test
        // from passing with hardly any drawings.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string input = readFile(entry.path());
            for (const BridgeSettings& settings : {BridgeSettings{}, all}) {
                ConversionRun run(settings, entry.path().string(), output.string());
                const std::optional<ConversionError> fault = run.run();
                MemorySource source(input);
                MemorySink sink;
                // Both conversions get the same input name, so that the texts of their faults can
                // be compared too.
                const auto twice = convertDxf(source, sink, settings, entry.path().string());
                ASSERT_EQ(fault.has_value(), twice.has_value()) << entry.path();
                if (fault) {
                    EXPECT_EQ(fault->text(), twice->text());
                } else {
                    // EXPECT_TRUE on the comparison, as EXPECT_EQ would print both drawings in
                    // full on a failure.
                    EXPECT_TRUE(readFile(output) == sink.bytes) << entry.path();
                }
                // Removed after each run, so that a run which writes nothing can't be taken for a
                // success by an earlier run's file.
                fs::remove(output);
            }
            ++drawings;
        }
    }
    EXPECT_GT(drawings, 20u);
}

// A value written anew with more bytes or fewer: what follows it moves, across buffers of the move.
TEST(FdSink, RewritesBytesAndMovesWhatFollows) {
    std::string bytes(3u << 20, '\0');
    // The pattern repeats every 23 bytes, which divides no power of two, so a block of such a size
    // put in the wrong place shows as a difference.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
    // In place of three bytes these put none, two, three and eleven: the rest moves back by three
    // or one, stays, or moves on by eight.
    for (const std::string_view text : {"", "XY", "XYZ", "LONGER TEXT"}) {
        const fs::path path = fs::temp_directory_path() / ("talvor-rewrite-" + std::to_string(::getpid()));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        FdSink sink(fd);
        ASSERT_TRUE(sink.write(bytes.data(), bytes.size()));
        ASSERT_TRUE(sink.rewrite(100, 3, text));
        // Written after the rewrite, this has to land at the new end of the file, so the sink's
        // position must follow the move.
        ASSERT_TRUE(sink.write("END", 3));
        ::close(fd);
        std::string expected = bytes;
        expected.replace(100, 3, text);
        EXPECT_TRUE(readFile(path) == expected + "END") << text;
        fs::remove(path);
    }
}

}  // namespace
}  // namespace talvor
