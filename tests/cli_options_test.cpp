/*
 * Feeds argument lists to parseCliOptions and checks either the fields it fills in or the message
 * it gives when it refuses. Every parse starts from a new CliOptions, so a value seen afterwards
 * is a default or came from that one list. Two forms of command line are covered: a single INPUT
 * with its OUTPUT, and many inputs written to a folder or beside themselves under a suffix. The
 * refusals are tables of arguments and message, and the whole text is compared, so rewording a
 * message means changing its row too.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

// A value may follow its option as the next argument or after an equals sign, and both forms are
// mixed here. The two names left over become input and output, in that order.
TEST(CliOptions, ReadsSettingsAndFiles) {
    CliOptions options;
    std::string problem;
    ASSERT_TRUE(parseCliOptions({"--width", "3", "--thresholds=10,20,30,40,50", "--edge=2", "-q", "a.dxf", "b.dxf"},
                                options, problem))
        << problem;
    EXPECT_EQ(options.settings.width, "3");
    // The extra parentheses keep the commas of the template arguments and the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(options.settings.thresholds, (std::array<std::string, 5>{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(options.settings.edge, "2");
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.input, "a.dxf");
    EXPECT_EQ(options.output, "b.dxf");
}

// Kinds are matched whatever their case, as "ARC,circle" shows, and compared as sets, so the order
// in a list does not matter.
TEST(CliOptions, EntityKinds) {
    const struct {
        const char* list;
        std::vector<CurveKind> kinds;
    } cases[] = {
        {"line", {CurveKind::Line}},
        {"ARC,circle", {CurveKind::Arc, CurveKind::Circle}},
        {"lwpolyline,polyline,spline,ellipse",
         {CurveKind::LwPolyline, CurveKind::Polyline, CurveKind::Spline, CurveKind::Ellipse}},
    };
    for (const auto& c : cases) {
        CliOptions options;
        std::string problem;
        ASSERT_TRUE(parseCliOptions({"--entities", c.list, "a", "b"}, options, problem)) << problem;
        CurveKinds expected;
        for (CurveKind kind : c.kinds) expected.add(kind);
        EXPECT_TRUE(options.kinds == expected) << c.list;
    }
    CliOptions options;
    std::string problem;
    ASSERT_TRUE(parseCliOptions({"--entities=all", "a", "b"}, options, problem));
    EXPECT_TRUE(options.kinds == CurveKinds::all());
    // Without --entities only LINEs are taken, so the other kinds must be asked for.
    EXPECT_TRUE(CliOptions{}.kinds == CurveKinds::lineOnly());
}

// A bare "--" ends the options: what follows is a file name even when it starts with dashes. No
// setting is given, so width and edge show their defaults, held as text.
TEST(CliOptions, DefaultsAndDashedFileNames) {
    CliOptions options;
    std::string problem;
    ASSERT_TRUE(parseCliOptions({"--", "-in.dxf", "--out.dxf"}, options, problem));
    EXPECT_EQ(options.settings.width, "5");
    EXPECT_EQ(options.settings.edge, "40");
    EXPECT_EQ(options.input, "-in.dxf");
    EXPECT_EQ(options.output, "--out.dxf");
}

// Option names must match whole: "--widthx=3" is not read as --width, and the message quotes the
// argument with its value. Four thresholds and six are both refused, so a list is neither filled
// up nor cut short.
TEST(CliOptions, UsageProblems) {
    const struct {
        std::vector<std::string_view> args;
        const char* problem;
    } cases[] = {
        {{}, "INPUT and OUTPUT are needed"},
        {{"a.dxf"}, "INPUT and OUTPUT are needed"},
        {{"a", "b", "c"}, "too many file names"},
        {{"--width"}, "--width needs a value"},
        {{"--widthx=3", "a", "b"}, "unknown option '--widthx=3'"},
        {{"--thresholds", "1,2,3,4", "a", "b"}, "--thresholds needs five values separated by commas"},
        {{"--thresholds", "1,2,3,4,5,6", "a", "b"}, "--thresholds needs five values separated by commas"},
        {{"--frobnicate", "a", "b"}, "unknown option '--frobnicate'"},
        {{"--entities", "line,hatch", "a", "b"},
         "--entities takes kinds from line, lwpolyline, polyline, arc, circle, ellipse, spline, or all; not "
         "'line,hatch'"},
        {{"--entities=", "a", "b"},
         "--entities takes kinds from line, lwpolyline, polyline, arc, circle, ellipse, spline, or all; not ''"},
    };
    for (const auto& c : cases) {
        CliOptions options;
        std::string problem;
        EXPECT_FALSE(parseCliOptions(c.args, options, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// With -o or --suffix the places to write are settled, so every bare name is an input, and one is
// enough. Options are still read after the names, as the closing --json shows.
TEST(CliOptions, ManyFiles) {
    CliOptions options;
    std::string problem;
    ASSERT_TRUE(parseCliOptions({"-r", "-j", "3", "-o", "out", "a.dxf", "nest", "--json"}, options, problem)) << problem;
    EXPECT_TRUE(options.batch());
    EXPECT_TRUE(options.recursive);
    EXPECT_TRUE(options.json);
    EXPECT_EQ(options.jobs, 3u);
    EXPECT_EQ(options.outputDir, "out");
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.dxf", "nest"}));

    CliOptions beside;
    ASSERT_TRUE(parseCliOptions({"--suffix=-bridged", "a.dxf"}, beside, problem)) << problem;
    EXPECT_EQ(beside.suffix, "-bridged");
    EXPECT_EQ(beside.inputs, (std::vector<std::string>{"a.dxf"}));
    EXPECT_EQ(beside.jobs, 0u);  // as many as the cores
}

// Given twice, a list adds to the first; any other option's last value holds.
TEST(CliOptions, RepeatedOptions) {
    CliOptions options;
    std::string problem;
    ASSERT_TRUE(parseCliOptions({"--layers", "CUT", "--width", "3", "a", "b", "--layers", "A*, B", "--width=4"},
                                options, problem))
        << problem;
    // The second list is split at its comma and the blank after it is dropped, giving "B" and not
    // " B".
    EXPECT_EQ(options.layers, (std::vector<std::string>{"CUT", "A*", "B"}));
    EXPECT_EQ(options.settings.width, "4");
    EXPECT_EQ(options.input, "a");
}

// Most rows are options that parse one by one but contradict each other or lack an input. For -j
// the whole text must be a number, so "2x" is refused and not read as 2. A short option without
// its value is named by its long form: "-o" alone reports --output-dir.
TEST(CliOptions, ManyFilesProblems) {
    const struct {
        std::vector<std::string_view> args;
        const char* problem;
    } cases[] = {
        {{"-o", "out"}, "INPUT is needed"},
        {{"-r", "a", "b"}, "-r reads folders for many files: give -o DIR or --suffix S"},
        {{"-j", "x", "-o", "out", "a"}, "-j takes a number of files at a time above 0, not 'x'"},
        {{"-j", "2x", "-o", "out", "a"}, "-j takes a number of files at a time above 0, not '2x'"},
        {{"--suffix", "", "a"}, "--suffix needs a text: an empty one would name each input itself"},
        {{"-o", "out", "--suffix", "-b", "a"}, "-o and --suffix are two places to write: give one"},
        {{"--dry-run", "--report", "r.json", "-o", "out", "a"},
         "--report, --preview and --dry-run take one INPUT, not -o or --suffix"},
        {{"-o"}, "--output-dir needs a value"},
    };
    for (const auto& c : cases) {
        CliOptions options;
        std::string problem;
        EXPECT_FALSE(parseCliOptions(c.args, options, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace talvor
