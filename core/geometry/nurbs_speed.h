#pragma once

#include <array>
#include <vector>

#include "nurbs_data.h"

namespace talvor {

// The speed |C'(u)| of a NURBS curve, which measuring its length asks for many
// times: on each knot span the curve in weighted coordinates is a polynomial,
// kept as its Taylor coefficients about the span's middle. Where every weight is
// the same, as in nearly every SPLINE, the curve itself is that polynomial: its
// derivative's coefficients are kept instead, and no quotient is formed.
class NurbsSpeed {
public:
    explicit NurbsSpeed(const NurbsData& data) { rebuild(data); }
    // The speed of another curve, the storage kept.
    void rebuild(const NurbsData& data);

    // The speeds at `count` parameters in ascending order.
    void operator()(const double* at, double* speeds, int count) const;
    // The distinct knots of the domain, from its first to its last.
    const std::vector<double>& breaks() const { return breaks_; }

private:
    using Weighted = std::array<double, 4>;  // x w, y w, z w, w
    using Evaluation = void (*)(const std::vector<double>& breaks, const std::vector<double>& middles,
                                const Weighted* coefficients, int degree, const double* at, double* speeds, int count);
    // The coefficients of the span that holds `middle`: of a polynomial curve's
    // derivative, from the derivatives' control points, or of a weighted curve.
    void addPolynomialSpan(const NurbsData& data, const std::vector<Vec3>& derivatives, std::size_t span,
                           double middle);
    void addWeightedSpan(const NurbsData& data, std::size_t span, double middle);
    // The evaluation for the curve's kind, flatness (z coefficients all 0) and
    // degree, chosen once.
    static Evaluation evaluation(bool polynomial, bool flat, int degree);

    int degree_ = 3;
    bool polynomial_ = false;
    std::vector<double> breaks_;
    std::vector<double> middles_;
    // Span s, power k at s * (degree + 1) + k: of the weighted curve, or of the
    // derivative of a polynomial one (x, y, z).
    std::vector<Weighted> coefficients_;
    Evaluation evaluate_ = nullptr;
};

}  // namespace talvor
