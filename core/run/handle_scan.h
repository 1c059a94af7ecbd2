#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include "block_inserts.h"
#include "bridge_settings.h"
#include "contour_plan.h"
#include "conversion_error.h"
#include "hole_finder.h"
#include "pair_stream.h"

namespace talvor {

// What the first pass over an input learns before anything is written.
struct HandlePlan {
    std::uint64_t highest = 0;     // highest handle anywhere outside the HEADER
    std::uint64_t newHandles = 0;  // segments the conversion will write
    PlacedBlocks blocks;             // with --blocks: the block definitions to bridge

    std::uint64_t lastNewHandle() const { return highest + newHandles; }
    // Whether the new handles fit above the highest in 64 bits.
    bool hasRoom() const { return highest <= std::numeric_limits<std::uint64_t>::max() - newHandles; }
};

// Reads the whole input once, counting as the conversion will, so every fault of
// the input is found before an output file is created.
std::optional<ConversionError> scanMaxHandle(PairReader& in, const BridgeSettings& settings,
                                             std::string_view fileName, HandlePlan& plan,
                                             const ContourPlan* contours = nullptr);

// With contours joined, a pass before the others: it reads what joining needs and
// plans every contour's bridges; stretches cut twice and holes are found on
// `threads` threads (1: the caller's alone). `in` is back at the top afterwards.
std::optional<ConversionError> planContours(PairReader& in, const BridgeSettings& settings,
                                            std::string_view fileName, std::optional<ContourPlan>& plan,
                                            std::size_t* memory = nullptr, const PlacedBlocks* blocks = nullptr,
                                            unsigned threads = 1);
// Feeds a hole finder the edges of the plan's entities some other way than a
// pass over the whole drawing (in parts, say); false where it fed nothing.
using HoleFeed = std::function<bool(HoleFinder& finder, const ContourPlan& plan)>;

// The same once `collector` holds what the first pass takes (read in parts,
// say), the drawing's header naming `units`: holes are found through `feed`,
// or where it feeds nothing by a pass over `in`.
std::optional<ConversionError> planCollected(PairReader& in, const BridgeSettings& settings, std::string_view fileName,
                                             ContourCollector& collector, int units, std::optional<ContourPlan>& plan,
                                             std::size_t* memory = nullptr, const PlacedBlocks* blocks = nullptr,
                                             unsigned threads = 1, const HoleFeed& feed = {});

}  // namespace talvor
