#include "layer_filter.h"

#include "dxf_names.h"

namespace talvor {
// Iterative, with one place to come back to after the last *: linear in practice
// and never exponential, whatever the pattern.
bool layerMatches(std::string_view pattern, std::string_view layer) {
    std::size_t p = 0, l = 0, star = std::string_view::npos, resume = 0;
    while (l < layer.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(layer[l]))) {
            ++p;
            ++l;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = l;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            l = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool LayerFilter::admits(std::string_view layer) const {
    const auto any = [&](const std::vector<std::string>& patterns) {
        for (const std::string& pattern : patterns) {
            if (layerMatches(pattern, layer)) return true;
        }
        return false;
    };
    return (included_.empty() || any(included_)) && !any(excluded_);
}

}  // namespace talvor
