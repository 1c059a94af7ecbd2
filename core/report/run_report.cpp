#include "run_report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "json_text.h"
#include "settings_json.h"
#include "run_warnings.h"

namespace talvor {
namespace {

using nlohmann::json;

// Indexed by the numeric value of EntityFate, so the order must follow that of its enumerators.
constexpr const char* kFates[] = {"bridged", "no-bridge", "hole", "layer-excluded", "not-chosen", "non-cut"};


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
    : out_(out), givenIn_(settings.givenIn) {
    const json head = {{"input", input}, {"output", output.empty() ? json(nullptr) : json(output)},
                       {"settings", settingsJson(settings)}};
    std::string text = head.dump(2, ' ', false, json::error_handler_t::replace);
    text.pop_back();  // the closing brace: the entities follow
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    write(text + ",\n  \"entities\": [");
}

// After the first failure nothing more reaches the sink.
void ReportWriter::write(std::string_view text) {
    if (!failed_ && !out_.write(text.data(), text.size())) failed_ = true;
}

namespace {

// The fields of one JSON object, each after a comma but the first.
class Fields {
public:
    explicit Fields(std::string& out) : out_(out) { out_ += '{'; }
    ~Fields() { out_ += '}'; }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    std::string& operator[](std::string_view name) {
        if (!first_) out_ += ',';
        first_ = false;
        json_text::key(out_, name);
        return out_;
    }

private:
    std::string& out_;
    bool first_ = true;
};

void textOrNull(std::string& out, std::string_view text) {
    if (text.empty()) out += "null";
    else json_text::string(out, text);
}

// A list of objects, each written by `write(fields, item)`.
template <typename List, typename Write>
void objects(std::string& out, const List& list, Write write) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        Fields fields(out);
        write(fields, list[i]);
    }
    out += ']';
}

// One entity a line, its keys in the order of the head's and totals' (by name).
void appendEntity(std::string& out, const EntityReport& r) {
    using namespace json_text;
    Fields f(out);
    textOrNull(f["block"], r.block);
    objects(f["bridges"], r.bridges, [](Fields& b, const BridgePlace& place) {
        number(b["at"], place.at);
        string(b["by"], place.byHand ? "hand" : "rule");
        json_text::point(b["point"], place.point);
    });
    f["closed"] += r.closed ? "true" : "false";
    if (r.contour) integer(f["contour"], *r.contour);
    else f["contour"] += "null";
    if (r.contour) {
        string(f["contourResult"], r.fate == EntityFate::Hole ? "hole" : r.contourHeld ? "bridged" : "no-bridge");
    }
    objects(f["gaps"], r.gaps, [](Fields& g, const GapPlace& gap) {
        json_text::point(g["end"], gap.end);
        number(g["from"], gap.from);
        json_text::point(g["start"], gap.start);
        number(g["to"], gap.to);
    });
    textOrNull(f["handle"], r.handle);
    string(f["kind"], kCurveKindNames[static_cast<std::size_t>(r.kind)]);
    string(f["layer"], r.layer);
    number(f["length"], r.length);
    if (!r.block.empty()) integer(f["placed"], r.placed);
    string(f["result"], kFates[static_cast<std::size_t>(r.fate)]);
}

}  // namespace

void ReportWriter::entity(const EntityReport& r) {
    if (r.fate == EntityFate::NonCut) return;  // the report tells of cut geometry
    falls_.add(r);
    parts_.add(r);
    line_.assign(first_ ? "\n    " : ",\n    ");
    appendEntity(line_, r);
    write(line_);
    first_ = false;
}

void ReportWriter::append(std::string_view fragment, const FallList& falls) {
    falls_.append(falls);
    if (fragment.empty()) return;
    if (first_) fragment.remove_prefix(1);  // the comma before the first entity of all
    write(fragment);
    first_ = false;
}

void ReportFragment::entity(const EntityReport& r) {
    if (r.fate == EntityFate::NonCut) return;
    falls_.add(r);
    text_ += ",\n    ";
    appendEntity(text_, r);
}

bool ReportWriter::finish(const ConversionStats& stats, const std::vector<std::string>& warnings) {
    const json totals = {
        {"bridges", stats.bridgesMade},
        {"bridgedByKind", perKindJson(stats.bridged)},
        {"notChosenByKind", perKindJson(stats.leftAlone)},
        {"piecesWritten", stats.segmentsWritten + stats.piecesWritten},
        {"bridgesLeftOut", stats.bridgesLeftOut},
        {"bridgesOnSharedCuts", stats.bridgesOnSharedCuts},
        {"holesLeftFree", stats.holesSkipped},
        {"layerExcluded", stats.layersSkipped},
        {"blocksBridged", stats.blocksBridged},
        {"handlesAdded", stats.handlesAdded},
    };
    json withUnits = totals;
    // Lengths given in another unit: both units named.
    if (givenIn_) withUnits["units"] = {{"given", unitName(*givenIn_)}, {"drawing", unitsText(stats.units)}};
    write(std::string(first_ ? "" : "\n  ") + "],\n  \"totals\": " + withUnits.dump(-1) + ",\n  \"falls\": " + falls_.json() + ",\n  \"parts\": " + parts_.json() + ",\n  \"warnings\": " +
          json(warnings).dump(-1, ' ', false, json::error_handler_t::replace) + "\n}\n");
    return !failed_;
}

}  // namespace talvor
