#include "nurbs_curve.h"

#include <algorithm>

#include "nurbs_basis.h"

namespace talvor {

NurbsCurve::NurbsCurve(NurbsData data)
    : data_(std::move(data)), speed_(data_), table_([this](const double* at, double* speeds, int count) { speed_(at, speeds, count); }, speed_.breaks()) {}

bool NurbsCurve::assign(int degree, const std::vector<double>& knots, const std::vector<Vec3>& points,
                        const std::vector<double>& weights) {
    data_.degree = degree;
    data_.knots.assign(knots.begin(), knots.end());
    data_.points.assign(points.begin(), points.end());
    data_.weights.assign(weights.begin(), weights.end());
    if (!data_.valid()) return false;
    speed_.rebuild(data_);
    table_.rebuild(speed_.breaks());
    return true;
}

Vec3 NurbsCurve::pointAt(double u) const {
    const std::size_t i = knotSpan(data_, u);
    BasisRow n{};
    basisValues(data_, i, u, n);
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

NurbsData NurbsCurve::piece(double from, double to) const {
    NurbsData out;
    piece(from, to, out);
    return out;
}

void NurbsCurve::piece(double from, double to, NurbsData& out) const {
    const int p = data_.degree;
    // The knots and points being inserted among: each thread's own, kept from piece to piece.
    thread_local std::vector<double> U;
    thread_local std::vector<Homogeneous> P;
    U.assign(data_.knots.begin(), data_.knots.end());
    P.clear();
    for (std::size_t i = 0; i < data_.points.size(); ++i) {
        const double w = data_.weights[i];
        P.push_back({data_.points[i].x * w, data_.points[i].y * w, data_.points[i].z * w, w});
    }
    // Boehm's insertion, one knot at a time, until u has multiplicity p, in
    // place: the points after the blended ones move up by one, and the blended
    // ones are worked out from the last down, each from the two before it.
    const auto insert = [&](double u) {
        for (;;) {
            const auto multiplicity = std::count(U.begin(), U.end(), u);
            if (multiplicity >= p) return;
            const std::size_t k = static_cast<std::size_t>(std::upper_bound(U.begin(), U.end(), u) - U.begin()) - 1;
            // The points past k - multiplicity only move up by one: where u is a
            // knot already, or at the end of the domain, there is no P[i] to blend.
            const std::size_t lastBlended = k - static_cast<std::size_t>(multiplicity);
            const std::size_t firstBlended = k + 1 - static_cast<std::size_t>(p);
            P.push_back(P.back());
            for (std::size_t i = P.size() - 2; i > lastBlended; --i) P[i] = P[i - 1];
            for (std::size_t i = lastBlended + 1; i-- > firstBlended;) {
                const double alpha = (u - U[i]) / (U[i + static_cast<std::size_t>(p)] - U[i]);
                const Homogeneous& a = P[i - 1];
                const Homogeneous& b = P[i];
                P[i] = {(1 - alpha) * a.x + alpha * b.x, (1 - alpha) * a.y + alpha * b.y,
                        (1 - alpha) * a.z + alpha * b.z, (1 - alpha) * a.w + alpha * b.w};
            }
            U.insert(U.begin() + static_cast<std::ptrdiff_t>(k + 1), u);
        }
    };
    insert(from);
    insert(to);
    const auto lastFrom = std::upper_bound(U.begin(), U.end(), from) - U.begin() - 1;
    const auto firstTo = std::lower_bound(U.begin(), U.end(), to) - U.begin();
    out.degree = p;
    const auto points = static_cast<std::size_t>(firstTo - lastFrom + p);
    out.knots.reserve(points + static_cast<std::size_t>(p) + 1);
    out.points.reserve(points);
    out.weights.reserve(points);
    out.knots.assign(static_cast<std::size_t>(p + 1), from);
    out.points.clear();
    out.weights.clear();
    for (auto i = lastFrom + 1; i < firstTo; ++i) out.knots.push_back(U[static_cast<std::size_t>(i)]);
    out.knots.insert(out.knots.end(), static_cast<std::size_t>(p + 1), to);
    for (auto i = lastFrom - p; i <= firstTo - 1; ++i) {
        const Homogeneous& h = P[static_cast<std::size_t>(i)];
        out.points.push_back({h.x / h.w, h.y / h.w, h.z / h.w});
        out.weights.push_back(h.w);
    }
}

}  // namespace talvor
