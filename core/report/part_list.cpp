#include "part_list.h"

#include "json_text.h"

namespace talvor {

void PartList::add(const EntityReport& report) {
    if (!report.part) return;
    const auto [at, added] = index_.try_emplace({std::string(report.block), report.part->contour}, parts_.size());
    if (added) parts_.push_back({std::string(report.layer), std::string(report.block), *report.part});
}

std::string PartList::json() const {
    std::string out = "[";
    for (const Part& p : parts_) {
        if (out.size() > 1) out += ',';
        out += "{\"box\":[";
        json_text::point(out, p.part.low);
        out += ',';
        json_text::point(out, p.part.high);
        out += "],\"area\":";
        json_text::number(out, p.part.area);
        out += ",\"class\":";
        if (p.part.sizeClass > 0) out += std::to_string(p.part.sizeClass);
        else out += "null";
        out += ",\"hole\":";
        out += p.part.hole ? "true" : "false";
        out += ",\"bridges\":" + std::to_string(p.part.bridges) + ",\"layer\":";
        json_text::string(out, p.layer);
        if (!p.block.empty()) {
            out += ",\"block\":";
            json_text::string(out, p.block);
        }
        out += '}';
    }
    return out + "]";
}

}  // namespace talvor
