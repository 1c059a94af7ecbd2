#include "fit_points.h"

#include <array>
#include <cmath>
#include <vector>

#include "nurbs_basis.h"

namespace talvor {
namespace {

// The chord differences with the two made up past each end, as the five-point
// (Akima) estimate takes them: q[k + 2] is points[k + 1] - points[k].
std::vector<Vec3> chordDifferences(std::span<const Vec3> points) {
    const std::size_t n = points.size();
    std::vector<Vec3> q(n + 3);
    for (std::size_t k = 0; k + 1 < n; ++k) q[k + 2] = points[k + 1] - points[k];
    q[1] = 2 * q[2] - q[3];
    q[0] = 2 * q[1] - q[2];
    q[n + 1] = 2 * q[n] - q[n - 1];
    q[n + 2] = 2 * q[n + 1] - q[n];
    return q;
}

// The tangent's direction at fit point k by the five-point estimate.
Vec3 estimatedTangent(const std::vector<Vec3>& q, std::size_t k) {
    const double before = norm(cross(q[k], q[k + 1])), after = norm(cross(q[k + 2], q[k + 3]));
    const double alpha = before + after > 0 ? before / (before + after) : 0.5;
    return (1 - alpha) * q[k + 1] + alpha * q[k + 2];
}

Vec3 scaledTo(Vec3 v, double length) { return (length / norm(v)) * v; }

// A system of at most three columns each side of the diagonal, solved without
// pivoting: the rows of a B-spline interpolation are ordered so that it needs none.
class BandSystem {
public:
    explicit BandSystem(std::size_t n) : rows_(n), rhs_(n) {}
    void set(std::size_t row, std::size_t column, double value) { rows_[row][column + kHalf - row] = value; }
    void setRight(std::size_t row, Vec3 value) { rhs_[row] = value; }

    std::optional<std::vector<Vec3>> solve() {
        const std::size_t n = rows_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double pivot = rows_[i][kHalf];
            if (!(std::abs(pivot) > 1e-12)) return std::nullopt;
            for (std::size_t r = i + 1; r < n && r <= i + kHalf; ++r) {
                const double factor = at(r, i) / pivot;
                if (factor == 0) continue;
                for (std::size_t c = i; c < n && c <= i + kHalf; ++c) rows_[r][c + kHalf - r] -= factor * at(i, c);
                rhs_[r] = rhs_[r] - factor * rhs_[i];
            }
        }
        std::vector<Vec3> x(n);
        for (std::size_t i = n; i-- > 0;) {
            Vec3 sum = rhs_[i];
            for (std::size_t c = i + 1; c < n && c <= i + kHalf; ++c) sum = sum - at(i, c) * x[c];
            x[i] = (1 / rows_[i][kHalf]) * sum;
            if (!std::isfinite(x[i].x) || !std::isfinite(x[i].y) || !std::isfinite(x[i].z)) return std::nullopt;
        }
        return x;
    }

private:
    static constexpr std::size_t kHalf = 3;
    double at(std::size_t row, std::size_t column) const { return rows_[row][column + kHalf - row]; }
    std::vector<std::array<double, 2 * kHalf + 1>> rows_;
    std::vector<Vec3> rhs_;
};

}  // namespace

std::optional<NurbsData> splineThroughFitPoints(std::span<const Vec3> points, std::optional<Vec3> startTangent,
                                                std::optional<Vec3> endTangent) {
    const std::size_t count = points.size();
    if (count < 2) return std::nullopt;
    std::vector<double> t(count, 0.0);
    for (std::size_t k = 1; k < count; ++k) {
        const double chord = norm(points[k] - points[k - 1]);
        if (!(chord > 0) || !std::isfinite(chord)) return std::nullopt;
        t[k] = t[k - 1] + chord;
    }
    const double total = t.back();
    for (double& u : t) u /= total;
    t.back() = 1;
    if (count == 2) {
        startTangent = startTangent.value_or(points[1] - points[0]);
        endTangent = endTangent.value_or(points[1] - points[0]);
    } else if (!startTangent || !endTangent) {
        const std::vector<Vec3> q = chordDifferences(points);
        if (!startTangent) startTangent = estimatedTangent(q, 0);
        if (!endTangent) endTangent = estimatedTangent(q, count - 1);
    }
    if (!(norm(*startTangent) > 0) || !(norm(*endTangent) > 0)) return std::nullopt;
    const Vec3 start = scaledTo(*startTangent, total), end = scaledTo(*endTangent, total);

    constexpr int p = 3;
    NurbsData data;
    data.degree = p;
    data.knots.assign(p + 1, 0.0);
    data.knots.insert(data.knots.end(), t.begin() + 1, t.end() - 1);
    data.knots.insert(data.knots.end(), p + 1, 1.0);
    data.points.assign(count + 2, Vec3{});
    data.weights.assign(count + 2, 1.0);
    const std::size_t n = count + 2;
    BandSystem system(n);
    const auto basisRow = [&](std::size_t row, double u) {
        const std::size_t span = knotSpan(data, u);
        BasisRow values{};
        basisValues(data, span, u, values);
        for (int j = 0; j <= p; ++j) {
            const std::size_t column = span - p + static_cast<std::size_t>(j);
            if (values[static_cast<std::size_t>(j)] != 0) system.set(row, column, values[static_cast<std::size_t>(j)]);
        }
    };
    basisRow(0, t[0]);
    system.setRight(0, points[0]);
    system.set(1, 0, -1);
    system.set(1, 1, 1);
    system.setRight(1, (data.knots[p + 1] / p) * start);
    for (std::size_t k = 1; k + 1 < count; ++k) {
        basisRow(k + 1, t[k]);
        system.setRight(k + 1, points[k]);
    }
    system.set(n - 2, n - 2, -1);
    system.set(n - 2, n - 1, 1);
    system.setRight(n - 2, ((1 - data.knots[data.knots.size() - p - 2]) / p) * end);
    basisRow(n - 1, t.back());
    system.setRight(n - 1, points[count - 1]);
    std::optional<std::vector<Vec3>> control = system.solve();
    if (!control) return std::nullopt;
    data.points = std::move(*control);
    if (!data.valid()) return std::nullopt;
    return data;
}

}  // namespace talvor
