#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_stats.h"
#include "entity_report.h"
#include "fall_list.h"
#include "part_list.h"

namespace talvor {

// The report of a run as JSON, written as the run goes: its files and settings
// first, then each entity of cut geometry with its fate and gaps, and at the end
// the totals and warnings. Memory stays that of one entity whatever the drawing.
class ReportWriter final : public RunObserver {
public:
    ReportWriter(ByteSink& out, std::string_view input, std::string_view output, const BridgeSettings& settings);

    void entity(const EntityReport& report) override;
    // Entities a ReportFragment wrote, in their place after those before them,
    // and the parts among them that fall.
    void append(std::string_view fragment, const FallList& falls = {});
    // The totals and warnings; false when a write failed.
    bool finish(const ConversionStats& stats, const std::vector<std::string>& warnings);

private:
    void write(std::string_view text);

    ByteSink& out_;
    std::string line_;  // the entity being written, its storage kept from entity to entity
    bool first_ = true;
    bool failed_ = false;
    std::optional<LengthUnit> givenIn_;
    FallList falls_;
    PartList parts_;  // by part size: each part once (a run by size joins contours: never in parts on threads)
};

// The entities of one part of a drawing converted in parts, for the report
// that takes the parts in order: each entity as the report writes it, every
// one after a comma.
class ReportFragment final : public RunObserver {
public:
    void entity(const EntityReport& report) override;
    std::string take() { return std::move(text_); }
    const FallList& falls() const { return falls_; }

private:
    std::string text_;
    FallList falls_;
};

}  // namespace talvor
