#include "run_summary.h"

#include <nlohmann/json.hpp>

#include "run_warnings.h"

namespace talvor {
namespace {

// With more kinds than LINE: the entities bridged by kind, and the bridges.
std::string kindsSummary(const std::string& head, const ConversionStats& stats, bool dryRun) {
    std::uint64_t bridged = 0;
    for (std::uint64_t count : stats.bridged) bridged += count;
    std::string text = head + grouped(bridged) + (bridged == 1 ? " entity" : " entities") +
                       (dryRun ? " would be bridged" : " bridged");
    if (bridged > 0) text += ": " + perKind(stats.bridged);
    text += "; " + grouped(stats.bridgesMade) + (stats.bridgesMade == 1 ? " bridge" : " bridges");
    if (stats.holesSkipped > 0) text += "; " + counted(stats.holesSkipped, "hole", "holes") + " left free";
    if (stats.blocksBridged > 0) {
        text += "; " + counted(stats.blocksBridged, "block definition", "block definitions") + " bridged";
    }
    return text;
}

}  // namespace

std::string grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
    // and then 1,234,567. Three digits or fewer stay as they are.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// Where the lengths were given in another unit than the drawing's own: both.
std::string unitsNote(const BridgeSettings& settings, const ConversionStats& stats) {
    if (!settings.givenIn) return {};
    const int units = unitsOfDrawing(settings, stats.units);
    if (*millimetresPerDrawingUnit(units) == millimetresIn(*settings.givenIn)) return {};
    const bool named = millimetresPerDrawingUnit(stats.units) && units == stats.units;
    // "lengths in in" reads as a slip: inches are said in words.
    const std::string given = *settings.givenIn == LengthUnit::Inch ? "inches" : "mm";
    return "; lengths in " + given + ", the drawing's in " +
           (named ? unitsText(stats.units) : unitWords(units) + (settings.drawingUnits ? " (as said)" : " (it names no units)"));
}

std::string summaryLine(const CliOptions& options, const BridgeSettings& settings, const std::string& input,
                        const std::string& output, const ConversionStats& stats) {
    const std::string head = input + " -> " + (options.dryRun ? "(dry run)" : output) + ": ";
    // The run's settings, a plan's or a preset's among them, say what was done.
    if (settings.kinds != CurveKinds::lineOnly() || settings.contours || settings.skipHoles || settings.blocks) {
        return kindsSummary(head, stats, options.dryRun) + unitsNote(settings, stats);
    }
    std::string text = head + counted(stats.lineEntities, "LINE entity", "LINE entities") + " read, " +
                       counted(stats.segmentsWritten, "segment", "segments") +
                       (options.dryRun ? " would be written, " : " written, ") +
                       counted(stats.bridgesMade, "bridge", "bridges") + (options.dryRun ? " would be made, " : " made, ") +
                       counted(stats.entitiesCopied, "other entity", "other entities") +
                       (options.dryRun ? " would be copied" : " copied");
    if (stats.paperSpaceLines > 0) {
        text += ", " + counted(stats.paperSpaceLines, "paper-space LINE", "paper-space LINEs") + " kept";
    }
    return text + unitsNote(settings, stats);
}

std::string jsonLine(const std::string& input, const std::string& output, const std::optional<ConversionError>& error,
                     const ConversionStats& stats, const std::vector<std::string>& warnings, double seconds) {
    nlohmann::ordered_json line;
    line["input"] = input;
    line["output"] = output;
    line["converted"] = !error;
    if (error) {
        line["error"] = {{"file", error->file}, {"line", error->line}, {"message", error->text()}};
    } else {
        std::uint64_t bridged = 0;
        for (std::uint64_t count : stats.bridged) bridged += count;
        line["entities_bridged"] = bridged;
        line["bridges"] = stats.bridgesMade;
        line["bridges_left_out"] = stats.bridgesLeftOut;
        line["falls"] = stats.falls.total();
        line["warnings"] = warnings;
        const auto gaps = bridgedAlready(stats);
        line["bridged_already"] = gaps ? nlohmann::ordered_json{{"gaps", gaps->count}, {"width", gaps->width}}
                                       : nlohmann::ordered_json(nullptr);
    }
    line["seconds"] = seconds;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace talvor
