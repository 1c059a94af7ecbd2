#include "cli_options.h"

#include <cmath>

#include "number_text.h"
#include "option_texts.h"

namespace talvor {
namespace {

bool fail(std::string& problem, std::string text) {
    problem = std::move(text);
    return false;
}

bool splitThresholds(std::string_view text, SettingsTexts& settings) {
    std::size_t k = 0;
    for (;;) {
        const std::size_t comma = text.find(',');
        if (k == settings.thresholds.size()) return false;
        settings.thresholds[k++] = std::string(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return k == settings.thresholds.size();
}

bool isOption(std::string_view arg, std::string_view name) {
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// "--name=value" or "--name value"; false when the value is missing.
bool optionValue(std::string_view arg, std::string_view name, const std::vector<std::string_view>& args,
                 std::size_t& i, std::string_view& value) {
    if (arg.size() > name.size()) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// A length of at least 0 (above 0 where `positive`), or false: the panel's rule.
bool takeLength(std::string_view value, bool positive, double& target) {
    const auto number = readLength(value, positive);
    if (number) target = *number;
    return number.has_value();
}

}  // namespace

std::string_view cliUsage() {
    return "Usage: talvor-cli [OPTIONS] INPUT OUTPUT\n"
           "       talvor-cli [OPTIONS] --dry-run [--report FILE] [--preview FILE.svg] INPUT\n"
           "\n"
           "Puts bridges (short gaps that keep a cut part attached to the sheet) into the\n"
           "model-space cut geometry of the text DXF drawing INPUT (LINEs, or the kinds\n"
           "of --entities), and writes the result to OUTPUT. Each piece keeps every group\n"
           "of its entity but its geometry, and the first keeps its handle; everything\n"
           "else is copied unchanged; lines end in\n"
           "CR LF. OUTPUT is replaced only when the conversion succeeds; it may not be\n"
           "INPUT. Either may be - for the standard input or output.\n"
           "\n"
           "Options (lengths in drawing units):\n"
           "  --width W              width of every bridge (default 5)\n"
           "  --thresholds T1,...,T5 a line at least Tk long and shorter than Tk+1 gets\n"
           "                         k bridges (default 100,200,400,600,800)\n"
           "  --edge E               distance of the outer bridges from the line's ends\n"
           "                         (default 40)\n"
           "  --entities KINDS       which kinds get bridges: a comma list of line,\n"
           "                         lwpolyline, polyline, arc, circle, ellipse, spline,\n"
           "                         or all (default line). An open curve follows the\n"
           "                         LINE rule on its length; a closed one (circle,\n"
           "                         closed polyline or spline, full ellipse) gets its\n"
           "                         bridges evenly around its perimeter.\n"
           "                         Example: --entities line,arc,lwpolyline\n"
           "  --contours             join entities of the chosen kinds on one layer that\n"
           "                         meet end to end into contours, and bridge each\n"
           "                         contour by its whole length; a gap may cut any of\n"
           "                         its entities or span a joint. Example: --entities\n"
           "                         all --contours (an outline of many short LINEs)\n"
           "  --join-tolerance T     how close two ends must be to meet (default a\n"
           "                         millionth of the drawing's size).\n"
           "                         Example: --contours --join-tolerance 0.01\n"
           "\n"
           "Placing bridges (each off unless given):\n"
           "  --kerf K               widen every gap by the beam's width K, so that W\n"
           "                         stays standing after the cut. Example: --kerf 0.2\n"
           "  --spacing S            give a contour at least ceil(length / S) bridges,\n"
           "                         spread evenly (more than five on a long one).\n"
           "                         Example: --spacing 250\n"
           "  --min-length L         contours shorter than L get no bridge (default T1).\n"
           "                         Example: --min-length 50 --spacing 100\n"
           "  --corner-clearance C   keep every gap at least C from a corner (a vertex or\n"
           "                         joint where the direction turns by more than\n"
           "                         --corner-angle, or an open contour's end): a bridge\n"
           "                         moves along its stretch, or is left out and counted.\n"
           "                         Example: --corner-clearance 10\n"
           "  --corner-angle A       degrees a turn needs to be a corner (default 30)\n"
           "  --holes bridge|skip    skip: a closed contour inside an odd number of\n"
           "                         others of its layer (a hole; not an island in a\n"
           "                         hole) gets no bridge, so its slug falls free\n"
           "                         (default bridge). Example: --holes skip\n"
           "  --blocks               also bridge the block definitions that model space\n"
           "                         inserts (as nesting programs place parts), each\n"
           "                         once in its own coordinates, so all its inserts\n"
           "                         agree. Example: --entities all --blocks\n"
           "  --layers L1,L2,...     bridge only these layers (case does not matter; * and\n"
           "                         ? are wildcards). Example: --layers 'CUT*,OUTLINE'\n"
           "  --exclude-layers L,... bridge no geometry of these layers.\n"
           "                         Example: --exclude-layers 'ENGRAVE*'\n"
           "\n"
           "  --report FILE          also write a JSON report of the run: its settings,\n"
           "                         each entity of cut geometry with its fate (bridged,\n"
           "                         no bridge, hole, layer excluded) and its gaps'\n"
           "                         positions and points, totals and warnings; - is the\n"
           "                         standard output. Example: --report part.json\n"
           "  --preview FILE.svg     also draw the bridged drawing as SVG: cut geometry\n"
           "                         by layer (bridged black, no bridge blue, left out\n"
           "                         by a rule grey and dashed), every bridge a red\n"
           "                         circle, a legend with settings and totals.\n"
           "                         Example: --preview part.svg\n"
           "  --preview-all          draw what is no cut geometry too (texts, points,\n"
           "                         inserts) as faint dots at their points\n"
           "  --dry-run              plan and write only the report and/or preview, no\n"
           "                         DXF; OUTPUT may be left out.\n"
           "                         Example: --dry-run --preview part.svg part.dxf\n"
           "  --verbose              print the settings the run used before its summary\n"
           "  --quiet                print no summary on success (warnings still go to\n"
           "                         stderr)\n"
           "  --help                 show this help\n"
           "  --version              show the version\n"
           "\n"
           "A run that leaves cut geometry unbridged (other kinds than LINE, or LINEs all\n"
           "shorter than T1) says so in a warning on stderr.\n"
           "\n"
           "Exit status: 0 converted; 1 the conversion failed (the message names the file\n"
           "and line); 2 wrong usage or settings, or OUTPUT is INPUT; 128 + the signal\n"
           "when interrupted (no temporary file is left behind).\n"
           "\n"
           "Examples:\n"
           "  talvor-cli --width 3 --edge 20 part.dxf part-bridged.dxf\n"
           "  cat part.dxf | talvor-cli - - > part-bridged.dxf\n"
           "  talvor-cli --entities all part.dxf part-bridged.dxf\n";
}

namespace {

bool takePlacement(std::string_view name, std::string_view value, CliOptions& options, std::string& problem) {
    const std::string given(value);
    if (name == "--kerf") {
        options.settings.kerf = given;  // checked with the bridge settings it widens
        return true;
    }
    if (name == "--holes") {
        if (value != "bridge" && value != "skip") return fail(problem, "--holes takes bridge or skip, not '" + given + "'");
        options.skipHoles = value == "skip";
        return true;
    }
    if (name == "--layers" || name == "--exclude-layers") {
        if (splitLayerList(value, name == "--layers" ? options.layers : options.excludedLayers)) return true;
        return fail(problem, std::string(name) + " takes layer names separated by commas, not '" + given + "'");
    }
    if (name == "--spacing" && !takeLength(value, true, options.spacing)) {
        return fail(problem, "--spacing takes a length above 0, not '" + given + "'");
    }
    if (name == "--min-length" && !takeLength(value, false, options.minLength)) {
        return fail(problem, "--min-length takes a length of at least 0, not '" + given + "'");
    }
    if (name == "--corner-clearance" && !takeLength(value, false, options.cornerClearance)) {
        return fail(problem, "--corner-clearance takes a length of at least 0, not '" + given + "'");
    }
    if (name == "--corner-angle" && !takeLength(value, false, options.cornerAngle)) {
        return fail(problem, "--corner-angle takes degrees from 0 to below 180, not '" + given + "'");
    }
    return true;
}

}  // namespace

bool parseCliOptions(const std::vector<std::string_view>& args, CliOptions& options, std::string& problem) {
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view value;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--contours") {
            options.contours = true;
        } else if (arg == "--blocks") {
            options.blocks = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--preview-all") {
            options.previewAll = true;
        } else if (isOption(arg, "--report") || isOption(arg, "--preview")) {
            const std::string_view name = arg.substr(0, arg.find('='));
            if (!optionValue(arg, name, args, i, value) || value.empty()) {
                return fail(problem, std::string(name) + " needs a file name");
            }
            (name == "--report" ? options.report : options.preview) = std::string(value);
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (isOption(arg, "--kerf") || isOption(arg, "--spacing") || isOption(arg, "--min-length") ||
                   isOption(arg, "--corner-clearance") || isOption(arg, "--corner-angle") ||
                   isOption(arg, "--layers") || isOption(arg, "--exclude-layers") || isOption(arg, "--holes")) {
            const std::string_view name = arg.substr(0, arg.find('='));
            if (!optionValue(arg, name, args, i, value)) return fail(problem, std::string(name) + " needs a value");
            if (!takePlacement(name, value, options, problem)) return false;
        } else if (isOption(arg, "--width") || isOption(arg, "--edge") || isOption(arg, "--thresholds") ||
                   isOption(arg, "--entities") || isOption(arg, "--join-tolerance")) {
            const std::string_view name = arg.substr(0, arg.find('='));
            if (!optionValue(arg, name, args, i, value)) return fail(problem, std::string(name) + " needs a value");
            if (name == "--width") {
                options.settings.width = std::string(value);
            } else if (name == "--edge") {
                options.settings.edge = std::string(value);
            } else if (name == "--join-tolerance") {
                const auto tolerance = parseNumber(value);
                if (!tolerance || !(*tolerance > 0)) {
                    return fail(problem, "--join-tolerance takes a length above 0, not '" + std::string(value) + "'");
                }
                options.joinTolerance = std::string(value);
            } else if (name == "--entities") {
                const auto kinds = parseCurveKinds(value);
                if (!kinds) {
                    return fail(problem, "--entities takes kinds from line, lwpolyline, polyline, arc, circle, "
                                         "ellipse, spline, or all; not '" + std::string(value) + "'");
                }
                options.kinds = *kinds;
            } else if (!splitThresholds(value, options.settings)) {
                return fail(problem, "--thresholds needs five values separated by commas");
            }
        } else {
            return fail(problem, "unknown option '" + std::string(arg) + "'");
        }
    }
    if (options.help || options.version) return true;
    if (options.previewAll && options.preview.empty()) return fail(problem, "--preview-all needs --preview FILE.svg");
    if (options.dryRun) {
        if (options.report.empty() && options.preview.empty()) {
            return fail(problem, "--dry-run writes only a report or a preview: --report or --preview is needed");
        }
        if (files.empty() || files.size() > 2) {
            return fail(problem, files.empty() ? "INPUT is needed" : "too many file names");
        }
        options.input = std::string(files[0]);
        return true;  // an OUTPUT given is not written
    }
    if (files.size() != 2) {
        return fail(problem, files.size() < 2 ? "INPUT and OUTPUT are needed" : "too many file names");
    }
    options.input = std::string(files[0]);
    options.output = std::string(files[1]);
    for (const std::string* side : {&options.report, &options.preview}) {
        if (*side == options.output && options.output != "-") {
            return fail(problem, std::string(side == &options.report ? "--report" : "--preview") +
                                     " and OUTPUT are the same file: " + options.output);
        }
    }
    return true;
}

}  // namespace talvor
