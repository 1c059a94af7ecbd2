#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pair_stream.h"

namespace talvor {

// Block names compared as DXF compares them: without regard to ASCII case.
struct BlockNameLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};

// How model space shows one block definition: how often, and at what scale.
struct BlockPlacing {
    std::uint64_t placed = 0;  // parts on the sheet: every insert, through every block that inserts it
    double scale = 1;          // |s| of every placement, where they agree
    std::string refusal;       // why it is left as it is (scales that disagree); empty when it is bridged
};
using PlacedBlocks = std::map<std::string, BlockPlacing, BlockNameLess>;

// The blocks that model space shows: those its INSERTs name, and the blocks
// those blocks insert, however deep, each with its placements. A pass of its
// own, before the others, since the BLOCKS section comes first; it reads quietly
// and stops at a fault, which the passes after it report.
PlacedBlocks placedBlocks(PairReader& in);

}  // namespace talvor
