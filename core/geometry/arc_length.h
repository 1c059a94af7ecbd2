#pragma once

#include <functional>
#include <vector>

namespace talvor {

// The length of a smooth curve from its speed |C'(t)| over [first, last], and the
// parameter at a given length: adaptive Gauss-Kronrod quadrature to well below
// 1e-9 of the length, and Newton's method kept inside a bracket to invert it.
class ArcLengthTable {
public:
    // The speed at `count` parameters in ascending order, all in one call: many
    // lie in one piece of the curve.
    using Speed = std::function<void(const double* at, double* speeds, int count)>;

    // `breaks` are parameters where the speed may not be smooth (knots), in order,
    // from `first` to `last`; each stretch between them is split further.
    ArcLengthTable(Speed speed, const std::vector<double>& breaks);
    // The table of the same speed anew, now that it gives another curve's; the
    // storage is kept.
    void rebuild(const std::vector<double>& breaks);

    // False where the speed is not finite somewhere, or the rule did not meet its
    // tolerance within the panels the curve's breaks allow: a curve whose numbers
    // are out of scale. Its length and parameters are then not to be used.
    bool measured() const { return measured_; }
    double length() const { return cumulative_.back(); }
    double first() const { return params_.front(); }
    double last() const { return params_.back(); }
    // The parameter where the length from the start is `s`, 0 <= s <= length().
    double parameterAt(double s) const;

private:
    void addPanel(double from, double to, double value, double error, int depth);
    // One rule over part of a panel.
    double integral(double from, double to) const;
    double shortIntegral(double from, double to) const;
    double firstGuess(std::size_t panel, double along) const;

    Speed speed_;
    std::vector<double> params_;      // boundaries of the panels, each met by one rule
    std::vector<double> cumulative_;  // length from the start to each boundary
    double tolerance_ = 0;
    std::size_t panelsLeft_ = 0;  // splits still allowed
    bool measured_ = true;
};

}  // namespace talvor
