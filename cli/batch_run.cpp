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
    Batch(const CliOptions& options, const BridgeSettings& settings, ProgressLine& progress)
        : options_(options), settings_(settings), progress_(progress) {}

    void convert(const BatchFile& file) {
        const auto start = std::chrono::steady_clock::now();
        ConversionRun run(settings_, file.input, file.output);
        FileBytes bytes(progress_, file.size);
        run.setProgress(std::ref(bytes));
        auto error = readOnlyOutput(file.output, options_.force);
        if (!error) error = makeFolder(file.output);
        if (!error) error = run.run();
        bytes.finish();
        progress_.fileDone();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        tell(file, error, run.stats(), seconds);
    }

    BatchTotals totals() {
        const std::lock_guard lock(mutex_);
        return totals_;
    }

private:
    void tell(const BatchFile& file, const std::optional<ConversionError>& error, const ConversionStats& stats,
              double seconds) {
        const std::vector<std::string> warnings = error ? std::vector<std::string>{} : runWarnings(stats, settings_);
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
            progress_.print(stdout, summaryLine(options_, file.input, file.output, stats) + "\n");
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
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });
    Batch batch(options, settings, progress);
    std::atomic<std::size_t> next{0};
    workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(files.size())));
    ThreadArena arena(workers);
    arena.execute([&] {
        // A queue of files that each worker takes the next one from.
        tbb::parallel_for(0u, workers, [&](unsigned) {
            for (std::size_t i; (i = next++) < order.size();) batch.convert(files[order[i]]);
        });
    });
    return batch.totals();
}

}  // namespace talvor
