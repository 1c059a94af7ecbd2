#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "cli_options.h"
#include "conversion_run.h"
#include "number_text.h"
#include "run_warnings.h"
#include "settings_messages.h"
#include "settings_summary.h"
#include "settings_texts.h"
#include "temporary_files.h"

namespace {

constexpr int kConverted = 0;
constexpr int kConversionFailed = 1;
constexpr int kUsageError = 2;

int usageError(const std::string& problem) {
    std::fprintf(stderr, "talvor-cli: %s\nTry 'talvor-cli --help' for more information.\n", problem.c_str());
    return kUsageError;
}

// 1106 as "1,106".
std::string grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// Where the summary says the drawing went.
std::string target(const talvor::CliOptions& options) { return options.dryRun ? "(dry run)" : options.output; }

// With more kinds than LINE: the entities bridged by kind, and the bridges.
void printKindsSummary(std::FILE* to, const talvor::CliOptions& options, const talvor::ConversionStats& stats) {
    std::uint64_t bridged = 0;
    for (std::uint64_t count : stats.bridged) bridged += count;
    std::string text = options.input + " -> " + target(options) + ": " + grouped(bridged) +
                       (bridged == 1 ? " entity" : " entities") + " bridged";
    if (bridged > 0) text += ": " + talvor::perKind(stats.bridged);
    text += "; " + grouped(stats.bridgesMade) + (stats.bridgesMade == 1 ? " bridge" : " bridges");
    if (stats.holesSkipped > 0) text += "; " + talvor::counted(stats.holesSkipped, "hole", "holes") + " left free";
    if (stats.blocksBridged > 0) {
        text += "; " + talvor::counted(stats.blocksBridged, "block definition", "block definitions") + " bridged";
    }
    std::fprintf(to, "%s\n", text.c_str());
}

void printSummary(std::FILE* to, const talvor::CliOptions& options, const talvor::ConversionStats& stats) {
    using talvor::counted;
    if (options.kinds != talvor::CurveKinds::lineOnly() || options.contours || options.skipHoles || options.blocks) {
        printKindsSummary(to, options, stats);
        return;
    }
    std::string text = options.input + " -> " + target(options) + ": " +
                       counted(stats.lineEntities, "LINE entity", "LINE entities") + " read, " +
                       counted(stats.segmentsWritten, "segment", "segments") + " written, " +
                       counted(stats.bridgesMade, "bridge", "bridges") + " made, " +
                       counted(stats.entitiesCopied, "other entity", "other entities") + " copied";
    if (stats.paperSpaceLines > 0) {
        text += ", " + counted(stats.paperSpaceLines, "paper-space LINE", "paper-space LINEs") + " kept";
    }
    std::fprintf(to, "%s\n", text.c_str());
}

// An interrupted run leaves no temporary file behind, and says why it ended by its status.
extern "C" void onSignal(int signal) {
    talvor::removeTemporariesNow();
    ::_exit(128 + signal);
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    talvor::CliOptions options;
    std::string problem;
    if (!talvor::parseCliOptions(args, options, problem)) return usageError(problem);
    if (options.help) {
        std::fputs(talvor::cliUsage().data(), stdout);
        return kConverted;
    }
    if (options.version) {
        std::puts("talvor-cli " TALVOR_VERSION);
        return kConverted;
    }

    const auto checked = talvor::validateSettings(options.settings);
    if (const auto* fault = std::get_if<talvor::SettingsFault>(&checked)) {
        std::fprintf(stderr, "talvor-cli: %s\n", talvor::settingsMessage(*fault, options.settings).c_str());
        return kUsageError;
    }
    const std::string sameFile = "OUTPUT is the same file as INPUT: " + options.output;
    if (options.input == options.output && options.input != "-") return usageError(sameFile);
    if ((options.output == "-") + (options.report == "-") + (options.preview == "-") > 1) {
        return usageError("only one of OUTPUT, --report and --preview can be the standard output");
    }

    removeTemporariesOnSignals();
    talvor::BridgeSettings settings = std::get<talvor::BridgeSettings>(checked);
    settings.kinds = options.kinds;
    settings.contours = options.contours;
    if (!options.joinTolerance.empty()) settings.joinTolerance = *talvor::parseNumber(options.joinTolerance);
    settings.spacing = options.spacing;
    settings.minLength = options.minLength;
    settings.cornerClearance = options.cornerClearance;
    settings.cornerAngle = options.cornerAngle;
    settings.layers = talvor::LayerFilter(options.layers, options.excludedLayers);
    settings.skipHoles = options.skipHoles;
    settings.blocks = options.blocks;
    if (const auto fault = talvor::checkPlacement(settings)) {
        std::fprintf(stderr, "talvor-cli: %s\n", talvor::placementMessage(*fault, settings).c_str());
        return kUsageError;
    }
    // The drawing itself, or the report, may be going to the standard output.
    std::FILE* const report = options.output == "-" || options.report == "-" || options.preview == "-" ? stderr : stdout;
    if (options.verbose) {
        for (const auto& [name, value] : talvor::describeSettings(settings)) {
            std::fprintf(report, "%-17s %s\n", (name + ":").c_str(), value.c_str());
        }
    }
    talvor::ConversionRun run(settings, options.input, options.output);
    run.setReport(options.report);
    run.setPreview(options.preview, options.previewAll);
    run.setDryRun(options.dryRun);
    if (const auto error = run.run()) {
        // The run itself refuses the input under another name, before it reads or writes anything.
        if (error->kind == talvor::ErrorKind::SameFile) {
            if (error->file == options.report) return usageError("--report is the same file as INPUT: " + options.report);
            if (error->file == options.preview) return usageError("--preview is the same file as INPUT: " + options.preview);
            return usageError(sameFile);
        }
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return kConversionFailed;
    }
    if (!options.quiet) printSummary(report, options, run.stats());
    std::fflush(report);
    for (const std::string& warning : talvor::runWarnings(run.stats(), settings)) {
        std::fprintf(stderr, "talvor-cli: warning: %s\n", warning.c_str());
    }
    return kConverted;
}
