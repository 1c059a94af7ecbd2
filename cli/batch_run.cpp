#include "batch_run.h"

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>

#include "conversion_run.h"
#include "plan_file.h"
#include "run_settings.h"
#include "run_summary.h"
#include "run_warnings.h"
#include "read_only_output.h"
#include "thread_arena.h"

namespace talvor {
namespace {

// The folders below the output folder that a folder's files keep.
std::optional<ConversionError> makeFolder(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::filesystem::create_directories(folder, error);
    if (!error) return std::nullopt;
    return ConversionError{ErrorKind::CannotCreateOutput, output, 0, "its folder cannot be made: " + error.message()};
}

class Batch {
public:
    // Keeps references only, so the options, settings and progress line must outlive the batch.
    Batch(const CliOptions& options, const BridgeSettings& settings, ProgressLine& progress)
        : options_(options), settings_(settings), progress_(progress) {}

    void convert(const BatchFile& file) {
        const auto start = std::chrono::steady_clock::now();
        // With --plan auto, each drawing with a plan beside it replays that plan.
        std::optional<BridgeSettings> ownSettings;
        if (options_.plan == "auto" && hasPlanBeside(file.input)) {
            auto read = settingsWithPlan(options_, planPathFor(file.input));
            if (auto* settings = std::get_if<BridgeSettings>(&read)) {
                ownSettings = std::move(*settings);
            } else {
                auto* error = std::get_if<ConversionError>(&read);
                progress_.fileDone();
                tell(file, error ? *error : ConversionError{ErrorKind::BadPlan, planPathFor(file.input), 0, std::get<std::string>(read)},
                     {}, 0, settings_);
                return;
            }
        }
        const BridgeSettings& settings = ownSettings ? *ownSettings : settings_;
        ConversionRun run(settings, file.input, file.output);
        FileBytes bytes(progress_, file.size);
        run.setProgress(std::ref(bytes));
        auto error = readOnlyOutput(file.output, options_.force);
        if (!error) error = makeFolder(file.output);
        if (!error) error = run.run();
        bytes.finish();
        progress_.fileDone();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        tell(file, error, run.stats(), seconds, settings);
    }

    BatchTotals totals() {
        const std::lock_guard lock(mutex_);
        return totals_;
    }

private:
    void tell(const BatchFile& file, const std::optional<ConversionError>& error, const ConversionStats& stats,
              double seconds, const BridgeSettings& settings) {
        const std::vector<std::string> warnings = error ? std::vector<std::string>{} : runWarnings(stats, settings);
        {
            const std::lock_guard lock(mutex_);
            ++(error ? totals_.failed : totals_.converted);
            if (!error) totals_.bridges += stats.bridgesMade;
        }
        if (options_.json) progress_.print(stdout, jsonLine(file.input, file.output, error, stats, warnings, seconds) + "\n");
        if (error) {
            progress_.print(stderr, error->text() + "\n");
            return;
        }
        if (!options_.quiet && !options_.json) {
            progress_.print(stdout, summaryLine(options_, settings, file.input, file.output, stats) + "\n");
        }
        for (const std::string& warning : warnings) {
            progress_.print(stderr, "talvor-cli: " + file.input + ": warning: " + warning + "\n");
        }
    }

    const CliOptions& options_;
    const BridgeSettings& settings_;
    ProgressLine& progress_;
    std::mutex mutex_;
    BatchTotals totals_;
};

}  // namespace

BatchTotals runBatch(const CliOptions& options, const BridgeSettings& settings, const std::vector<BatchFile>& files,
                     unsigned workers, ProgressLine& progress) {
    // Indices are sorted instead of the files. Sizes 10, 50, 10 give the order 1, 0, 2: equal
    // sizes keep their given order.
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });
    Batch batch(options, settings, progress);
    std::atomic<std::size_t> next{0};
    // Eight workers for three files become three; zero workers or an empty list still give one.
    workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(files.size())));
    ThreadArena arena(workers);
    arena.execute([&] {
        // A queue of files that each worker takes the next one from.
        tbb::parallel_for(0u, workers, [&](unsigned) {
            // next++ hands out each index once, whichever thread asks. If one thread runs several
            // of these loops, the first empties the queue and the others end at once.
            for (std::size_t i; (i = next++) < order.size();) batch.convert(files[order[i]]);
        });
    });
    return batch.totals();
}

}  // namespace talvor
