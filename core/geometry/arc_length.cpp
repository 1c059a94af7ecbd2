#include "arc_length.h"

#include <algorithm>
#include <cmath>

namespace talvor {
namespace {

// Gauss-Kronrod 7-15 nodes and weights on [-1, 1].
constexpr double kNodes[8] = {0.991455371120812639, 0.949107912342758525, 0.864864423359769073,
                              0.741531185599394440, 0.586087235467691130, 0.405845151377397167,
                              0.207784955007898468, 0.000000000000000000};
constexpr double kKronrod[8] = {0.022935322010529225, 0.063092092629978553, 0.104790010322250184,
                                0.140653259715525919, 0.169004726639267903, 0.190350578064785410,
                                0.204432940075298892, 0.209482141084727828};
constexpr double kGauss[4] = {0.129484966168869693, 0.279705391489276668, 0.381830050505118945,
                              0.417959183673469388};

// The Kronrod estimate of the integral and QUADPACK's estimate of its error, which
// scales the Kronrod-Gauss difference by how smooth the integrand is.
double ratioToTheThreeHalves(double x) { return x * std::sqrt(x); }

void gaussKronrod(const ArcLengthTable::Speed& f, double a, double b, double& value, double& error) {
    const double centre = (a + b) / 2, half = (b - a) / 2;
    // In ascending order, as the speed asks: node i at i and 14 - i, the centre at 7.
    double at[15], samples[15];
    for (int i = 0; i < 7; ++i) {
        at[i] = centre - half * kNodes[i];
        at[14 - i] = centre + half * kNodes[i];
    }
    at[7] = centre;
    f(at, samples, 15);
    double kronrod = kKronrod[7] * samples[7];
    double gauss = kGauss[3] * samples[7];
    for (int i = 0; i < 7; ++i) {
        const double pair = samples[i] + samples[14 - i];
        kronrod += kKronrod[i] * pair;
        if (i % 2 == 1) gauss += kGauss[i / 2] * pair;
    }
    const double mean = kronrod / 2;
    double spread = kKronrod[7] * std::abs(samples[7] - mean);
    for (int i = 0; i < 7; ++i) {
        spread += kKronrod[i] * (std::abs(samples[i] - mean) + std::abs(samples[14 - i] - mean));
    }
    value = kronrod * half;
    const double difference = std::abs((kronrod - gauss) * half);
    const double scale = std::abs(spread * half);
    error = scale > 0 && difference > 0 ? scale * std::min(1.0, ratioToTheThreeHalves(200 * difference / scale)) : difference;
}

constexpr int kPanelsPerStretch = 2;
constexpr int kMaxDepth = 30;
// Splits allowed for each first panel: far more than any curve of sane numbers
// needs (a few), few enough that a hostile one is given up at once.
constexpr std::size_t kSplitsPerPanel = 512;
// Well below the 1e-9 of the length that positions along a curve need.
constexpr double kRelativeTolerance = 1e-12;
// A Newton step within this share of its panel is measured by shortIntegral.
constexpr double kShortStepShare = 1.0 / 256;

}  // namespace

ArcLengthTable::ArcLengthTable(Speed speed, const std::vector<double>& breaks) : speed_(std::move(speed)) {
    rebuild(breaks);
}

void ArcLengthTable::rebuild(const std::vector<double>& breaks) {
    // The first rule's panels and results: each thread's own, kept from curve to curve.
    thread_local std::vector<double> panels, values, errors;
    panels.assign(1, breaks.front());
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (!(breaks[i + 1] > breaks[i])) continue;
        for (int k = 1; k <= kPanelsPerStretch; ++k) {
            panels.push_back(k == kPanelsPerStretch ? breaks[i + 1]
                                                    : breaks[i] + (breaks[i + 1] - breaks[i]) * k / kPanelsPerStretch);
        }
    }
    // One rule on each panel gives the length roughly, and so the tolerance; only
    // the panels whose estimate misses it are split further.
    const std::size_t count = panels.size() - 1;
    values.resize(count);
    errors.resize(count);
    double rough = 0;
    for (std::size_t i = 0; i < count; ++i) {
        gaussKronrod(speed_, panels[i], panels[i + 1], values[i], errors[i]);
        rough += values[i];
    }
    measured_ = std::isfinite(rough) && std::isfinite(panels.front()) && std::isfinite(panels.back());
    panelsLeft_ = kSplitsPerPanel * std::max<std::size_t>(count, 1);
    tolerance_ = std::max(rough, 1e-300) * kRelativeTolerance / static_cast<double>(std::max<std::size_t>(count, 1));
    // Room for every panel split once, which covers most curves.
    params_.clear();
    cumulative_.clear();
    params_.reserve(2 * panels.size());
    cumulative_.reserve(2 * panels.size());
    params_.push_back(panels.front());
    cumulative_.push_back(0);
    for (std::size_t i = 0; i < count && measured_; ++i) addPanel(panels[i], panels[i + 1], values[i], errors[i], kMaxDepth);
    if (!measured_ || !std::isfinite(cumulative_.back())) {
        measured_ = false;
        params_.assign({panels.front(), panels.back()});
        cumulative_.assign({0, 0});
    }
}

// Splits a panel until one rule meets the tolerance on each part, and keeps the
// parts: a length within one of them is then one rule away.
void ArcLengthTable::addPanel(double from, double to, double value, double error, int depth) {
    if (!measured_) return;
    if (!std::isfinite(value) || !std::isfinite(error)) {
        measured_ = false;
        return;
    }
    if (error <= tolerance_ || depth == 0 || !(to > from)) {
        params_.push_back(to);
        cumulative_.push_back(cumulative_.back() + value);
        return;
    }
    if (panelsLeft_ == 0) {
        measured_ = false;
        return;
    }
    --panelsLeft_;
    const double middle = (from + to) / 2;
    double leftValue = 0, leftError = 0, rightValue = 0, rightError = 0;
    gaussKronrod(speed_, from, middle, leftValue, leftError);
    gaussKronrod(speed_, middle, to, rightValue, rightError);
    addPanel(from, middle, leftValue, leftError, depth - 1);
    addPanel(middle, to, rightValue, rightError, depth - 1);
}

double ArcLengthTable::integral(double from, double to) const {
    double value = 0, error = 0;
    gaussKronrod(speed_, from, to, value, error);
    return value;
}

// Over a stretch that is a small share of a panel, on which one rule already
// meets the tolerance, three Gauss points are exact far below it: the speed is
// smooth on the panel's scale, and the rule's error falls with the seventh power
// of the stretch.
double ArcLengthTable::shortIntegral(double from, double to) const {
    constexpr double kNode = 0.774596669241483377;  // sqrt(3/5)
    const double centre = (from + to) / 2, half = (to - from) / 2;
    // In ascending order, as the speed asks, also for a step back: the rule is symmetric.
    const double reach = std::abs(half) * kNode;
    const double at[3] = {centre - reach, centre, centre + reach};
    double speeds[3] = {0, 0, 0};
    speed_(at, speeds, 3);
    return half * (5 * (speeds[0] + speeds[2]) + 8 * speeds[1]) / 9;
}

// Where the length `along` the panel falls on the cubic that has the panel's
// length and its end speeds: closer than a straight share of the panel, so that
// Newton's method below needs fewer integrals.
double ArcLengthTable::firstGuess(std::size_t panel, double along) const {
    const double low = params_[panel], high = params_[panel + 1];
    const double width = high - low, length = std::max(cumulative_[panel + 1] - cumulative_[panel], 1e-300);
    const double share = along / length;
    const double ends[2] = {low, high};
    double speeds[2] = {0, 0};
    speed_(ends, speeds, 2);
    const double a = speeds[0] * width / length, b = speeds[1] * width / length;
    // The cubic from 0 to 1 over the panel's share, with slopes a and b at its ends.
    const auto cubic = [&](double x) { return ((a + b - 2) * x + (3 - 2 * a - b)) * x * x + a * x; };
    const auto slope = [&](double x) { return (3 * (a + b - 2) * x + 2 * (3 - 2 * a - b)) * x + a; };
    double x = share;
    for (int i = 0; i < 4; ++i) {
        const double d = slope(x);
        if (!(d > 0)) return low + width * share;
        x = std::clamp(x - (cubic(x) - share) / d, 0.0, 1.0);
    }
    return low + width * x;
}

double ArcLengthTable::parameterAt(double s) const {
    if (s <= 0) return params_.front();
    if (s >= length()) return params_.back();
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    const std::size_t panel = static_cast<std::size_t>(at - cumulative_.begin()) - 1;
    double low = params_[panel], high = params_[panel + 1];
    const double base = cumulative_[panel];
    // A Newton step this much smaller than the panel is measured from where it
    // starts; a longer one from the panel's start, as the first guess is.
    const double shortStep = (high - low) * kShortStepShare;
    double t = firstGuess(panel, s - base);
    double miss = base + integral(params_[panel], t) - s;
    for (int i = 0; i < 60; ++i) {
        if (miss > 0) high = t;
        else low = t;
        if (std::abs(miss) <= tolerance_ * 4) break;
        double v = 0;
        speed_(&t, &v, 1);
        double next = v > 0 ? t - miss / v : (low + high) / 2;
        // Newton's step when it stays inside the bracket, else halve it.
        if (!(next > low && next < high)) next = (low + high) / 2;
        const double from = t;
        t = next;
        if (high - low <= 1e-15 * std::max(1.0, std::abs(t))) break;
        miss = std::abs(t - from) <= shortStep ? miss + shortIntegral(from, t) : base + integral(params_[panel], t) - s;
    }
    return t;
}

}  // namespace talvor
