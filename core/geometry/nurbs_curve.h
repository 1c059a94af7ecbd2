#pragma once

#include <array>
#include <optional>
#include <vector>

#include "arc_length.h"
#include "vec.h"

namespace talvor {

// A NURBS curve as a SPLINE holds it: degree, knots, control points and weights
// (all 1 for a non-rational one), evaluated over its knots' domain.
struct NurbsData {
    // Far above what CAD programs write (3, sometimes 5 or 7); bounds the work per point.
    static constexpr int kMaxDegree = 11;
    int degree = 3;
    std::vector<double> knots;
    std::vector<Vec3> points;
    std::vector<double> weights;

    // Enough knots for the points, knots never falling, weights positive.
    bool valid() const;
    double first() const { return knots[static_cast<std::size_t>(degree)]; }
    double last() const { return knots[points.size()]; }
};

class NurbsCurve {
public:
    explicit NurbsCurve(NurbsData data);

    double length() const { return table_.length(); }
    double parameterAt(double s) const { return table_.parameterAt(s); }
    Vec3 pointAt(double u) const;
    // The same curve between two parameters, clamped at both ends: inserting knots
    // changes no point of the curve, so the piece lies exactly on it.
    NurbsData piece(double from, double to) const;
    const NurbsData& data() const { return data_; }

private:
    struct Homogeneous {
        double x, y, z, w;
    };
    std::size_t span(double u) const;
    using Row = std::array<double, NurbsData::kMaxDegree + 1>;
    // The basis functions at u (values[j]) and their first derivatives (slopes[j]).
    void basis(std::size_t span, double u, Row& values, Row* slopes) const;
    Vec3 derivative(double u) const;
    static std::vector<double> breaks(const NurbsData& data);

    NurbsData data_;
    ArcLengthTable table_;
};

}  // namespace talvor
