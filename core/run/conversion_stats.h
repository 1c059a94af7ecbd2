#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "curve_kinds.h"
#include "block_cuts.h"
#include "gap_widths.h"
#include "hand_plan.h"
#include "part_falls.h"
#include "vec.h"

namespace talvor {

inline constexpr int kUnitsUnreadable = -2;

using PerKind = std::array<std::uint64_t, kCurveKindNames.size()>;

struct ConversionStats {
    std::uint64_t linesRead = 0;        // text lines of the input
    std::uint64_t lineEntities = 0;     // model-space LINEs of the ENTITIES section
    std::uint64_t paperSpaceLines = 0;  // LINEs of paper space, copied unchanged
    std::uint64_t segmentsWritten = 0;  // LINE records written in the model-space LINEs' place
    std::uint64_t piecesWritten = 0;    // entities written in the place of bridged curves of other kinds
    std::uint64_t bridgesMade = 0;
    std::uint64_t bridgesLeftOut = 0;  // no place on their stretch kept clear of the corners
    std::uint64_t bridgesOnSharedCuts = 0;  // left out: another cut follows all of their stretch
    std::uint64_t bridgesOverQuarter = 0;   // left out: the gaps would take over a quarter of their contour
    std::uint64_t openUnbridged = 0;        // by part size: open paths that bound no part, left whole
    std::uint64_t partsUnbridged = 0;       // by part size: parts no class gives a bridge, free as meant
    std::array<std::uint64_t, 6> partsByClass{};  // by part size: parts of no class, of class 1, … 5
    std::uint64_t layersSkipped = 0;   // cut geometry on layers the layer filter leaves out
    std::uint64_t holesSkipped = 0;    // closed contours inside others, left without bridges
    std::uint64_t blocksBridged = 0;   // block definitions whose entities were bridged too
    // Inserted block definitions left as they are (their inserts disagree in
    // scale), and the first of them: its name and why.
    std::uint64_t blocksLeft = 0;
    std::pair<std::string, std::string> blockLeft;
    BlockCuts blockCuts;
    PartFalls falls;  // closed contours and curves that keep no gap (holes skipped aside)  // where blocks are left as they are: those inserted that hold cut geometry
    std::uint64_t handlesAdded = 0;  // given to the segments and pieces after an entity's first
    std::uint64_t entitiesCopied = 0;  // other entities of the ENTITIES section
    PerKind bridged{};     // entities that got at least one bridge, by kind
    PerKind leftAlone{};   // model-space cut geometry of the kinds not chosen, by kind
    // Entities of the chosen kinds left as they are because their numbers cannot
    // be measured, by kind, and the first of them: its line, kind and why.
    PerKind refused{};
    std::uint64_t refusedAt = 0;
    CurveKind refusedKind = CurveKind::Line;
    std::string refusedWhy;
    double longestCut = 0;             // of the model-space entities of the chosen kinds
    std::uint64_t longestCutAt = 0;    // its line in the input, 0 when there is none
    std::optional<Vec2> longestCutStart;  // where it starts, when it lies in model space
    int units = -1;                    // the header's $INSUNITS, -1 when absent, kUnitsUnreadable when no number
    bool noEntitiesSection = false;    // the drawing ended before one: copied as it is
    GapWidths gapWidths;               // between consecutive collinear LINEs: a drawing bridged already?
    std::vector<ContourIdentity> unmatchedEdits;  // a plan's edits that name no contour of the drawing
    std::uint64_t handBridgesMerged = 0;      // hand bridges overlapping others, cut as one gap with them
    std::vector<std::string> allGapContours;  // contours whose hand bridges would cut them away: left whole
};

}  // namespace talvor
