#include "run_warnings.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "contour_plan.h"

namespace talvor {
namespace {

// $INSUNITS as the DXF reference numbers them.
constexpr std::string_view kUnits[] = {
    "unitless",    "inches",      "feet",      "miles",        "millimetres",  "centimetres", "metres",
    "kilometres",  "microinches", "mils",      "yards",        "angstroms",    "nanometres",  "micrometres",
    "decimetres",  "decametres",  "hectometres", "gigametres", "astronomical units", "light years", "parsecs",
    "US survey feet", "US survey inches", "US survey yards", "US survey miles",
};

// Gaps of one width between collinear LINEs, this many or more: no drawing drawn so by hand.
constexpr std::uint64_t kBridgedAlready = 3;

// Six significant digits: enough to compare with a threshold.
std::string shortNumber(double value) {
    char text[32];
    // to_chars ignores the locale and writes no terminating null, so the string ends at
    // result.ptr. 1234567 becomes 1.23457e+06, well within the buffer.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}


}  // namespace

std::string unitWords(int units) {
    return units >= 0 && static_cast<std::size_t>(units) < std::size(kUnits) ? std::string(kUnits[units]) : "unknown";
}

std::string unitsText(int units) {
    if (units == kUnitsUnreadable) return "not given ($INSUNITS holds no number)";
    if (units < 0) return "not given ($INSUNITS absent)";
    return unitWords(units) + " ($INSUNITS " + std::to_string(units) + ")";
}

std::string perKind(const PerKind& counts) {
    std::vector<std::size_t> kinds(counts.size());
    std::iota(kinds.begin(), kinds.end(), 0);
    // Indices are sorted, not counts, so each count still finds its name. Counts 0, 3, 12, 3 give
    // the order 2, 1, 3, 0: the stable sort keeps equal counts in kind order.
    std::stable_sort(kinds.begin(), kinds.end(), [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    std::string text;
    for (std::size_t kind : kinds) {
        if (counts[kind] == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(counts[kind]) + " " + std::string(kCurveKindNames[kind]);
    }
    return text;
}

namespace {

// "1 SPLINE at line 40 not bridged: its length cannot be measured", or for
// several the count by kind and the first of them.
std::string refusedWarning(const ConversionStats& stats, const std::string& byKind) {
    std::uint64_t total = 0;
    for (std::uint64_t n : stats.refused) total += n;
    const std::string kind(kCurveKindNames[static_cast<std::size_t>(stats.refusedKind)]);
    const std::string at = " at line " + std::to_string(stats.refusedAt);
    if (total == 1) return "1 " + kind + at + " not bridged: " + std::string(stats.refusedWhy);
    return byKind + " not bridged: they cannot be measured (the first, a " + kind + at + ": " +
           std::string(stats.refusedWhy) + ")";
}

}  // namespace

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::optional<GapWidths::Most> bridgedAlready(const ConversionStats& stats) {
    const GapWidths::Most gaps = stats.gapWidths.most();
    if (gaps.count < kBridgedAlready) return std::nullopt;
    return gaps;
}

std::vector<WarningKind> warningKinds(const ConversionStats& stats, const BridgeSettings& settings) {
    if (stats.noEntitiesSection) return {WarningKind::NoEntitiesSection};
    std::vector<WarningKind> kinds;
    const auto when = [&](bool holds, WarningKind kind) {
        if (holds) kinds.push_back(kind);
    };
    const bool leftAlone = !perKind(stats.leftAlone).empty(), refused = !perKind(stats.refused).empty();
    when(leftAlone, WarningKind::KindsNotChosen);
    const bool named = millimetresPerDrawingUnit(stats.units).has_value();
    when(settings.givenIn && !named, WarningKind::NoUnits);
    when(named && millimetresPerDrawingUnit(settings.drawingUnits) && settings.drawingUnits != stats.units,
         WarningKind::UnitsSaid);
    // Where the rule wanted bridges that another rule left out, those warnings say why.
    when(stats.longestCutAt > 0 && stats.bridgesMade == 0 && stats.bridgesLeftOut == 0 && stats.bridgesOnSharedCuts == 0 &&
             stats.bridgesOverQuarter == 0 && !settings.bySize(),
         WarningKind::BelowThreshold);
    when(refused, WarningKind::NotMeasured);
    when(stats.blocksLeft > 0, WarningKind::BlocksLeft);
    when(!settings.blocks && stats.blockCuts.unbridged().count > 0, WarningKind::BlocksUnbridged);
    when(stats.longestCutAt == 0 && !leftAlone && !refused, WarningKind::NothingBridged);
    // A drawing converted again would get its bridges twice.
    when(bridgedAlready(stats).has_value(), WarningKind::BridgedAlready);
    when(!stats.unmatchedEdits.empty(), WarningKind::EditsUnmatched);
    when(!settings.contours && settings.handEdits && !settings.handEdits->locked.empty(), WarningKind::EditsUnused);
    when(settings.handEdits && !settings.handEdits->notices.empty(), WarningKind::PlanRepeats);
    when(stats.handBridgesMerged > 0, WarningKind::HandMerged);
    when(!stats.allGapContours.empty(), WarningKind::AllGap);
    when(stats.bridgesOnSharedCuts > 0, WarningKind::OnSharedCuts);
    when(stats.bridgesLeftOut > 0, WarningKind::AtCorners);
    when(stats.falls.total() > 0, WarningKind::PartsFall);
    when(stats.bridgesOverQuarter > 0, WarningKind::OverQuarter);
    when(stats.openUnbridged > 0, WarningKind::OpenUnbridged);
    when(stats.partsUnbridged > 0, WarningKind::PartsUnbridged);
    return kinds;
}

double longestInGivenUnits(const ConversionStats& stats, const BridgeSettings& settings) {
    if (!settings.givenIn) return stats.longestCut;
    const double drawing = *millimetresPerDrawingUnit(unitsOfDrawing(settings, stats.units));
    return stats.longestCut * drawing / millimetresIn(*settings.givenIn);
}

std::string warningText(WarningKind kind, const ConversionStats& stats, const BridgeSettings& settings) {
    const bool linesOnly = settings.kinds == CurveKinds::lineOnly();
    switch (kind) {
        case WarningKind::NoEntitiesSection:
            return "the drawing has no ENTITIES section: it was copied as it is" +
                   std::string(stats.blocksBridged > 0 ? ", its inserted blocks bridged" : "");
        case WarningKind::KindsNotChosen:
            return perKind(stats.leftAlone) + (linesOnly ? " not bridged (only LINE entities are; see --entities)"
                                                         : " not bridged (not among the --entities chosen)");
        case WarningKind::NoUnits:
            return "the drawing names no units (" + unitsText(stats.units) + "): its lengths were taken as " +
                   unitWords(unitsOfDrawing(settings, stats.units)) +
                   (millimetresPerDrawingUnit(settings.drawingUnits) ? ", as --drawing-units says" : "");
        case WarningKind::UnitsSaid:
            return "the drawing names " + unitsText(stats.units) + ", but its lengths were taken as " +
                   unitWords(settings.drawingUnits) + ", as --drawing-units says";
        case WarningKind::BelowThreshold:
            // Told in the unit the threshold was given in.
            return std::string(linesOnly ? "no LINE" : "no entity") + " reached threshold 1 (" +
                   shortNumber(settings.thresholds[0]) + "): the longest, at line " + std::to_string(stats.longestCutAt) +
                   ", is " + shortNumber(longestInGivenUnits(stats, settings)) +
                   (settings.givenIn ? " " + std::string(unitName(*settings.givenIn)) : std::string()) + " long" +
                   "; drawing units: " + unitsText(stats.units);
        case WarningKind::NotMeasured: return refusedWarning(stats, perKind(stats.refused));
        case WarningKind::BlocksLeft:
            if (stats.blocksLeft == 1) return "block " + stats.blockLeft.first + " not bridged: " + stats.blockLeft.second;
            return std::to_string(stats.blocksLeft) + " blocks not bridged (the first, " + stats.blockLeft.first + ": " +
                   stats.blockLeft.second + ")";
        case WarningKind::BlocksUnbridged: {
            const BlockCuts::Unbridged blocks = stats.blockCuts.unbridged();
            if (blocks.count == 1) {
                return "inserted block " + blocks.first + " holds cut geometry that is not bridged: see --blocks";
            }
            return std::to_string(blocks.count) + " inserted blocks hold cut geometry that is not bridged (the first, " +
                   blocks.first + "): see --blocks";
        }
        case WarningKind::NothingBridged: {
            std::string text = linesOnly ? "nothing was bridged: the drawing has no LINE in model space"
                                         : "nothing was bridged: the drawing has none of the --entities chosen in model space";
            if (stats.paperSpaceLines > 0) text += " (" + counted(stats.paperSpaceLines, "LINE", "LINEs") + " in paper space)";
            if (stats.layersSkipped > 0) {
                text += " on the layers chosen (" + counted(stats.layersSkipped, "entity", "entities") + " on layers left out)";
            }
            return text;
        }
        case WarningKind::BridgedAlready: {
            const GapWidths::Most gaps = *bridgedAlready(stats);
            return "looks bridged already: " + std::to_string(gaps.count) + " gaps of width " + shortNumber(gaps.width) +
                   " found";
        }
        case WarningKind::EditsUnmatched:
            if (stats.unmatchedEdits.size() == 1) {
                return "the plan's edit of " + nameOf(stats.unmatchedEdits.front()) +
                       " matches no contour of the drawing: it is bridged by the rule";
            }
            return std::to_string(stats.unmatchedEdits.size()) +
                   " of the plan's edits match no contour of the drawing (the first, " + nameOf(stats.unmatchedEdits.front()) +
                   "): they are bridged by the rule";
        case WarningKind::EditsUnused:
            return settings.handEdits->locked.size() == 1
                       ? "1 hand edit of the plan is not used: it edits a joined contour (see --contours)"
                       : std::to_string(settings.handEdits->locked.size()) +
                             " hand edits of the plan are not used: they edit joined contours (see --contours)";
        case WarningKind::PlanRepeats: {
            const auto& notices = settings.handEdits->notices;
            if (notices.size() == 1) return notices.front();
            return std::to_string(notices.size()) + " contours are listed twice in the plan; the later record of each is taken (the first: " +
                   notices.front() + ")";
        }
        case WarningKind::HandMerged:
            return counted(stats.handBridgesMerged, "bridge placed by hand overlaps", "bridges placed by hand overlap") +
                   " another: each is cut as one gap with it";
        case WarningKind::AllGap:
            if (stats.allGapContours.size() == 1) {
                return stats.allGapContours.front() + " is left whole: its bridges placed by hand would cut all of it away";
            }
            return std::to_string(stats.allGapContours.size()) +
                   " contours are left whole: their bridges placed by hand would cut all of them away (the first, " +
                   stats.allGapContours.front() + ")";
        case WarningKind::OnSharedCuts:
            return counted(stats.bridgesOnSharedCuts, "bridge", "bridges") + " left out: on stretches cut twice";
        case WarningKind::PartsFall: return fallsText(stats.falls);
        case WarningKind::OverQuarter:
            return counted(stats.bridgesOverQuarter, "bridge", "bridges") +
                   " left out: with them the gaps would take more than a quarter of their contour";
        case WarningKind::PartsUnbridged:
            return counted(stats.partsUnbridged, "part", "parts") + " left without bridges by " +
                   (stats.partsUnbridged == 1 ? "its size class" : "their size classes") +
                   " (or larger than every class): free, as the classes say";
        case WarningKind::OpenUnbridged:
            return counted(stats.openUnbridged, "open path", "open paths") +
                   " left without bridges: by part size, a path that bounds no part (an engraving, a centre line) gets none";
        case WarningKind::AtCorners:
            return counted(stats.bridgesLeftOut, "bridge", "bridges") +
                   " left out: no place on its stretch of contour keeps the corner clearance (" +
                   shortNumber(settings.cornerClearance) + ") from every corner";
    }
    return {};
}

std::string fallsText(const PartFalls& falls) {
    const std::uint64_t total = falls.total();
    std::string reasons;
    const auto reason = [&](std::uint64_t n, std::string_view why) {
        if (n == 0) return;
        reasons += (reasons.empty() ? "" : ", ") + (total == 1 ? std::string(why) : std::to_string(n) + " " + std::string(why));
    };
    reason(falls.tooShort, "too short for a bridge (threshold 1)");
    reason(falls.atCorners, "whose bridges were left out by the corner clearance");
    reason(falls.onShared, "whose bridges were left out on stretches cut twice");
    reason(falls.byHand, "left without a gap by the bridges placed by hand");
    reason(falls.throughFalling, "held only by parts that fall themselves");
    std::string text = counted(total, "part would fall free", "parts would fall free") + ": " + reasons;
    if (falls.firstAt) {
        text += std::string(total == 1 ? "; it is at (" : "; the first at (") + shortNumber(falls.firstAt->x) + ", " +
                shortNumber(falls.firstAt->y) + ") on layer " + falls.firstLayer;
    }
    return text;
}

std::vector<std::string> runWarnings(const ConversionStats& stats, const BridgeSettings& settings) {
    std::vector<std::string> warnings;
    for (WarningKind kind : warningKinds(stats, settings)) warnings.push_back(warningText(kind, stats, settings));
    return warnings;
}

}  // namespace talvor
