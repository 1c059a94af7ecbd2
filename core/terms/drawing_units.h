#pragma once

#include <optional>
#include <string_view>

namespace talvor {

// The units lengths may be given in, beside a drawing's own.
enum class LengthUnit { Millimetre, Inch };

std::string_view unitName(LengthUnit unit);  // "mm", "in"
std::optional<LengthUnit> unitNamed(std::string_view name);
double millimetresIn(LengthUnit unit);

// How many millimetres one unit of a drawing is, by its $INSUNITS (the DXF
// table: 1 inch, 2 feet, 4 mm, 5 cm, 6 m, …); nullopt for a drawing without
// units (0, absent) or with a code the table lacks.
std::optional<double> millimetresPerDrawingUnit(int insunits);

}  // namespace talvor
