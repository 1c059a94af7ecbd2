#include "drawing_units.h"

#include <array>
#include <charconv>

#include "dxf_names.h"

namespace talvor {
namespace {

// Millimetres a unit, by $INSUNITS; 0 where the code names no length.
constexpr std::array<double, 25> kMillimetres = {
    0,          25.4,       304.8,          1609344,           1,         10,    1000,   1e6,   25.4e-6,
    0.0254,     914.4,      1e-7,           1e-6,              1e-3,      100,   1e4,    1e5,   1e12,
    1.495978707e14, 9.4607304725808e18, 3.0856775814913673e19, 1200000.0 / 3937, 100000.0 / 3937,
    3600000.0 / 3937, 6336000000.0 / 3937,
};

constexpr std::array<std::string_view, 25> kNames = {
    "",    "in", "ft", "mi",  "mm", "cm", "m",  "km", "uin",   "mil",   "yd",    "angstrom", "nm",
    "um",  "dm", "dam", "hm", "gm", "au", "ly", "pc", "us-ft", "us-in", "us-yd", "us-mi",
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (asciiUpper(a[k]) != asciiUpper(b[k])) return false;
    }
    return true;
}

}  // namespace

std::string_view unitName(LengthUnit unit) { return unit == LengthUnit::Inch ? "in" : "mm"; }

std::optional<LengthUnit> unitNamed(std::string_view name) {
    if (sameIgnoringCase(name, "mm")) return LengthUnit::Millimetre;
    if (sameIgnoringCase(name, "in")) return LengthUnit::Inch;
    return std::nullopt;
}

double millimetresIn(LengthUnit unit) { return unit == LengthUnit::Inch ? 25.4 : 1; }

std::optional<double> millimetresPerDrawingUnit(int insunits) {
    if (insunits <= 0 || static_cast<std::size_t>(insunits) >= kMillimetres.size()) return std::nullopt;
    return kMillimetres[static_cast<std::size_t>(insunits)];
}

std::string_view insunitsName(int insunits) {
    return millimetresPerDrawingUnit(insunits) ? kNames[static_cast<std::size_t>(insunits)] : std::string_view();
}

std::optional<int> insunitsNamed(std::string_view name) {
    for (std::size_t k = 1; k < kNames.size(); ++k) {
        if (sameIgnoringCase(name, kNames[k])) return static_cast<int>(k);
    }
    int code = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code);
    if (error == std::errc() && end == name.data() + name.size() && millimetresPerDrawingUnit(code)) return code;
    return std::nullopt;
}

std::string insunitsNames() {
    std::string list;
    for (std::size_t k = 1; k < kNames.size(); ++k) list += (k == 1 ? "" : ", ") + std::string(kNames[k]);
    return list;
}

}  // namespace talvor
