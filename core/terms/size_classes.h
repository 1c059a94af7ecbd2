#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// How the bridges of a contour are chosen: by its length (the thresholds), or
// by the size of the part it bounds (size classes).
enum class BridgeRule { Length, Size };

// One size class: a part fits when its box, sides as drawn, is at most `width`
// by `height` (the longer side against the larger number), or, for a class of
// an area, when its area is at most `area`; it gets `bridges` bridges, each
// `bridgeWidth` wide (0: the run's width).
struct SizeClass {
    double width = 0, height = 0;
    double area = 0;  // above 0: a class of an area
    int bridges = 0;
    double bridgeWidth = 0;
    bool operator==(const SizeClass&) const = default;
    bool fits(double boxWidth, double boxHeight, double partArea) const;
};

inline constexpr std::size_t kMaxSizeClasses = 5;

// "WxH:N", "A:N", each optionally "@WIDTH", separated by commas, checked in
// turn; empty: no class. nullopt with `why` for a text that is none.
std::optional<std::vector<SizeClass>> parseSizeClasses(std::string_view text, std::string& why);
// The first class a part fits, or none.
const SizeClass* classOf(const std::vector<SizeClass>& classes, double boxWidth, double boxHeight, double area);
// The number of `c` among `classes`, from 1; 0 for none.
inline std::size_t classNumber(const SizeClass* c, const std::vector<SizeClass>& classes) {
    return c ? static_cast<std::size_t>(c - classes.data()) + 1 : 0;
}
// Classes for geometry shown `scale` times its size: lengths divided by it, areas by its square.
std::vector<SizeClass> scaledClasses(std::vector<SizeClass> classes, double scale);

}  // namespace talvor
