#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_options.h"

namespace talvor {

// One file of a batch: where it is read and where its result goes.
struct BatchFile {
    std::string input;
    std::string output;
    std::uint64_t size = 0;  // 0 when it cannot be told yet (the run will say why)
};

// Every INPUT (a folder, with -r, for each .dxf file in it and below, in name
// order) paired with its output: in the -o folder under its own name (a folder's
// files below the folder's name and the folders between, as jobA/sub/part.dxf
// goes to DIR/jobA/sub/part.dxf), or beside it with the suffix before its extension. Refused, with `problem` set, before
// anything is written: a folder without -r, the standard input, two inputs that
// would write one output, an output that is one of the inputs.
bool planBatch(const CliOptions& options, std::vector<BatchFile>& files, std::string& problem);

// "part.dxf" with suffix "-bridged": "part-bridged.dxf".
std::string suffixed(const std::string& path, const std::string& suffix);

}  // namespace talvor
