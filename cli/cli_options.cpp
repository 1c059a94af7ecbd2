#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "number_text.h"
#include "option_texts.h"

namespace talvor {
namespace {

bool fail(std::string& problem, std::string text) {
    problem = std::move(text);
    return false;
}

// Succeeds only when the text has exactly as many parts as the array has places. "100,200" stops
// with k = 2 and is refused, and a trailing comma counts as one more, empty part. The parts are
// stored as text and not read as numbers here; on failure some are already stored.
bool splitThresholds(std::string_view text, SettingsTexts& settings) {
    std::size_t k = 0;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Tested before the store, so one value too many is refused and not written past the end
        // of the array.
        if (k == settings.thresholds.size()) return false;
        // Without a comma, substr gets npos and takes all that is left, which is the last part.
        settings.thresholds[k++] = std::string(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return k == settings.thresholds.size();
}

// A length of at least 0 (above 0 where `positive`), or false: the panel's rule.
bool takeLength(std::string_view value, bool positive, double& target) {
    const auto number = readLength(value, positive);
    // On a bad value the target keeps what it had.
    if (number) target = *number;
    return number.has_value();
}

// The values as typed, checked once all are read, so the messages are the program's own.
struct Given {
    std::string width, thresholds, edge, entities, joinTolerance, kerf, spacing, minLength, clearance, angle, holes,
        sharedCuts, units, drawingUnits, jobs, layers, excludedLayers, rule, sizes, holeSizes;
    std::vector<std::string> files;
};

constexpr const char* kSettings = "Bridges";
constexpr const char* kPlacement = "Kinds and placement (each rule off unless given)";
constexpr const char* kOutput = "Output";
constexpr const char* kBatch = "Many files";
constexpr const char* kPlan = "Bridges by hand";
// The options a bridge plan's settings stand for.
constexpr const char* kSettingOptions[] = {"--width", "--thresholds", "--edge", "--entities", "--contours",
                                           "--join-tolerance", "--kerf", "--spacing", "--min-length",
                                           "--corner-clearance", "--corner-angle", "--holes", "--shared-cuts",
                                           "--layers", "--exclude-layers", "--blocks", "--units",
                                           "--drawing-units", "--rule", "--sizes", "--hole-sizes"};

void addSettings(CLI::App& app, Given& g) {
    app.add_option("--units", g.units,
                   "the unit every length given is in: mm or in; the\n"
                   "drawing's $INSUNITS says what its own are (one\n"
                   "without units is taken as mm). Default: the\n"
                   "drawing's own units")
        ->type_name("mm|in")
        ->group(kSettings);
    app.add_option("--drawing-units", g.drawingUnits,
                   "the units the drawing is in, whatever its $INSUNITS\n"
                   "says (a notice tells where it names others), or for\n"
                   "a drawing that names none: mm, cm, m, in, ft, yd…\n"
                   "or any $INSUNITS code. Default: its own, else mm")
        ->type_name("UNIT")
        ->group(kSettings);
    app.add_option("--width", g.width, "width of every bridge (default 5)")->type_name("W")->group(kSettings);
    app.add_option("--thresholds", g.thresholds,
                   "a contour at least Tk long and shorter than Tk+1 gets\n"
                   "k bridges (default 100,200,400,600,800)")
        ->type_name("T1,...,T5")
        ->group(kSettings);
    app.add_option("--edge", g.edge, "distance of the outer bridges from an open contour's\nends (default 40)")
        ->type_name("E")
        ->group(kSettings);
}

void addPlacement(CLI::App& app, Given& g, CliOptions& o) {
    const auto option = [&](const char* name, std::string& into, const char* type, const char* text) {
        app.add_option(name, into, text)->type_name(type)->group(kPlacement);
    };
    option("--entities", g.entities, "KINDS",
           "which kinds get bridges: a comma list of line,\n"
           "lwpolyline, polyline, arc, circle, ellipse, spline,\n"
           "or all (default line). An open curve follows the\n"
           "LINE rule on its length; a closed one (circle,\n"
           "closed polyline or spline, full ellipse) gets its\n"
           "bridges evenly around its perimeter.\n"
           "Example: --entities line,arc,lwpolyline");
    option("--rule", g.rule, "length|size",
           "how a contour's bridges are chosen: length, by the\n"
           "thresholds (default); size, by the size of the part\n"
           "it bounds, from --sizes (joins contours, finds holes)");
    option("--sizes", g.sizes, "CLASS,...",
           "with --rule size: up to five classes, checked in\n"
           "turn, each WxH:N (a part whose box, sides as drawn,\n"
           "is at most W by H gets N bridges, 0 to 4) or A:N (a\n"
           "part of area at most A), optionally @WIDTH for their\n"
           "width; a part that fits none gets none. Example:\n"
           "--sizes 100x100:2,150x400:1 (larger parts: none)");
    option("--hole-sizes", g.holeSizes, "CLASS,...",
           "with --rule size: the classes of holes (default none:\n"
           "a hole's slug falls free)");
    app.add_flag("--contours", o.contours,
                 "join entities of the chosen kinds on one layer that\n"
                 "meet end to end into contours, and bridge each\n"
                 "contour by its whole length. Example: --entities\n"
                 "all --contours (an outline of many short LINEs)")
        ->group(kPlacement);
    option("--join-tolerance", g.joinTolerance, "T",
           "how close two ends must be to meet (default a\nmillionth of the drawing's size)");
    option("--kerf", g.kerf, "K", "widen every gap by the beam's width K, so that W\nstays standing after the cut");
    option("--spacing", g.spacing, "S",
           "give a contour at least ceil(length / S) bridges,\nspread evenly (more than five on a long one)");
    option("--min-length", g.minLength, "L", "contours shorter than L get no bridge (default T1)");
    option("--corner-clearance", g.clearance, "C",
           "keep every gap at least C from a corner (a vertex or\n"
           "joint where the direction turns by more than\n"
           "--corner-angle, or an open contour's end): a bridge\n"
           "moves along its stretch, or is left out and counted");
    option("--corner-angle", g.angle, "A", "degrees a turn needs to be a corner (default 30)");
    option("--holes", g.holes, "bridge|skip",
           "skip: a closed contour inside an odd number of\n"
           "others of its layer (a hole) gets no bridge, so its\n"
           "slug falls free (default bridge)");
    option("--shared-cuts", g.sharedCuts, "avoid|ignore",
           "with --contours: avoid keeps every gap off stretches\n"
           "that another cut also follows (a common edge, a line\n"
           "drawn twice), where a gap would hold nothing; ignore\n"
           "places gaps as if each cut were alone (default avoid)");
    app.add_flag("--blocks", o.blocks,
                 "also bridge the block definitions that model space\n"
                 "inserts, each once in its own coordinates")
        ->group(kPlacement);
    // Given more than once, the lists add up: CLI11 joins them with line feeds.
    app.add_option("--layers", g.layers,
                   "bridge only these layers (case does not matter; * and\n? are wildcards). Example: --layers 'CUT*,OUTLINE'")
        ->type_name("L1,L2,...")
        ->multi_option_policy(CLI::MultiOptionPolicy::Join)
        ->group(kPlacement);
    app.add_option("--exclude-layers", g.excludedLayers, "bridge no geometry of these layers")
        ->type_name("L,...")
        ->multi_option_policy(CLI::MultiOptionPolicy::Join)
        ->group(kPlacement);
}

void addOutput(CLI::App& app, CliOptions& o) {
    app.add_option("--report", o.report,
                   "also write a JSON report of the run: its settings,\n"
                   "each entity of cut geometry with its fate and its\n"
                   "gaps, totals and warnings; - is the standard output")
        ->type_name("FILE")
        ->group(kOutput);
    app.add_option("--preview", o.preview,
                   "also draw the bridged drawing as SVG: bridged black,\n"
                   "no bridge blue, left out by a rule grey and dashed,\n"
                   "every bridge a red circle (one placed by hand a\n"
                   "violet square), a legend")
        ->type_name("FILE.svg")
        ->group(kOutput);
    app.add_flag("--preview-all", o.previewAll, "draw what is no cut geometry too, as faint dots")->group(kOutput);
    app.add_flag("--fail-on-fall", o.failOnFall,
                 "fail (exit 1, nothing written) where a part would fall\n"
                 "free: a closed contour that keeps no gap (a skipped\n"
                 "hole's slug falls as meant)")
        ->group(kOutput);
    app.add_flag("--dry-run", o.dryRun, "plan and write only the report and/or preview, no\nDXF; OUTPUT may be left out")
        ->group(kOutput);
    app.add_flag("-v,--verbose", o.verbose, "print the settings the run used before its summary")->group(kOutput);
    app.add_flag("-f,--force", o.force, "replace an OUTPUT that is read-only, as cp -f does");
    app.add_flag("-q,--quiet", o.quiet, "print no summary and no progress on success\n(warnings still go to stderr)")
        ->group(kOutput);
    app.add_flag("--json", o.json, "print a JSON object a file (one a line) instead of\nthe summary lines")
        ->group(kOutput);
}

void addPlan(CLI::App& app, CliOptions& o) {
    app.add_option("--preset", o.preset,
                   "take every setting not given as an option from a\n"
                   "preset file (the studio exports them: per material\n"
                   "and thickness, say), in the unit it names")
        ->type_name("FILE")
        ->group(kSettings);
    app.add_option("--plan", o.plan,
                   "place the bridges as a bridge plan says (the studio\n"
                   "writes one beside each drawing it saves): its\n"
                   "settings, and its contours edited by hand with their\n"
                   "bridges; options given beside it override its\n"
                   "settings. auto: the one beside INPUT (part.dxf:\n"
                   "part.bridges.json)")
        ->type_name("FILE|auto")
        ->group(kPlan);
    app.add_flag("--strict-plan", o.strictPlan,
                 "fail (exit 1, nothing written) where an edit of the\n"
                 "plan matches no contour of the drawing, instead of\n"
                 "bridging that contour by the rule")
        ->group(kPlan);
    app.add_option("--save-plan", o.savePlan,
                   "also write the run's plan: its settings, and every\n"
                   "bridged contour with the bridges it got, to edit and\n"
                   "replay with --plan")
        ->type_name("FILE")
        ->group(kPlan);
}

void addBatch(CLI::App& app, Given& g, CliOptions& o) {
    app.add_option("-o,--output-dir", o.outputDir, "write each result into DIR under its input's name")
        ->type_name("DIR")
        ->group(kBatch);
    app.add_option("--suffix", o.suffix, "write each result beside its input, named with S\nbefore the extension (part.dxf -> part-bridged.dxf\nfor -bridged)")
        ->type_name("S")
        ->group(kBatch);
    app.add_flag("-r,--recursive", o.recursive, "an INPUT that is a folder stands for every .dxf\nfile in it and below (any case)")
        ->group(kBatch);
    // The names are spellings of one option, so counting "--jobs" later also finds -j and
    // --threads. The value stays text until takeNumbers reads it.
    app.add_option("-j,--jobs,--threads", g.jobs,
                   "convert N files at a time (default: the cores), or\none large file in N threads (default: the cores,\nat most 16, so that memory stays below 16 MB)")
        ->type_name("N")
        ->group(kBatch);
}

// The forms of the command first, then what it does.
class Usage final : public CLI::Formatter {
public:
    // Left empty because make_usage prints the description itself, after the forms of the command;
    // otherwise it would appear twice.
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: talvor-cli [OPTIONS] INPUT OUTPUT\n"
               "       talvor-cli [OPTIONS] (-o DIR | --suffix S) [-r] [-j N] INPUT...\n"
               "       talvor-cli [OPTIONS] --dry-run [--report FILE] [--preview FILE.svg] INPUT\n\n" +
               app->get_description() + "\n";
    }
};

constexpr const char* kDescription =
    "Puts bridges (short gaps that keep a cut part attached to the sheet) into the\n"
    "model-space cut geometry of the text DXF drawing INPUT (LINEs, or the kinds\n"
    "of --entities), and writes the result to OUTPUT. Each piece keeps every group\n"
    "of its entity but its geometry, and the first keeps its handle; everything\n"
    "else is copied unchanged; lines end in CR LF. OUTPUT is replaced only when the\n"
    "conversion succeeds; it may not be INPUT. Either may be - for the standard\n"
    "input or output. With -o or --suffix, every INPUT is converted, several at a\n"
    "time, each written the same way. Lengths are in drawing units, or in the\n"
    "unit --units names. --plan replays bridges placed by hand (the studio's).";

constexpr const char* kFooter =
    "A run that leaves cut geometry unbridged (other kinds than LINE, or LINEs all\n"
    "shorter than T1) says so in a warning on stderr. On a terminal, a line on\n"
    "stderr shows the progress.\n"
    "\n"
    "Exit status: 0 converted; 1 the conversion failed (the message names the file\n"
    "and line), or with many files, one of them failed (the others are written);\n"
    "2 wrong usage or settings, or an OUTPUT is an INPUT; 128 + the signal when\n"
    "interrupted (no temporary file is left behind).\n"
    "\n"
    "Examples:\n"
    "  talvor-cli --width 3 --edge 20 part.dxf part-bridged.dxf\n"
    "  cat part.dxf | talvor-cli - - > part-bridged.dxf\n"
    "  talvor-cli --entities all --contours part.dxf part-bridged.dxf\n"
    "  talvor-cli --entities all -r -o bridged/ nest/\n"
    "  talvor-cli --suffix -bridged --json *.dxf > results.jsonl";

void build(CLI::App& app, Given& g, CliOptions& o) {
    app.description(kDescription);
    app.footer(kFooter);
    app.formatter(std::make_shared<Usage>());
    app.set_help_flag();
    app.add_flag("-h,--help", o.help, "show this help");
    app.add_flag("--version", o.version, "show the version and the commit it was built from");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.allow_extras();
    addSettings(app, g);
    addPlacement(app, g, o);
    addOutput(app, o);
    addPlan(app, o);
    addBatch(app, g, o);
    app.add_option("files", g.files, "INPUT and OUTPUT, or the INPUTs")->group("");
}

// CLI11 names the option it could not give a value in front of its message.
std::string missingValue(const CLI::ParseError& error) {
    const std::string text = error.what();
    // Keeps what stands before the first colon, the option's name; a message without a colon is
    // kept whole.
    return text.substr(0, text.find(':')) + " needs a value";
}

bool takeKinds(const CLI::App& app, const Given& g, CliOptions& o, std::string& problem) {
    // Without the option, o.kinds keeps its default.
    if (!app.count("--entities")) return true;
    const auto kinds = parseCurveKinds(g.entities);
    if (!kinds) {
        return fail(problem, "--entities takes kinds from line, lwpolyline, polyline, arc, circle, "
                             "ellipse, spline, or all; not '" + g.entities + "'");
    }
    o.kinds = *kinds;
    return true;
}

bool takePlacement(const CLI::App& app, const Given& g, CliOptions& o, std::string& problem) {
    if (app.count("--kerf")) o.settings.kerf = g.kerf;  // checked with the bridge settings it widens
    if (app.count("--holes")) {
        if (g.holes != "bridge" && g.holes != "skip") return fail(problem, "--holes takes bridge or skip, not '" + g.holes + "'");
        o.skipHoles = g.holes == "skip";
    }
    if (app.count("--rule")) {
        if (g.rule != "length" && g.rule != "size") return fail(problem, "--rule takes length or size, not '" + g.rule + "'");
        o.rule = g.rule == "size" ? BridgeRule::Size : BridgeRule::Length;
    }
    for (const auto& [name, text, into] : {std::tuple{"--sizes", &g.sizes, &o.sizes},
                                           std::tuple{"--hole-sizes", &g.holeSizes, &o.holeSizes}}) {
        if (!app.count(name)) continue;
        std::string why;
        const auto classes = parseSizeClasses(*text, why);
        if (!classes) return fail(problem, std::string(name) + ": " + why);
        *into = *classes;
    }
    if (app.count("--units")) {
        o.units = unitNamed(g.units);
        if (!o.units) return fail(problem, "--units takes mm or in, not '" + g.units + "'");
    }
    if (app.count("--drawing-units")) {
        const auto code = insunitsNamed(g.drawingUnits);
        if (!code) {
            return fail(problem, "--drawing-units takes a unit (" + insunitsNames() + ") or its $INSUNITS code, not '" +
                                     g.drawingUnits + "'");
        }
        o.drawingUnits = *code;
    }
    if (app.count("--shared-cuts")) {
        if (g.sharedCuts != "avoid" && g.sharedCuts != "ignore") {
            return fail(problem, "--shared-cuts takes avoid or ignore, not '" + g.sharedCuts + "'");
        }
        o.avoidSharedCuts = g.sharedCuts == "avoid";
    }
    for (const auto& [name, joined, into] : {std::tuple{"--layers", &g.layers, &o.layers},
                                              std::tuple{"--exclude-layers", &g.excludedLayers, &o.excludedLayers}}) {
        if (!app.count(name)) continue;
        std::string_view rest = *joined;
        for (;;) {
            const std::string_view text = rest.substr(0, rest.find('\n'));
            if (!splitLayerList(text, *into)) {
                return fail(problem, std::string(name) + " takes layer names separated by commas, not '" +
                                         std::string(text) + "'");
            }
            if (text.size() == rest.size()) break;
            rest.remove_prefix(text.size() + 1);
        }
    }
    const struct {
        const char* name;
        const std::string& text;
        bool positive;
        double& into;
        const char* rule;
    } lengths[] = {
        {"--spacing", g.spacing, true, o.spacing, "a length above 0"},
        {"--min-length", g.minLength, false, o.minLength, "a length of at least 0"},
        {"--corner-clearance", g.clearance, false, o.cornerClearance, "a length of at least 0"},
        {"--corner-angle", g.angle, false, o.cornerAngle, "degrees from 0 to below 180"},
    };
    for (const auto& length : lengths) {
        if (app.count(length.name) && !takeLength(length.text, length.positive, length.into)) {
            return fail(problem, std::string(length.name) + " takes " + length.rule + ", not '" + length.text + "'");
        }
    }
    return true;
}

bool takeNumbers(const CLI::App& app, const Given& g, CliOptions& o, std::string& problem) {
    // Width, edge and thresholds move on as text; their values are not checked in this function.
    if (app.count("--width")) o.settings.width = g.width;
    if (app.count("--edge")) o.settings.edge = g.edge;
    if (app.count("--thresholds") && !splitThresholds(g.thresholds, o.settings)) {
        return fail(problem, "--thresholds needs five values separated by commas");
    }
    if (app.count("--join-tolerance")) {
        const auto tolerance = parseNumber(g.joinTolerance);
        // Written as a negation so that a NaN, for which every comparison is false, is refused
        // too.
        if (!tolerance || !(*tolerance > 0)) {
            return fail(problem, "--join-tolerance takes a length above 0, not '" + g.joinTolerance + "'");
        }
        // The text is kept, not the number that was just read to check it.
        o.joinTolerance = g.joinTolerance;
    }
    if (app.count("--jobs")) {
        unsigned jobs = 0;
        const auto [end, error] = std::from_chars(g.jobs.data(), g.jobs.data() + g.jobs.size(), jobs);
        // from_chars stops at the first character it cannot use, so 4x leaves `end` before the end
        // of the text. A minus sign or an empty text gives an error, as does a number too large
        // for unsigned.
        if (error != std::errc() || end != g.jobs.data() + g.jobs.size() || jobs == 0) {
            return fail(problem, "-j takes a number of files at a time above 0, not '" + g.jobs + "'");
        }
        o.jobs = jobs;
    }
    return takeKinds(app, g, o, problem) && takePlacement(app, g, o, problem);
}

bool meaningful(const CliOptions& o, std::string& problem) {
    // A plan's or preset's settings may give what the command line does not: checked once they are taken.
    if (!o.plan.empty() || !o.preset.empty()) return true;
    if (const auto pointless = optionWithoutEffect(o)) return fail(problem, *pointless);
    return true;
}

bool takeBatchFiles(const Given& g, CliOptions& o, std::string& problem) {
    if (!o.outputDir.empty() && !o.suffix.empty()) {
        return fail(problem, "-o and --suffix are two places to write: give one");
    }
    if (o.dryRun || !o.report.empty() || !o.preview.empty()) {
        return fail(problem, "--report, --preview and --dry-run take one INPUT, not -o or --suffix");
    }
    if ((!o.plan.empty() && o.plan != "auto") || !o.savePlan.empty()) {
        return fail(problem, "--plan FILE and --save-plan take one INPUT, not -o or --suffix (--plan auto takes many)");
    }
    if (g.files.empty()) return fail(problem, "INPUT is needed");
    o.inputs = g.files;
    return true;
}

// The plan is a file of its own: written over the drawing or another output it would destroy it.
bool savePlanApart(const CliOptions& o, std::string& problem) {
    if (o.savePlan.empty()) return true;
    if (o.savePlan == "-") return fail(problem, "--save-plan needs a file name; - is not one");
    for (const auto& [name, path] : {std::pair<const char*, const std::string&>{"INPUT", o.input},
                                     {"OUTPUT", o.output}, {"--report", o.report}, {"--preview", o.preview}}) {
        if (path == o.savePlan) return fail(problem, "--save-plan and " + std::string(name) + " are the same file: " + o.savePlan);
    }
    return true;
}

bool takeFiles(const Given& g, CliOptions& o, std::string& problem) {
    if (o.previewAll && o.preview.empty()) return fail(problem, "--preview-all needs --preview FILE.svg");
    if (o.batch()) return takeBatchFiles(g, o, problem);
    if (o.recursive) return fail(problem, "-r reads folders for many files: give -o DIR or --suffix S");
    const std::vector<std::string>& files = g.files;
    if (o.dryRun) {
        // Without a report or a preview it says what would be written, and writes nothing.
        if (files.empty() || files.size() > 2) {
            return fail(problem, files.empty() ? "INPUT is needed" : "too many file names");
        }
        o.input = files[0];
        return savePlanApart(o, problem);  // an OUTPUT given is not written
    }
    if (files.size() != 2) {
        return fail(problem, files.size() < 2 ? "INPUT and OUTPUT are needed" : "too many file names");
    }
    o.input = files[0];
    o.output = files[1];
    for (const std::string* side : {&o.report, &o.preview}) {
        if (*side == o.output && o.output != "-") {
            return fail(problem, std::string(side == &o.report ? "--report" : "--preview") +
                                     " and OUTPUT are the same file: " + o.output);
        }
    }
    return savePlanApart(o, problem);
}

}  // namespace

// An option that the others leave without effect is a mistake to say, not to ignore.
std::optional<std::string> optionWithoutEffect(const CliOptions& o, const std::string& settingsFile) {
    const std::string orFile = settingsFile.empty() ? std::string() : " (or " + settingsFile + "'s settings with it)";
    if (o.isGiven("--join-tolerance") && !o.contours) {
        return "--join-tolerance tells how close ends must be to join: it needs --contours" + orFile;
    }
    if (o.isGiven("--shared-cuts") && !o.contours) {
        return "--shared-cuts tells where a joined contour's gaps may go: it needs --contours" + orFile;
    }
    for (const char* classes : {"--sizes", "--hole-sizes"}) {
        if (o.isGiven(classes) && o.rule != BridgeRule::Size) {
            return std::string(classes) + " gives the classes of the size rule: it needs --rule size" + orFile;
        }
    }
    if (o.isGiven("--corner-angle") && !(o.cornerClearance > 0)) {
        return "--corner-angle tells what a corner is for --corner-clearance: it needs --corner-clearance" + orFile;
    }
    return std::nullopt;
}

std::string cliUsage() {
    CLI::App app("", "talvor-cli");
    Given given;
    // These two are only there for the options to bind to; nothing is parsed into them.
    CliOptions options;
    build(app, given, options);
    return app.help();
}

bool parseCliOptions(const std::vector<std::string_view>& args, CliOptions& options, std::string& problem) {
    CLI::App app("", "talvor-cli");
    Given given;
    build(app, given, options);
    // "--" ends the options; what follows is files, whatever it looks like.
    std::vector<std::string> reversed;  // CLI11 takes them last first
    std::vector<std::string> afterOptions;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            afterOptions.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // "--name=" gives the empty value, which CLI11 would look for in the next word.
        if (args[i].starts_with("--") && args[i].ends_with("=")) {
            reversed.emplace_back(args[i].substr(0, args[i].size() - 1));
            reversed.emplace_back();
        } else {
            reversed.emplace_back(args[i]);
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        return fail(problem, missingValue(error));
    } catch (const CLI::ParseError& error) {
        return fail(problem, error.what());
    }
    for (const std::string& extra : app.remaining()) {
        if (extra.size() > 1 && extra[0] == '-') return fail(problem, "unknown option '" + extra + "'");
    }
    given.files.insert(given.files.end(), afterOptions.begin(), afterOptions.end());
    if (options.help || options.version) return true;
    if (app.count("--suffix") && options.suffix.empty()) {
        return fail(problem, "--suffix needs a text: an empty one would name each input itself");
    }
    for (const auto* name : {"--report", "--preview"}) {
        if (app.count(name) && (std::string_view(name) == "--report" ? options.report : options.preview).empty()) {
            return fail(problem, std::string(name) + " needs a file name");
        }
    }
    for (const char* name : kSettingOptions) {
        if (app.count(name)) options.given.emplace_back(name);
    }
    if (app.count("--plan") && options.plan.empty()) return fail(problem, "--plan needs a file name, or auto");
    if (app.count("--preset") && options.preset.empty()) return fail(problem, "--preset needs a file name");
    if (!options.preset.empty() && !options.plan.empty()) {
        return fail(problem, "--preset and --plan both give the settings: give one");
    }
    if (app.count("--save-plan") && options.savePlan.empty()) return fail(problem, "--save-plan needs a file name");
    return takeNumbers(app, given, options, problem) && meaningful(options, problem) &&
           takeFiles(given, options, problem);
}

}  // namespace talvor
