#include "curve_kinds.h"

#include <cctype>
#include <string>

#include "dxf_names.h"

namespace talvor {

std::optional<CurveKind> curveKindNamed(std::string_view entityName) {
    entityName = withoutTrailingBlanks(entityName);
    // Told apart by their length first: every entity's name is asked for.
    const auto named = [&](CurveKind kind) -> std::optional<CurveKind> {
        if (entityName == kCurveKindNames[static_cast<std::size_t>(kind)]) return kind;
        return std::nullopt;
    };
    switch (entityName.size()) {
        case 3: return named(CurveKind::Arc);
        case 4: return named(CurveKind::Line);
        case 6: return entityName[0] == 'C' ? named(CurveKind::Circle) : named(CurveKind::Spline);
        case 7: return named(CurveKind::Ellipse);
        case 8: return named(CurveKind::Polyline);
        case 10: return named(CurveKind::LwPolyline);
        default: return std::nullopt;
    }
}

std::vector<std::string> curveKindOptions(CurveKinds kinds) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < kCurveKindNames.size(); ++k) {
        if (!kinds.has(static_cast<CurveKind>(k))) continue;
        std::string name(kCurveKindNames[k]);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<CurveKinds> parseCurveKinds(std::string_view list) {
    CurveKinds kinds;
    for (;;) {
        const std::size_t comma = list.find(',');
        std::string name(list.substr(0, comma));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "ALL") {
            kinds = CurveKinds::all();
        } else if (const auto kind = curveKindNamed(name); kind && !name.empty()) {
            kinds.add(*kind);
        } else {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) return kinds;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace talvor
