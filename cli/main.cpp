#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <variant>
#include <vector>

#include "batch_files.h"
#include "batch_run.h"
#include "cli_options.h"
#include "conversion_run.h"
#include "plan_file.h"
#include "run_settings.h"
#include "progress_line.h"
#include "run_summary.h"
#include "run_warnings.h"
#include "settings_summary.h"
#include "read_only_output.h"
#include "temporary_files.h"

namespace {

// The exit statuses: 1 says that a conversion was tried and failed, 2 that the options, the
// settings or the choice of files were refused.
constexpr int kConverted = 0;
constexpr int kConversionFailed = 1;
constexpr int kUsageError = 2;

int usageError(const std::string& problem) {
    std::fprintf(stderr, "talvor-cli: %s\nTry 'talvor-cli --help' for more information.\n", problem.c_str());
    return kUsageError;
}

// Whether a person watches standard error: an interrupted run then ends the
// progress line and says so on a line of its own. Set before any signal can come.
bool gTerminal = false;

// An interrupted run leaves no temporary file behind, and says why it ended by its status.
extern "C" void onSignal(int signal) {
    talvor::removeTemporariesAtExit();
    if (gTerminal) {
        constexpr char kSaid[] = "\ntalvor-cli: interrupted: nothing written\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    }
    ::_exit(128 + signal);
}

void removeTemporariesOnSignals() {
    gTerminal = ::isatty(STDERR_FILENO) == 1;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

// The progress line is for a person watching a terminal, never for a log.
bool showsProgress(const talvor::CliOptions& options) { return !options.quiet && ::isatty(STDERR_FILENO) == 1; }

// 0 for the standard input, for a path that cannot be examined and for anything but a regular
// file; convertOne then shows no progress, having no total to measure against.
std::uint64_t sizeOf(const std::string& path) {
    struct stat st {};
    return path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size)
                                                                               : 0;
}

void printSettings(std::FILE* to, const talvor::BridgeSettings& settings) {
    for (const auto& [name, value] : talvor::describeSettings(settings)) {
        // The colon is part of the padded name, so the values line up in one column as long as a
        // name has at most 16 characters.
        std::fprintf(to, "%-17s %s\n", (name + ":").c_str(), value.c_str());
    }
}

int convertMany(const talvor::CliOptions& options, const talvor::BridgeSettings& settings) {
    std::vector<talvor::BatchFile> files;
    std::string problem;
    // The whole batch is planned before any file is converted, so a plan that is refused ends the
    // run as a usage error with no work begun.
    if (!talvor::planBatch(options, files, problem)) return usageError(problem);
    if (options.verbose) printSettings(stdout, settings);
    std::uint64_t bytes = 0;
    for (const talvor::BatchFile& file : files) bytes += file.size;
    // hardware_concurrency may return 0 when the number of cores is unknown; one worker is used
    // then.
    const unsigned workers = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    talvor::BatchTotals totals;
    {
        // The scope ends the progress line before the totals are printed: its destructor joins the
        // drawing thread and wipes the line.
        talvor::ProgressLine progress(showsProgress(options), files.size(), bytes);
        totals = talvor::runBatch(options, settings, files, workers, progress);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With --json the result is one object a file, and a line of plain text among them would break
    // a reader of that output.
    if (!options.quiet && !options.json) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f s", seconds);
        std::printf("%s of %s converted, %s failed; %s made; %s\n",
                    talvor::counted(totals.converted, "file", "files").c_str(), talvor::grouped(files.size()).c_str(),
                    talvor::grouped(totals.failed).c_str(),
                    talvor::counted(totals.bridges, "bridge", "bridges").c_str(), time);
    }
    // One failed file is enough for status 1, however many others were converted.
    return totals.failed > 0 ? kConversionFailed : kConverted;
}

int convertOne(const talvor::CliOptions& options, const talvor::BridgeSettings& settings) {
    const std::string sameFile = "OUTPUT is the same file as INPUT: " + options.output;
    if (options.input == options.output && options.input != "-") return usageError(sameFile);
    if ((options.output == "-") + (options.report == "-") + (options.preview == "-") > 1) {
        return usageError("only one of OUTPUT, --report and --preview can be the standard output");
    }
    // The drawing itself, or the report, may be going to the standard output.
    std::FILE* const report = options.output == "-" || options.report == "-" || options.preview == "-" ? stderr : stdout;
    if (options.verbose) printSettings(report, settings);
    talvor::ConversionRun run(settings, options.input, options.output);
    run.setReport(options.report);
    run.setSavePlan(options.savePlan);
    run.setPreview(options.preview, options.previewAll);
    run.setDryRun(options.dryRun);
    run.setThreads(options.jobs);  // 0: the cores
    std::optional<talvor::ConversionError> error = options.dryRun ? std::nullopt
                                                                  : talvor::readOnlyOutput(options.output, options.force);
    const auto start = std::chrono::steady_clock::now();
    if (!error) {
        const std::uint64_t size = sizeOf(options.input);
        talvor::ProgressLine progress(showsProgress(options) && size > 0, 1, size);
        talvor::FileBytes bytes(progress, size);
        run.setProgress(std::ref(bytes));
        error = run.run();
    }
    if (error) {
        // The run itself refuses the input under another name, before it reads or writes anything.
        if (error->kind == talvor::ErrorKind::SameFile) {
            if (error->file == options.report) return usageError("--report is the same file as INPUT: " + options.report);
            if (error->file == options.preview) return usageError("--preview is the same file as INPUT: " + options.preview);
            if (error->file == options.savePlan) {
                return usageError("--save-plan is the same file as " + (error->detail.empty() ? "INPUT" : error->detail) +
                                  ": " + options.savePlan);
            }
            return usageError(sameFile);
        }
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return kConversionFailed;
    }
    if (options.json) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string line = talvor::jsonLine(options.input, options.output, std::nullopt,
                                                  run.stats(), talvor::runWarnings(run.stats(), settings), seconds);
        std::fprintf(report, "%s\n", line.c_str());
    } else if (!options.quiet) {
        std::fprintf(report, "%s\n", talvor::summaryLine(options, settings, options.input, options.output, run.stats()).c_str());
    }
    std::fflush(report);
    for (const std::string& warning : talvor::runWarnings(run.stats(), settings)) {
        std::fprintf(stderr, "talvor-cli: warning: %s\n", warning.c_str());
    }
    return kConverted;
}

}  // namespace

int main(int argc, char** argv) {
    // Threads converting parts of one drawing each free what they allocate; without
    // an arena each, the freed memory is not kept many times over.
    ::mallopt(M_ARENA_MAX, 2);
    // A fixed threshold: the default one rises with every large block freed, and
    // then keeps the parts' buffers of every thread in the heap after their use.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 10);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    talvor::CliOptions options;
    std::string problem;
    if (!talvor::parseCliOptions(args, options, problem)) return usageError(problem);
    if (options.help) {
        std::fputs(talvor::cliUsage().c_str(), stdout);
        return kConverted;
    }
    if (options.version) {
        std::puts("talvor-cli " TALVOR_VERSION " (commit " TALVOR_COMMIT ")");
        return kConverted;
    }
    // --plan auto on a drawing without a plan takes the rule, as a batch does.
    const bool noPlanBeside = options.plan == "auto" && !options.batch() &&
                              (options.input == "-" || !talvor::hasPlanBeside(options.input));
    if (noPlanBeside) {
        const std::string none = options.input == "-" ? "the standard input has no plan beside it"
                                                      : "no plan beside " + options.input + " (" +
                                                            talvor::planPathFor(options.input) + ")";
        std::fprintf(stderr, "talvor-cli: warning: --plan auto: %s: bridged by the rule\n", none.c_str());
    }
    auto settings = !options.preset.empty() ? talvor::settingsWithPreset(options, options.preset)
                    : options.plan.empty() || options.batch() || noPlanBeside
                        ? talvor::readSettings(options)
                        : talvor::settingsWithPlan(options, options.plan == "auto" ? talvor::planPathFor(options.input)
                                                                                   : options.plan);
    if (const auto* error = std::get_if<talvor::ConversionError>(&settings)) {
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return kConversionFailed;
    }
    if (const auto* message = std::get_if<std::string>(&settings)) {
        std::fprintf(stderr, "talvor-cli: %s\n", message->c_str());
        return kUsageError;
    }
    const auto& checked = std::get<talvor::BridgeSettings>(settings);
    removeTemporariesOnSignals();
    return options.batch() ? convertMany(options, checked) : convertOne(options, checked);
}
