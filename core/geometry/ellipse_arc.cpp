#include "ellipse_arc.h"

#include <cmath>

#include "vec.h"

namespace talvor {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The end above the start and at most a turn past it. A file may hold any numbers,
// but an ellipse turns once: far-off ends are brought back by whole turns.
double endAbove(double start, double end) {
    if (start - end < 64 * kTwoPi) {
        while (end <= start) end += kTwoPi;
    } else {
        end = start + (kTwoPi - std::fmod(start - end, kTwoPi));
    }
    if (end - start > kTwoPi * (1 + 1e-9)) {
        const double rest = std::fmod(end - start, kTwoPi);
        end = start + (rest > 1e-9 * kTwoPi ? rest : kTwoPi);
    }
    return end;
}

// Quarters of the ellipse, where its speed turns, as breaks for the quadrature.
std::vector<double> quarterBreaks(double start, double end) {
    std::vector<double> breaks{start};
    for (double q = std::ceil(start / (kTwoPi / 4)) * (kTwoPi / 4); q < end; q += kTwoPi / 4) {
        if (q > start) breaks.push_back(q);
    }
    breaks.push_back(end);
    return breaks;
}

}  // namespace

EllipseArc::EllipseArc(double major, double minor, double start, double end)
    : start_(start),
      end_(endAbove(start, end)),
      full_(std::abs(end_ - start_ - kTwoPi) < 1e-12 * kTwoPi),
      table_(
          [major, minor](const double* at, double* speeds, int count) {
              for (int i = 0; i < count; ++i) speeds[i] = hypotenuse(major * std::sin(at[i]), minor * std::cos(at[i]));
          },
             quarterBreaks(start_, end_)) {}

double EllipseArc::parameterAt(double s) const {
    if (full_ && s > length()) return parameterAt(s - length()) + kTwoPi;
    return table_.parameterAt(s);
}

}  // namespace talvor
