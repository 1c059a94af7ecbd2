#pragma once

#include <set>
#include <string>
#include <string_view>

#include "pair_stream.h"

namespace talvor {

// Block names compared as DXF compares them: without regard to ASCII case.
struct BlockNameLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};
using BlockNames = std::set<std::string, BlockNameLess>;

// The blocks that model space shows: those its INSERTs name, and the blocks
// those blocks insert, however deep. A pass of its own, before the others, since
// the BLOCKS section comes first; it reads quietly and stops at a fault, which
// the passes after it report.
BlockNames insertedBlocks(PairReader& in);

}  // namespace talvor
