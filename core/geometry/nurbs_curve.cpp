#include "nurbs_curve.h"

#include <algorithm>
#include <cmath>

namespace talvor {

bool NurbsData::valid() const {
    if (degree < 1 || degree > kMaxDegree || points.size() < static_cast<std::size_t>(degree) + 1) return false;
    if (knots.size() != points.size() + static_cast<std::size_t>(degree) + 1) return false;
    if (weights.size() != points.size()) return false;
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        if (!(knots[i + 1] >= knots[i])) return false;
    }
    for (double w : weights) {
        if (!(w > 0)) return false;
    }
    return last() > first();
}

std::vector<double> NurbsCurve::breaks(const NurbsData& data) {
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(data.degree); i <= data.points.size(); ++i) {
        if (out.empty() || data.knots[i] > out.back()) out.push_back(data.knots[i]);
    }
    return out;
}

NurbsCurve::NurbsCurve(NurbsData data)
    : data_(std::move(data)), table_([this](double u) { return norm(derivative(u)); }, breaks(data_)) {}

// The knot span [knots[i], knots[i+1]) that holds u, within the domain.
std::size_t NurbsCurve::span(double u) const {
    const std::size_t p = static_cast<std::size_t>(data_.degree);
    const std::size_t n = data_.points.size() - 1;
    if (u >= data_.knots[n + 1]) {
        std::size_t i = n;
        while (i > p && data_.knots[i] >= data_.knots[n + 1]) --i;
        return i;
    }
    const auto at = std::upper_bound(data_.knots.begin() + static_cast<std::ptrdiff_t>(p),
                                     data_.knots.begin() + static_cast<std::ptrdiff_t>(n + 1), u);
    return static_cast<std::size_t>(at - data_.knots.begin()) - 1;
}

// The non-zero basis functions at u, N(span - degree + j), by the Cox-de Boor
// recursion, and their first derivatives from the functions of one degree less.
void NurbsCurve::basis(std::size_t span, double u, Row& values, Row* slopes) const {
    const int p = data_.degree;
    const auto& U = data_.knots;
    Row left{}, right{};
    Row n{};
    n[0] = 1;
    Row lower{};  // the functions of degree p - 1, for the derivatives
    for (int j = 1; j <= p; ++j) {
        if (j == p) lower = n;
        left[j] = u - U[span + 1 - static_cast<std::size_t>(j)];
        right[j] = U[span + static_cast<std::size_t>(j)] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double temp = n[r] / (right[r + 1] + left[j - r]);
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
    values = n;
    if (!slopes) return;
    if (p == 1) lower = Row{1};
    // N'(i,p) = p (N(i,p-1) / (U[i+p] - U[i]) - N(i+1,p-1) / (U[i+p+1] - U[i+1])).
    for (int j = 0; j <= p; ++j) {
        const std::size_t i = span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
        double d = 0;
        if (j >= 1) {
            const double span1 = U[i + static_cast<std::size_t>(p)] - U[i];
            if (span1 > 0) d += lower[j - 1] / span1;
        }
        if (j <= p - 1) {
            const double span2 = U[i + static_cast<std::size_t>(p) + 1] - U[i + 1];
            if (span2 > 0) d -= lower[j] / span2;
        }
        (*slopes)[j] = p * d;
    }
}

Vec3 NurbsCurve::pointAt(double u) const {
    const std::size_t i = span(u);
    Row n{};
    basis(i, u, n, nullptr);
    Vec3 sum;
    double w = 0;
    for (int j = 0; j <= data_.degree; ++j) {
        const std::size_t k = i - static_cast<std::size_t>(data_.degree) + static_cast<std::size_t>(j);
        const double nw = n[j] * data_.weights[k];
        sum = sum + nw * data_.points[k];
        w += nw;
    }
    return (1 / w) * sum;
}

// C' = (A' - w' C) / w, where A is the curve in weighted coordinates.
Vec3 NurbsCurve::derivative(double u) const {
    const std::size_t i = span(u);
    Row n{}, dn{};
    basis(i, u, n, &dn);
    Vec3 a, da;
    double w = 0, dw = 0;
    for (int j = 0; j <= data_.degree; ++j) {
        const std::size_t k = i - static_cast<std::size_t>(data_.degree) + static_cast<std::size_t>(j);
        a = a + (n[j] * data_.weights[k]) * data_.points[k];
        da = da + (dn[j] * data_.weights[k]) * data_.points[k];
        w += n[j] * data_.weights[k];
        dw += dn[j] * data_.weights[k];
    }
    const Vec3 c = (1 / w) * a;
    return (1 / w) * (da - dw * c);
}

NurbsData NurbsCurve::piece(double from, double to) const {
    const int p = data_.degree;
    std::vector<double> U = data_.knots;
    std::vector<Homogeneous> P;
    for (std::size_t i = 0; i < data_.points.size(); ++i) {
        const double w = data_.weights[i];
        P.push_back({data_.points[i].x * w, data_.points[i].y * w, data_.points[i].z * w, w});
    }
    // Boehm's insertion, one knot at a time, until u has multiplicity p.
    const auto insert = [&](double u) {
        for (;;) {
            const auto multiplicity = std::count(U.begin(), U.end(), u);
            if (multiplicity >= p) return;
            const std::size_t k = static_cast<std::size_t>(std::upper_bound(U.begin(), U.end(), u) - U.begin()) - 1;
            // The points past k - multiplicity only move up by one: where u is a
            // knot already, or at the end of the domain, there is no P[i] to blend.
            const std::size_t lastBlended = k - static_cast<std::size_t>(multiplicity);
            std::vector<Homogeneous> Q(P.size() + 1);
            for (std::size_t i = 0; i < Q.size(); ++i) {
                if (i + static_cast<std::size_t>(p) <= k) {
                    Q[i] = P[i];
                } else if (i > lastBlended) {
                    Q[i] = P[i - 1];
                } else {
                    const double alpha = (u - U[i]) / (U[i + static_cast<std::size_t>(p)] - U[i]);
                    const Homogeneous& a = P[i - 1];
                    const Homogeneous& b = P[i];
                    Q[i] = {(1 - alpha) * a.x + alpha * b.x, (1 - alpha) * a.y + alpha * b.y,
                            (1 - alpha) * a.z + alpha * b.z, (1 - alpha) * a.w + alpha * b.w};
                }
            }
            U.insert(U.begin() + static_cast<std::ptrdiff_t>(k + 1), u);
            P = std::move(Q);
        }
    };
    insert(from);
    insert(to);
    const auto lastFrom = std::upper_bound(U.begin(), U.end(), from) - U.begin() - 1;
    const auto firstTo = std::lower_bound(U.begin(), U.end(), to) - U.begin();
    NurbsData out;
    out.degree = p;
    out.knots.assign(static_cast<std::size_t>(p + 1), from);
    for (auto i = lastFrom + 1; i < firstTo; ++i) out.knots.push_back(U[static_cast<std::size_t>(i)]);
    out.knots.insert(out.knots.end(), static_cast<std::size_t>(p + 1), to);
    for (auto i = lastFrom - p; i <= firstTo - 1; ++i) {
        const Homogeneous& h = P[static_cast<std::size_t>(i)];
        out.points.push_back({h.x / h.w, h.y / h.w, h.z / h.w});
        out.weights.push_back(h.w);
    }
    return out;
}

}  // namespace talvor
