#include "nurbs_basis.h"

#include <algorithm>

namespace talvor {
namespace {

using Table = BasisDerivatives;

// The triangle of the recursion: values of every degree in the upper part
// (table[r][j]: degree j), knot differences in the lower part (table[j][r]).
void recursion(const NurbsData& data, std::size_t span, double u, Table& table) {
    const int p = data.degree;
    const auto& U = data.knots;
    BasisRow left{}, right{};
    table[0][0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[span + 1 - static_cast<std::size_t>(j)];
        right[j] = U[span + static_cast<std::size_t>(j)] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            table[j][r] = right[r + 1] + left[j - r];
            const double temp = table[r][j - 1] / table[j][r];
            table[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        table[j][j] = saved;
    }
}

}  // namespace

void basisTriangle(const NurbsData& data, std::size_t span, double u, BasisDerivatives& values) {
    recursion(data, span, u, values);
}

std::size_t knotSpan(const NurbsData& data, double u) {
    const std::size_t p = static_cast<std::size_t>(data.degree);
    const std::size_t n = data.points.size() - 1;
    if (u >= data.knots[n + 1]) {
        std::size_t i = n;
        while (i > p && data.knots[i] >= data.knots[n + 1]) --i;
        return i;
    }
    const auto at = std::upper_bound(data.knots.begin() + static_cast<std::ptrdiff_t>(p),
                                     data.knots.begin() + static_cast<std::ptrdiff_t>(n + 1), u);
    return static_cast<std::size_t>(at - data.knots.begin()) - 1;
}

void basisValues(const NurbsData& data, std::size_t span, double u, BasisRow& values) {
    const int p = data.degree;
    const auto& U = data.knots;
    BasisRow left{}, right{};
    values = BasisRow{};
    values[0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[span + 1 - static_cast<std::size_t>(j)];
        right[j] = U[span + static_cast<std::size_t>(j)] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double temp = values[r] / (right[r + 1] + left[j - r]);
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
}

// The derivatives follow from the functions of lower degree, each a weighted
// difference of the one before (Piegl and Tiller's algorithm A2.3).
void basisDerivatives(const NurbsData& data, std::size_t span, double u, BasisDerivatives& derivatives) {
    const int p = data.degree;
    // Only the first degree + 1 rows and columns are used, and each is written
    // before it is read: neither table is cleared first.
    Table table;
    recursion(data, span, u, table);
    for (int j = 0; j <= p; ++j) derivatives[0][j] = table[j][p];
    std::array<BasisRow, 2> a{};
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1;
        for (int k = 1; k <= p; ++k) {
            double d = 0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / table[pk + 1][rk];
                d = a[s2][0] * table[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / table[pk + 1][rk + j];
                d += a[s2][j] * table[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / table[pk + 1][r];
                d += a[s2][k] * table[r][pk];
            }
            derivatives[k][r] = d;
            std::swap(s1, s2);
        }
    }
    double factor = p;
    for (int k = 1; k <= p; ++k) {
        for (int j = 0; j <= p; ++j) derivatives[k][j] *= factor;
        factor *= p - k;
    }
}

}  // namespace talvor
