#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "entity_report.h"

namespace talvor {

// The parts a run says would fall free, each once however many entities bound
// it: the box round them, the layer and block of the first, and why.
class FallList {
public:
    void add(const EntityReport& report);
    // Another list's parts after these (a part of a drawing converted apart).
    void append(const FallList& other);
    // As the report's "falls": a JSON array.
    std::string json() const;
    bool empty() const { return parts_.empty(); }

private:
    struct Part {
        std::string layer, block;
        FallReason reason;
        Vec2 low, high;
        std::uint64_t placed;
    };
    std::vector<Part> parts_;
    std::map<std::tuple<std::string, std::uint32_t>, std::size_t> index_;  // by block and number
};

}  // namespace talvor
