#pragma once

#include <functional>
#include <vector>

namespace talvor {

// The length of a smooth curve from its speed |C'(t)| over [first, last], and the
// parameter at a given length: adaptive Gauss-Kronrod quadrature to well below
// 1e-9 of the length, and Newton's method kept inside a bracket to invert it.
class ArcLengthTable {
public:
    using Speed = std::function<double(double)>;

    // `breaks` are parameters where the speed may not be smooth (knots), in order,
    // from `first` to `last`; each stretch between them is split further.
    ArcLengthTable(Speed speed, std::vector<double> breaks);

    double length() const { return cumulative_.back(); }
    double first() const { return params_.front(); }
    double last() const { return params_.back(); }
    // The parameter where the length from the start is `s`, 0 <= s <= length().
    double parameterAt(double s) const;

private:
    double integral(double from, double to) const;

    Speed speed_;
    std::vector<double> params_;      // panel boundaries
    std::vector<double> cumulative_;  // length from the start to each boundary
    double tolerance_ = 0;
};

}  // namespace talvor
