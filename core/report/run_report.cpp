/*
 * Builds the JSON text of a run in pieces that are valid only when joined. The constructor writes
 * the head and leaves the "entities" array open, entity() appends one element a call, and finish()
 * closes the array and the outer object, so it must be called last and once. The separators depend
 * on whether an entity has been written yet. A failed write is remembered and told only by what
 * finish() returns.
 */
#include "run_report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "run_warnings.h"

namespace talvor {
namespace {

using nlohmann::json;

// Lengths and coordinates as JSON numbers; what was not measured as null.
json number(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }
// Tells a setting that is off as null, not as the number that stands for off. The caller decides
// what off means: a minLength of 0 is still on, a kerf is told as it is, but a spacing of 0
// becomes null.
json optional(double value, bool on) { return on ? json(value) : json(nullptr); }

json settingsJson(const BridgeSettings& s) {
    return {
        {"width", s.bridgeWidth},
        {"thresholds", s.thresholds},
        {"edge", s.edgeDistance},
        {"entities", curveKindOptions(s.kinds)},
        {"contours", s.contours},
        {"joinTolerance", optional(s.joinTolerance, s.joinTolerance > 0)},
        {"kerf", s.kerf},
        {"spacing", optional(s.spacing, s.spacing > 0)},
        {"minLength", optional(s.minLength, s.minLength >= 0)},
        {"cornerClearance", optional(s.cornerClearance, s.cornerClearance > 0)},
        {"cornerAngle", s.cornerAngle},
        {"holes", s.skipHoles ? "skip" : "bridge"},
        {"layers", s.layers.included()},
        {"excludeLayers", s.layers.excluded()},
        {"blocks", s.blocks},
    };
}

// Indexed by the numeric value of EntityFate, so the order must follow that of its enumerators.
constexpr const char* kFates[] = {"bridged", "no-bridge", "hole", "layer-excluded", "not-chosen", "non-cut"};

json point(Vec2 p) { return json::array({number(p.x), number(p.y)}); }

// Kinds with a count of zero are left out. Starting from an empty object makes counts that are all
// zero come out as {} and not as null.
json perKindJson(const PerKind& counts) {
    json out = json::object();
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] > 0) out[std::string(kCurveKindNames[k])] = counts[k];
    }
    return out;
}

}  // namespace

ReportWriter::ReportWriter(ByteSink& out, std::string_view input, std::string_view output,
                           const BridgeSettings& settings)
    : out_(out) {
    const json head = {{"input", input}, {"output", output.empty() ? json(nullptr) : json(output)},
                       {"settings", settingsJson(settings)}};
    // With the replacing handler, bytes in a path that are not UTF-8 do not make dump() throw. The
    // indented text ends in a newline and the outer brace; both are cut off below, so that the
    // entities continue the same object after a comma.
    std::string text = head.dump(2, ' ', false, json::error_handler_t::replace);
    text.pop_back();  // the closing brace: the entities follow
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    write(text + ",\n  \"entities\": [");
}

// After the first failure nothing more reaches the sink.
void ReportWriter::write(std::string_view text) {
    if (!failed_ && !out_.write(text.data(), text.size())) failed_ = true;
}

void ReportWriter::entity(const EntityReport& r) {
    if (r.fate == EntityFate::NonCut) return;  // the report tells of cut geometry
    // Made an array from the start, so that an entity without gaps gets [] and not null.
    json gaps = json::array();
    for (const GapPlace& g : r.gaps) {
        gaps.push_back({{"from", number(g.from)}, {"to", number(g.to)}, {"start", point(g.start)}, {"end", point(g.end)}});
    }
    json bridges = json::array();
    for (const BridgePlace& b : r.bridges) bridges.push_back({{"at", number(b.at)}, {"point", point(b.point)}});
    const json e = {
        {"kind", std::string(kCurveKindNames[static_cast<std::size_t>(r.kind)])},
        {"handle", r.handle.empty() ? json(nullptr) : json(std::string(r.handle))},
        {"layer", std::string(r.layer)},
        {"block", r.block.empty() ? json(nullptr) : json(std::string(r.block))},
        {"length", number(r.length)},
        {"closed", r.closed},
        {"contour", r.contour ? json(*r.contour) : json(nullptr)},
        {"result", kFates[static_cast<std::size_t>(r.fate)]},
        {"gaps", gaps},
        {"bridges", bridges},
    };
    // A drawing's texts need not be UTF-8: bytes that are not are replaced, never refused.
    write(std::string(first_ ? "\n    " : ",\n    ") + e.dump(-1, ' ', false, json::error_handler_t::replace));
    // Reached only for an entity that was written, so skipped ones before it cause no stray comma.
    first_ = false;
}

bool ReportWriter::finish(const ConversionStats& stats, const std::vector<std::string>& warnings) {
    const json totals = {
        {"bridges", stats.bridgesMade},
        {"bridgedByKind", perKindJson(stats.bridged)},
        {"notChosenByKind", perKindJson(stats.leftAlone)},
        {"piecesWritten", stats.segmentsWritten + stats.piecesWritten},
        {"bridgesLeftOut", stats.bridgesLeftOut},
        {"holesLeftFree", stats.holesSkipped},
        {"layerExcluded", stats.layersSkipped},
        {"blocksBridged", stats.blocksBridged},
        {"handlesAdded", stats.handlesAdded},
    };
    // Without entities the bracket closes at once, as "entities": []; otherwise it goes on a line
    // of its own.
    write(std::string(first_ ? "" : "\n  ") + "],\n  \"totals\": " + totals.dump(-1) + ",\n  \"warnings\": " +
          json(warnings).dump(-1, ' ', false, json::error_handler_t::replace) + "\n}\n");
    return !failed_;
}

}  // namespace talvor
