#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// Which layers' geometry is bridged: names or patterns with * and ?, compared
// without regard to ASCII case, as DXF layer names are. Nothing named: every layer.
class LayerFilter {
public:
    LayerFilter() = default;
    LayerFilter(std::vector<std::string> included, std::vector<std::string> excluded)
        : included_(std::move(included)), excluded_(std::move(excluded)) {}

    bool active() const { return !included_.empty() || !excluded_.empty(); }
    bool admits(std::string_view layer) const;
    const std::vector<std::string>& included() const { return included_; }
    const std::vector<std::string>& excluded() const { return excluded_; }

private:
    std::vector<std::string> included_;
    std::vector<std::string> excluded_;
};

// A layer name against one pattern: * any run of characters, ? any one.
bool layerMatches(std::string_view pattern, std::string_view layer);

}  // namespace talvor
