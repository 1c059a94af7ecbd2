#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvor {

// The units lengths may be given in, beside a drawing's own.
enum class LengthUnit { Millimetre, Inch };

std::string_view unitName(LengthUnit unit);  // "mm", "in"
// "mm" or "in", in any case.
std::optional<LengthUnit> unitNamed(std::string_view name);
double millimetresIn(LengthUnit unit);

// How many millimetres one unit of a drawing is, by its $INSUNITS (the DXF
// table: 1 inch, 2 feet, 4 mm, 5 cm, 6 m, …); nullopt for a drawing without
// units (0, absent) or with a code the table lacks.
std::optional<double> millimetresPerDrawingUnit(int insunits);

// The short name of a $INSUNITS code that names a length ("mm", "in", "ft",
// "ly", "us-ft"…), as options and plans write it; empty for any other code.
std::string_view insunitsName(int insunits);
// The code such a name, in any case, or the code's own number stands for;
// nullopt where it names no length.
std::optional<int> insunitsNamed(std::string_view name);
// The names, comma-separated, for messages.
std::string insunitsNames();

}  // namespace talvor
