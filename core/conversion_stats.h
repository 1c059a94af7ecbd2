#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talvor {

// Kinds of cut geometry that are not LINEs: the run says how many it left as they were.
inline constexpr std::array<std::string_view, 6> kOtherCutKinds = {"LWPOLYLINE", "POLYLINE", "ARC",
                                                                   "CIRCLE",     "ELLIPSE",  "SPLINE"};

struct ConversionStats {
    std::uint64_t linesRead = 0;        // text lines of the input
    std::uint64_t lineEntities = 0;     // model-space LINEs of the ENTITIES section
    std::uint64_t paperSpaceLines = 0;  // LINEs of paper space, copied unchanged
    std::uint64_t segmentsWritten = 0;  // LINE records written in the model-space LINEs' place
    std::uint64_t bridgesMade = 0;
    std::uint64_t handlesAdded = 0;  // given to the segments after a LINE's first
    std::uint64_t entitiesCopied = 0;  // other entities of the ENTITIES section
    // Model-space entities of each of kOtherCutKinds, none of them bridged.
    std::array<std::uint64_t, kOtherCutKinds.size()> otherCutGeometry{};
    double longestLine = 0;              // of the model-space LINEs
    std::uint64_t longestLineAt = 0;     // its line in the input, 0 when there is no LINE
    int units = -1;                      // the header's $INSUNITS, -1 when absent
};

}  // namespace talvor
