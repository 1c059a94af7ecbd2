/*
 * Checks which entity names curveKindNamed turns into a curve kind and which give no value. Names
 * must match in full and in upper case; trailing blanks and tabs are ignored, leading ones are
 * not.
 */
#include "curve_kinds.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(CurveKindNamed, TheEntityNamesOnly) {
    // SPLINF and CIRCLF have the right length and differ only in the last letter, so a match on
    // length or on the first letters alone would fail here.
    const struct {
        const char* name;
        std::optional<CurveKind> kind;
    } cases[] = {
        {"LINE", CurveKind::Line},         {"LWPOLYLINE", CurveKind::LwPolyline}, {"POLYLINE", CurveKind::Polyline},
        {"ARC", CurveKind::Arc},           {"CIRCLE", CurveKind::Circle},         {"ELLIPSE", CurveKind::Ellipse},
        {"SPLINE", CurveKind::Spline},     {"LINE \t", CurveKind::Line},          {"CIRCLE  ", CurveKind::Circle},
        {"", std::nullopt},                {"line", std::nullopt},                {" LINE", std::nullopt},
        {"LINES", std::nullopt},           {"LIN", std::nullopt},                 {"SPLINF", std::nullopt},
        {"CIRCLF", std::nullopt},          {"XLINE", std::nullopt},               {"3DPOLYLINE", std::nullopt},
        {"LWPOLYLINEX", std::nullopt},     {"TEXT", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(curveKindNamed(c.name), c.kind) << '"' << c.name << '"';
}

}  // namespace
}  // namespace talvor
