#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bridge_settings.h"
#include "conversion_error.h"
#include "pair_stream.h"

namespace talvor {

// What the first pass over an input learns before anything is written.
struct HandlePlan {
    std::uint64_t highest = 0;     // highest handle anywhere outside the HEADER
    std::uint64_t newHandles = 0;  // segments the conversion will write

    std::uint64_t lastNewHandle() const { return highest + newHandles; }
};

// Reads the whole input once, counting as the conversion will, so every fault of
// the input is found before an output file is created.
std::optional<ConversionError> scanMaxHandle(PairReader& in, const BridgeSettings& settings,
                                             std::string_view fileName, HandlePlan& plan);

}  // namespace talvor
