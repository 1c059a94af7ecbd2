#include "block_cuts.h"

#include <vector>

namespace talvor {

void BlockCuts::defining(std::string_view name) { defining_.assign(name); }

void BlockCuts::cut() {
    if (!defining_.empty()) cut_.insert(defining_);
}

void BlockCuts::inserts(std::string_view within, std::string_view name) {
    if (name.empty()) return;
    if (within.empty()) {
        if (modelSpace_.find(name) == modelSpace_.end()) modelSpace_.emplace(name);
        return;
    }
    auto& inner = inner_[std::string(within)];
    if (inner.find(name) == inner.end()) inner.emplace(name);
}

void BlockCuts::merge(const BlockCuts& other) {
    cut_.insert(other.cut_.begin(), other.cut_.end());
    for (const auto& [name, inner] : other.inner_) inner_[name].insert(inner.begin(), inner.end());
    modelSpace_.insert(other.modelSpace_.begin(), other.modelSpace_.end());
}

// Up from the blocks that cut, through every block that inserts one: each edge
// once, however the blocks nest, loops included.
std::set<std::string, BlockNameLess> BlockCuts::holdingCut() const {
    std::map<std::string, std::vector<const std::string*>, BlockNameLess> outer;
    for (const auto& [name, inner] : inner_) {
        for (const std::string& block : inner) outer[block].push_back(&name);
    }
    std::set<std::string, BlockNameLess> holding(cut_.begin(), cut_.end());
    std::vector<std::string> waiting(cut_.begin(), cut_.end());
    while (!waiting.empty()) {
        const std::string block = std::move(waiting.back());
        waiting.pop_back();
        const auto up = outer.find(block);
        if (up == outer.end()) continue;
        for (const std::string* name : up->second) {
            if (holding.insert(*name).second) waiting.push_back(*name);
        }
    }
    return holding;
}

BlockCuts::Unbridged BlockCuts::unbridged() const {
    const auto holding = holdingCut();
    Unbridged out;
    for (const std::string& name : modelSpace_) {
        if (holding.count(name) == 0) continue;
        if (out.count++ == 0) out.first = name;
    }
    return out;
}

}  // namespace talvor
