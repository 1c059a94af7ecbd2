#include "drawing_units.h"

#include <array>

namespace talvor {
namespace {

// Millimetres a unit, by $INSUNITS; 0 where the code names no length.
constexpr std::array<double, 25> kMillimetres = {
    0,          25.4,       304.8,          1609344,           1,         10,    1000,   1e6,   25.4e-6,
    0.0254,     914.4,      1e-7,           1e-6,              1e-3,      100,   1e4,    1e5,   1e12,
    1.495978707e14, 9.4607304725808e18, 3.0856775814913673e19, 1200000.0 / 3937, 100000.0 / 3937,
    3600000.0 / 3937, 6336000000.0 / 3937,
};

}  // namespace

std::string_view unitName(LengthUnit unit) { return unit == LengthUnit::Inch ? "in" : "mm"; }

std::optional<LengthUnit> unitNamed(std::string_view name) {
    if (name == "mm") return LengthUnit::Millimetre;
    if (name == "in") return LengthUnit::Inch;
    return std::nullopt;
}

double millimetresIn(LengthUnit unit) { return unit == LengthUnit::Inch ? 25.4 : 1; }

std::optional<double> millimetresPerDrawingUnit(int insunits) {
    if (insunits <= 0 || static_cast<std::size_t>(insunits) >= kMillimetres.size()) return std::nullopt;
    return kMillimetres[static_cast<std::size_t>(insunits)];
}

}  // namespace talvor
