#pragma once

#include <span>
#include <vector>

#include "bridge_settings.h"
#include "stretch.h"

namespace talvor {

// Where the pieces of a bridged curve lie, and how many bridges it has.
struct GapPlan {
    int bridges = 0;
    int leftOut = 0;              // bridges no place of their stretch kept clear of the corners
    int leftOutShared = 0;        // bridges whose stretch another cut follows wherever they could go
    int merged = 0;               // bridges given where they overlap others: cut as one gap with them
    int overQuarter = 0;          // bridges left out: with them the gaps would take over a quarter of the curve
    bool allGap = false;          // given bridges that would leave nothing: the curve stays whole
    std::vector<Stretch> pieces;  // in order along the curve; empty: the curve stays whole
    std::vector<double> leftOutAt;  // where the rule wanted the bridges left out, along the curve
};

// Pieces and gaps shorter than this share of a curve's length are rounding, not
// geometry: a piece of no length, or a gap that only touches a curve's end.
inline constexpr double kSliver = 1e-9;
// Ends within a sliver of the curve's ends reach them, a piece that runs over a
// closed curve's start by a sliver stops there, and pieces of a sliver go.
void trimSlivers(std::vector<Stretch>& pieces, double length, bool closed);

// The gaps a curve's pieces leave, in order along it: between the pieces, and at
// its ends (an open curve, or one entity of a contour whose gap spans a joint);
// on a closed curve the gap over its start is one. No pieces: one gap, all of it.
std::vector<Stretch> gapsBetween(const std::vector<Stretch>& pieces, double length, bool closed);

// Stretches in order, overlapping ones as one.
void mergeStretches(std::vector<Stretch>& stretches);

// The middles of those gaps, where the bridges are; none without pieces.
std::vector<double> bridgeCentres(const std::vector<Stretch>& pieces, double length, bool closed);

// An open curve: the same rule as a LINE's (one bridge in the middle; with two or
// more, the outer ones the edge distance from the ends and the rest between them).
// `corners` are arc-length positions, in order, where the curve turns; its ends
// are corners too. `shared` are the stretches another cut also follows, in order
// and apart: no gap overlaps one, a bridge moving off it as off a corner.
GapPlan planOpenCurve(double length, const BridgeSettings& settings, std::span<const double> corners = {},
                      std::span<const Stretch> shared = {});

// A closed curve has no ends: its bridges sit at equal spacing around it, the
// first half a spacing after its start.
GapPlan planClosedCurve(double length, const BridgeSettings& settings, std::span<const double> corners = {},
                        std::span<const Stretch> shared = {});

// Bridges centred where they are given, in order along the curve (on a closed
// one within its length): a copy of a contour takes its first one's. Bridges
// that overlap are one gap, counted once; bridges that would cut all of the
// curve away leave it whole, with no bridge.
GapPlan planAtCentres(const std::vector<double>& centres, double length, bool closed, const BridgeSettings& settings);

// The same into `plan`, whose pieces' storage a run keeps from curve to curve.
void planOpenCurve(double length, const BridgeSettings& settings, std::span<const double> corners, GapPlan& plan,
                   std::span<const Stretch> shared = {});
void planClosedCurve(double length, const BridgeSettings& settings, std::span<const double> corners, GapPlan& plan,
                     std::span<const Stretch> shared = {});

}  // namespace talvor
