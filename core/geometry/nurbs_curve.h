#pragma once

#include "arc_length.h"
#include "nurbs_data.h"
#include "nurbs_speed.h"

namespace talvor {

class NurbsCurve {
public:
    explicit NurbsCurve(NurbsData data);
    NurbsCurve(const NurbsCurve&) = delete;  // its table's speed is its own
    NurbsCurve& operator=(const NurbsCurve&) = delete;
    // Another curve in this one's storage; false, and the curve not to be used,
    // where the data make none (NurbsData::valid).
    bool assign(int degree, const std::vector<double>& knots, const std::vector<Vec3>& points,
                const std::vector<double>& weights);

    double length() const { return table_.length(); }
    // False where its length could not be measured (ArcLengthTable::measured).
    bool measured() const { return table_.measured(); }
    double parameterAt(double s) const { return table_.parameterAt(s); }
    Vec3 pointAt(double u) const;
    // The same curve between two parameters, clamped at both ends: inserting knots
    // changes no point of the curve, so the piece lies exactly on it.
    NurbsData piece(double from, double to) const;
    // The same into `out`, whose storage a run keeps from piece to piece.
    void piece(double from, double to, NurbsData& out) const;
    const NurbsData& data() const { return data_; }

private:
    struct Homogeneous {
        double x, y, z, w;
    };
    NurbsData data_;
    NurbsSpeed speed_;
    ArcLengthTable table_;
};

}  // namespace talvor
