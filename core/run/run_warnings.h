#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge_settings.h"
#include "conversion_stats.h"

namespace talvor {

// What a successful run should tell its user because the drawing may not be cut
// as they expect: cut geometry left as it was, or LINEs all too short for a
// bridge (often a drawing in other units than the settings). Empty when there
// is nothing to say.
std::vector<std::string> runWarnings(const ConversionStats& stats, const BridgeSettings& settings);

// What each warning is about, in the order they are told, for a window to word
// them its own way; the command line's words for one.
enum class WarningKind {
    NoEntitiesSection,  // copied as it is
    KindsNotChosen,     // cut geometry of kinds not chosen
    NoUnits,            // lengths given in a unit, the drawing naming none
    UnitsSaid,          // the drawing's units said otherwise than it names them
    BelowThreshold,     // nothing reached threshold 1
    NotMeasured,        // entities whose numbers cannot be measured
    BlocksLeft,         // blocks whose inserts disagree on the scale
    BlocksUnbridged,    // inserted blocks that hold cut geometry, blocks being left as they are
    NothingBridged,     // none of the kinds chosen
    BridgedAlready,     // the gaps of a drawing bridged already
    EditsUnmatched,     // a plan's edits that match no contour
    EditsUnused,        // a plan's edits, in a run that joins no contours
    PlanRepeats,        // a plan that lists a contour twice
    HandMerged,         // hand bridges overlapping others, cut as one gap
    AllGap,             // contours that hand bridges would cut away, left whole
    OnSharedCuts,       // bridges left out on stretches cut twice
    AtCorners,          // bridges left out at corners
    PartsFall,          // closed contours that keep no gap: parts that would fall free
    OverQuarter,        // bridges left out: the gaps would take over a quarter of their contour
    OpenUnbridged,      // by part size: open paths that bound no part, left whole
    PartsUnbridged,     // by part size: parts no class gives a bridge, free as meant
};
std::vector<WarningKind> warningKinds(const ConversionStats& stats, const BridgeSettings& settings);
std::string warningText(WarningKind kind, const ConversionStats& stats, const BridgeSettings& settings);
// The longest cut in the unit the lengths were given in.
double longestInGivenUnits(const ConversionStats& stats, const BridgeSettings& settings);

// Where the drawing's LINEs show the gaps of a drawing bridged already (a few of
// one width between collinear pieces), that width and how many.
std::optional<GapWidths::Most> bridgedAlready(const ConversionStats& stats);

// "12 LWPOLYLINE, 3 ARC": the kinds with a count, most first.
std::string perKind(const PerKind& counts);

// The drawing's units in words, from $INSUNITS (-1: absent).
std::string unitsText(int units);
// The same without the code: "millimetres".
std::string unitWords(int units);

// "3 parts would fall free: 2 too short for a bridge (threshold 1), 1 whose bridges
// were left out by the corner clearance; the first at (120.5, 40) on layer CUT".
std::string fallsText(const PartFalls& falls);

// "1 bridge", "2 bridges".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace talvor
