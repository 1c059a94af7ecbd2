#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace talvor {

// The kinds of cut geometry that can be bridged.
enum class CurveKind { Line, LwPolyline, Polyline, Arc, Circle, Ellipse, Spline };

inline constexpr std::array<std::string_view, 7> kCurveKindNames = {"LINE",   "LWPOLYLINE", "POLYLINE", "ARC",
                                                                    "CIRCLE", "ELLIPSE",    "SPLINE"};

// A set of kinds, one bit each.
class CurveKinds {
public:
    constexpr CurveKinds() = default;
    static constexpr CurveKinds lineOnly() { return CurveKinds(bit(CurveKind::Line)); }
    static constexpr CurveKinds all() { return CurveKinds((1u << kCurveKindNames.size()) - 1); }

    constexpr bool has(CurveKind kind) const { return (bits_ & bit(kind)) != 0; }
    constexpr void add(CurveKind kind) { bits_ |= bit(kind); }
    constexpr bool operator==(const CurveKinds&) const = default;
    // Anything besides LINE: then whole entities of other kinds are read too.
    constexpr bool beyondLines() const { return (bits_ & ~bit(CurveKind::Line)) != 0; }

private:
    constexpr explicit CurveKinds(unsigned bits) : bits_(bits) {}
    static constexpr unsigned bit(CurveKind kind) { return 1u << static_cast<unsigned>(kind); }
    unsigned bits_ = 0;
};

// The kind an entity name (the value of its group 0) names, if it is one.
std::optional<CurveKind> curveKindNamed(std::string_view entityName);

// The kinds of a set as the command line names them ("line", "arc"), in order.
std::vector<std::string> curveKindOptions(CurveKinds kinds);

// "line,arc" or "all", as the command line takes them; nullopt when a name is unknown.
std::optional<CurveKinds> parseCurveKinds(std::string_view list);

}  // namespace talvor
