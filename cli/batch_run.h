#pragma once

#include <cstdint>
#include <vector>

#include "batch_files.h"
#include "bridge_settings.h"
#include "cli_options.h"
#include "progress_line.h"

namespace talvor {

struct BatchTotals {
    std::size_t converted = 0, failed = 0;
    std::uint64_t bridges = 0;
};

// Converts every file with the same settings, `workers` at a time, the largest
// first so that none is left alone at the end; each is written as a single run
// writes it. A file that fails is told and the others go on. Each result is
// printed as it comes: the summary line or a JSON object on the standard
// output, failures and warnings on the standard error.
BatchTotals runBatch(const CliOptions& options, const BridgeSettings& settings, const std::vector<BatchFile>& files,
                     unsigned workers, ProgressLine& progress);

}  // namespace talvor
