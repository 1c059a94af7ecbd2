#include "fall_list.h"

#include <algorithm>

#include "json_text.h"

namespace talvor {

void FallList::add(const EntityReport& report) {
    if (!report.falling) return;
    const EntityReport::Falling& f = *report.falling;
    const auto [at, added] = index_.try_emplace({std::string(report.block), f.part}, parts_.size());
    if (added) {
        parts_.push_back({std::string(report.layer), std::string(report.block), f.reason, f.low, f.high, report.placed});
        return;
    }
    Part& part = parts_[at->second];
    part.low = {std::min(part.low.x, f.low.x), std::min(part.low.y, f.low.y)};
    part.high = {std::max(part.high.x, f.high.x), std::max(part.high.y, f.high.y)};
}

void FallList::append(const FallList& other) { parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end()); }

std::string FallList::json() const {
    std::string out = "[";
    for (const Part& p : parts_) {
        if (out.size() > 1) out += ',';
        out += "{\"box\":[";
        json_text::point(out, p.low);
        out += ',';
        json_text::point(out, p.high);
        out += "],\"layer\":";
        json_text::string(out, p.layer);
        if (!p.block.empty()) {
            out += ",\"block\":";
            json_text::string(out, p.block);
            out += ",\"placed\":" + std::to_string(p.placed);
        }
        out += ",\"reason\":";
        json_text::string(out, kFallReasonNames[static_cast<std::size_t>(p.reason)]);
        out += '}';
    }
    return out + "]";
}

}  // namespace talvor
