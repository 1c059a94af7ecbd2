#include "nurbs_speed.h"

#include <algorithm>
#include <cmath>

#include "nurbs_basis.h"

namespace talvor {
namespace {

// The control points of a polynomial curve's derivatives, each a B-spline one
// degree lower than the one before on the same knots (Piegl and Tiller's
// A3.3): those of the k-th from k * count - k (k - 1) / 2 on. A derivative
// point over an empty stretch of knots is 0: no span uses it.
void derivativePoints(const NurbsData& data, std::vector<Vec3>& points) {
    const std::size_t p = static_cast<std::size_t>(data.degree), count = data.points.size();
    points.clear();
    points.reserve((p + 1) * count);
    points.insert(points.end(), data.points.begin(), data.points.end());
    std::size_t from = 0;
    for (std::size_t k = 1; k <= p; ++k) {
        for (std::size_t i = 0; i + k < count; ++i) {
            const double stretch = data.knots[i + p + 1] - data.knots[i + k];
            const Vec3 step = points[from + i + 1] - points[from + i];
            points.push_back(stretch > 0 ? (static_cast<double>(p - k + 1) / stretch) * step : Vec3{});
        }
        from += count - (k - 1);
    }
}

}  // namespace

void NurbsSpeed::rebuild(const NurbsData& data) {
    degree_ = data.degree;
    breaks_.clear();
    middles_.clear();
    coefficients_.clear();
    const std::size_t p = static_cast<std::size_t>(data.degree);
    polynomial_ = std::all_of(data.weights.begin(), data.weights.end(),
                              [&](double w) { return w == data.weights.front(); });
    breaks_.reserve(data.points.size() + 1 - p);
    for (std::size_t i = p; i <= data.points.size(); ++i) {
        if (breaks_.empty() || data.knots[i] > breaks_.back()) breaks_.push_back(data.knots[i]);
    }
    middles_.reserve(breaks_.size());
    coefficients_.reserve(breaks_.size() * (p + 1));
    thread_local std::vector<Vec3> derivatives;  // each thread's, kept from curve to curve
    if (polynomial_) derivativePoints(data, derivatives);
    for (std::size_t s = 0; s + 1 < breaks_.size(); ++s) {
        const double middle = (breaks_[s] + breaks_[s + 1]) / 2;
        middles_.push_back(middle);
        const std::size_t span = knotSpan(data, middle);
        if (polynomial_) addPolynomialSpan(data, derivatives, span, middle);
        else addWeightedSpan(data, span, middle);
    }
    const bool flat = polynomial_ && std::all_of(coefficients_.begin(), coefficients_.end(),
                                                 [](const Weighted& c) { return c[2] == 0; });
    evaluate_ = evaluation(polynomial_, flat, degree_);
}

// Of a polynomial curve the derivative's coefficients are kept: one order up,
// the last slot of each span unused. The k-th derivative at a span's middle is
// its derivative points weighted by the basis functions of degree p - k there.
void NurbsSpeed::addPolynomialSpan(const NurbsData& data, const std::vector<Vec3>& derivatives, std::size_t span,
                                   double middle) {
    const std::size_t p = static_cast<std::size_t>(data.degree), count = data.points.size();
    BasisDerivatives basis;
    basisTriangle(data, span, middle, basis);
    double factorial = 1;
    for (std::size_t k = 1; k <= p; ++k) {
        if (k > 1) factorial *= static_cast<double>(k - 1);
        const std::size_t degree = p - k, first = k * count - k * (k - 1) / 2 + span - p;
        Vec3 sum;
        for (std::size_t r = 0; r <= degree; ++r) sum = sum + basis[r][degree] * derivatives[first + r];
        coefficients_.push_back({sum.x / factorial, sum.y / factorial, sum.z / factorial, 0});
    }
    coefficients_.push_back({});
}

void NurbsSpeed::addWeightedSpan(const NurbsData& data, std::size_t span, double middle) {
    const std::size_t p = static_cast<std::size_t>(data.degree);
    BasisDerivatives derivatives{};
    basisDerivatives(data, span, middle, derivatives);
    double factorial = 1;
    for (std::size_t k = 0; k <= p; ++k) {
        if (k > 0) factorial *= static_cast<double>(k);
        Weighted c{};
        for (std::size_t j = 0; j <= p; ++j) {
            const std::size_t i = span - p + j;
            const double nw = derivatives[k][j] * data.weights[i];
            c[0] += nw * data.points[i].x;
            c[1] += nw * data.points[i].y;
            c[2] += nw * data.points[i].z;
            c[3] += nw;
        }
        for (double& v : c) v /= factorial;
        coefficients_.push_back(c);
    }
}

namespace {

using Weighted = std::array<double, 4>;

// The speed at t of a polynomial span from C's coefficients c[0..p-1]. A flat
// curve's z coefficients are all 0, and the sum of squares is the same without them.
template <int P, bool Flat>
double speedOfPolynomialSpan(const Weighted* c, int p, double t) {
    const int degree = P > 0 ? P : p;
    double x = c[degree - 1][0], y = c[degree - 1][1], z = Flat ? 0 : c[degree - 1][2];
    for (int k = degree - 1; k-- > 0;) {
        x = x * t + c[k][0];
        y = y * t + c[k][1];
        if (!Flat) z = z * t + c[k][2];
    }
    return Flat ? std::sqrt(x * x + y * y) : std::sqrt(x * x + y * y + z * z);
}

// The speed at t from the span's coefficients c[0..p]; a degree known at compile
// time lets the loops unroll, and the common degrees get one each.
template <int P>
double speedOfSpan(const Weighted* c, int p, double t) {
    const int degree = P > 0 ? P : p;
    Weighted a = c[degree], da{};
    for (int k = degree; k-- > 0;) {
        for (int m = 0; m < 4; ++m) {
            da[m] = da[m] * t + a[m];
            a[m] = a[m] * t + c[k][m];
        }
    }
    // C' = (A' w - A w') / w^2 for the weighted curve A = (C w, w).
    const double w = a[3], dw = da[3];
    const double x = da[0] * w - a[0] * dw, y = da[1] * w - a[1] * dw, z = da[2] * w - a[2] * dw;
    return std::sqrt(x * x + y * y + z * z) / (w * w);
}

// The speeds of a polynomial span at `count` parameters, in one loop over
// arrays that the compiler can run several parameters at a time.
template <int P, bool Flat>
void polynomialSpeeds(const Weighted* c, int p, double middle, const double* at, double* speeds, int count) {
    for (int i = 0; i < count; ++i) speeds[i] = speedOfPolynomialSpan<P, Flat>(c, p, at[i] - middle);
}

// The speeds at `count` parameters, the span of each found from the last one's:
// one loop for each kind of span, so that its evaluation is inlined. Where they
// all lie in one span, as the nodes of a rule on a panel do, a polynomial
// curve's are found in one loop.
template <int P, bool Polynomial, bool Flat = false>
void speedsAt(const std::vector<double>& breaks, const std::vector<double>& middles, const Weighted* coefficients,
              int degree, const double* at, double* speeds, int count) {
    const std::size_t stride = static_cast<std::size_t>(degree) + 1;
    if (Polynomial && count > 2) {
        const double low = at[0], high = at[count - 1];  // the parameters come in ascending order
        const auto found = std::upper_bound(breaks.begin() + 1, breaks.end() - 1, low);
        const auto span = static_cast<std::size_t>(found - breaks.begin()) - 1;
        if (low >= breaks[span] && high <= breaks[span + 1]) {
            polynomialSpeeds<P, Flat>(coefficients + span * stride, degree, middles[span], at, speeds, count);
            return;
        }
    }
    std::size_t s = 0;
    for (int i = 0; i < count; ++i) {
        const double u = at[i];
        if (i == 0 || u < breaks[s] || u > breaks[s + 1]) {
            const auto found = std::upper_bound(breaks.begin() + 1, breaks.end() - 1, u);
            s = static_cast<std::size_t>(found - breaks.begin()) - 1;
        }
        const Weighted* c = coefficients + s * stride;
        speeds[i] = Polynomial ? speedOfPolynomialSpan<P, Flat>(c, degree, u - middles[s])
                               : speedOfSpan<P>(c, degree, u - middles[s]);
    }
}

// The evaluation for one kind of curve, the common degrees each with their own.
template <bool Polynomial, bool Flat = false>
auto evaluationFor(int degree) {
    switch (degree) {
        case 1: return &speedsAt<1, Polynomial, Flat>;
        case 2: return &speedsAt<2, Polynomial, Flat>;
        case 3: return &speedsAt<3, Polynomial, Flat>;
        case 5: return &speedsAt<5, Polynomial, Flat>;
        default: return &speedsAt<0, Polynomial, Flat>;
    }
}

}  // namespace

NurbsSpeed::Evaluation NurbsSpeed::evaluation(bool polynomial, bool flat, int degree) {
    if (!polynomial) return evaluationFor<false>(degree);
    return flat ? evaluationFor<true, true>(degree) : evaluationFor<true>(degree);
}

void NurbsSpeed::operator()(const double* at, double* speeds, int count) const {
    evaluate_(breaks_, middles_, coefficients_.data(), degree_, at, speeds, count);
}

}  // namespace talvor
