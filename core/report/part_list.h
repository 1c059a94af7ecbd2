#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "entity_report.h"

namespace talvor {

// The parts a run by size bridged or left free, each once however many entities
// bound it: its box, area, size class and bridges, and whether it is a hole.
class PartList {
public:
    void add(const EntityReport& report);
    // As the report's "parts": a JSON array.
    std::string json() const;

private:
    struct Part {
        std::string layer, block;
        EntityReport::Part part;
    };
    std::vector<Part> parts_;
    std::map<std::tuple<std::string, std::uint32_t>, std::size_t> index_;  // by block and contour
};

}  // namespace talvor
