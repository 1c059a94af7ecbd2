#include <algorithm>
#include <cmath>
#include <optional>

#include "contour_plan.h"
#include "saturating_count.h"

// The gaps of contours that meet three or more at a point: each face the cut
// leaves is given its bridges round its whole ring, off the edges it shares with
// other faces where it can, and then checked for a hold on the sheet.
namespace talvor {

namespace {

constexpr std::uint32_t kNoRing = FaceGraph::kNone;

}  // namespace

// A contour's own pieces less the gaps added to it (by the faces beside it, or
// through a stretch another contour shares), `gaps` in order within its length.
GapPlan ContourPlan::withAddedGaps(GapPlan own, const std::vector<Stretch>& gaps, double length, bool closed) {
    // A closed contour's piece over its start, in two for the moment.
    std::vector<Stretch> pieces;
    if (own.pieces.empty()) pieces.push_back({0, length});
    for (const Stretch& p : own.pieces) {
        if (p.to > length) {
            pieces.push_back({p.from, length});
            pieces.push_back({0, p.to - length});
        } else {
            pieces.push_back(p);
        }
    }
    mergeStretches(pieces);
    const int before = own.bridges;
    own.pieces.clear();
    for (const Stretch& piece : pieces) {
        double from = piece.from;
        for (const Stretch& g : gaps) {
            if (g.to <= from || g.from >= piece.to) continue;
            if (g.from > from) own.pieces.push_back({from, g.from});
            from = std::max(from, g.to);
        }
        if (from < piece.to) own.pieces.push_back({from, piece.to});
    }
    if (closed && own.pieces.size() > 1 && own.pieces.front().from <= 0 && own.pieces.back().to >= length) {
        own.pieces.back().to = length + own.pieces.front().to;
        own.pieces.erase(own.pieces.begin());
    }
    trimSlivers(own.pieces, length, closed);
    own.bridges = own.pieces.empty() ? 0 : static_cast<int>(gapsBetween(own.pieces, length, closed).size());
    // Bridges the stretches cut twice left out are given after all.
    if (before == 0 && own.bridges > 0) own.leftOutShared = 0;
    return own;
}

// Each contour keeps the bridges its own length gives it; a face those leave
// without a hold on the sheet, directly or through its neighbours, is given its
// own round its ring.
void ContourPlan::planFaces(const ContourCollector& collector, double tolerance) {
    addJunctions(collector, tolerance);
    if (graphEdges_.empty()) return;
    const FaceGraph graph(graphEdges_, tolerance);
    // A closed contour the graph cuts into edges falls or holds as its faces do.
    inFaces_.assign(lengths_.size(), false);
    for (std::uint32_t e = 0; e < edgeContour_.size(); ++e) {
        if (graph.inGraph(e)) inFaces_[edgeContour_[e]] = true;
    }
    const auto& rings = graph.rings();
    const auto sheet = static_cast<std::uint32_t>(rings.size());
    const auto node = [&](std::uint32_t r) { return graph.outside(rings[r]) ? sheet : r; };
    DisjointSets sets(rings.size() + 1);
    const auto joinAcross = [&](std::uint32_t e) { sets.join(node(graph.leftOf(e)), node(graph.rightOf(e))); };
    for (std::uint32_t e = 0; e < graphEdges_.size(); ++e) {
        if (graph.inGraph(e) && hasGapWithin(e)) joinAcross(e);
    }
    std::vector<RingPlan> plans(rings.size());
    const bool bySize = settings_.front().bySize();
    if (bySize) {
        // A contour of a face's ring bounds a part: it is no open path left whole.
        std::vector<std::uint32_t> bounding;
        for (std::uint32_t e = 0; e < edgeContour_.size(); ++e) {
            if (graph.inGraph(e) && !closed_[edgeContour_[e]]) bounding.push_back(edgeContour_[e]);
        }
        std::sort(bounding.begin(), bounding.end());
        bounding.erase(std::unique(bounding.begin(), bounding.end()), bounding.end());
        for (std::uint32_t c : bounding) {
            const std::uint64_t placedCount = placed(c);
            openUnbridged_ = openUnbridged_ > placedCount ? openUnbridged_ - placedCount : 0;
        }
    }
    for (std::uint32_t r = 0; r < rings.size(); ++r) {
        if (!graph.bounds(rings[r]) || sets.find(r) == sets.find(sheet)) continue;
        touched_.clear();
        plans[r] = bySize ? sizeRing(graph, rings[r]) : planRing(graph, rings[r]);
        for (std::uint32_t e : touched_) joinAcross(e);
    }
    for (auto& [contour, gaps] : addedGaps_) mergeStretches(gaps);
    countFaceFalls(graph, plans, sets);
    graphEdges_ = {};
    edgeContour_ = {};
    edgeFrom_ = {};
}

// A ring walked: where each of its edges starts along it, its corners (every
// joint among them), the stretches a gap should keep off (edges another face
// shares, where a gap would hold it only to that face, and stretches cut twice).
ContourPlan::RingWalk ContourPlan::walkRing(const FaceGraph& graph, const FaceGraph::Ring& ring) const {
    RingWalk walk;
    double at = 0;
    for (const RingStep& step : graph.stepsOf(ring)) {
        const std::uint32_t contour = edgeContour_[step.edge];
        const double length = graphEdges_[step.edge].length, from = edgeFrom_[step.edge];
        // A place along the contour as a place along this edge, walked its way; none off it.
        const auto onEdge = [&](double s) -> std::optional<double> {
            double local = s - from;
            if (closed_[contour] && local < 0) local += lengths_[contour];
            if (!(local >= 0 && local <= length)) return std::nullopt;
            return step.reversed ? length - local : local;
        };
        walk.byHand = walk.byHand || isLocked(contour);
        walk.offsets.push_back(at);
        walk.corners.push_back(at);
        const std::uint32_t beyond = step.reversed ? graph.leftOf(step.edge) : graph.rightOf(step.edge);
        if (beyond != kNoRing && graph.bounds(graph.rings()[beyond])) walk.avoid.push_back({at, at + length});
        for (const Stretch& s : sharedOf(contour)) {
            const double a = std::clamp(s.from - from, 0.0, length), b = std::clamp(s.to - from, 0.0, length);
            if (b > a) walk.avoid.push_back(step.reversed ? Stretch{at + length - b, at + length - a} : Stretch{at + a, at + b});
        }
        for (const double corner : cornersAlong(contour)) {
            if (const auto local = onEdge(corner)) walk.corners.push_back(at + *local);
        }
        at += length;
    }
    walk.total = at;
    std::sort(walk.corners.begin(), walk.corners.end());
    mergeStretches(walk.avoid);
    return walk;
}

// The ring's bridges by its length, kept off the stretches its walk avoids where
// the rest has room, and moved off the points where edges meet.
ContourPlan::RingPlan ContourPlan::planRing(const FaceGraph& graph, const FaceGraph::Ring& ring) {
    const std::span<const RingStep> steps = graph.stepsOf(ring);
    const std::uint32_t firstContour = edgeContour_[steps.front().edge];
    const BridgeSettings& settings = settingsOf(firstContour);
    const RingWalk walk = walkRing(graph, ring);
    const std::vector<double> corners = settings.cornerClearance > 0 ? walk.corners : std::vector<double>{};
    GapPlan plan = planClosedCurve(walk.total, settings, corners, walk.avoid);
    // A face with no edge of its own is held through its neighbours.
    if (plan.bridges == 0 && plan.leftOutShared > 0) plan = planClosedCurve(walk.total, settings, corners);
    RingPlan result;
    result.byHand = walk.byHand;
    result.bridges = plan.bridges;
    result.leftOut = plan.leftOut;
    result.leftOutShared = plan.leftOutShared;
    const std::uint64_t placedCount = placed(firstContour);
    addTimes(leftOut_, static_cast<std::uint64_t>(plan.leftOut), placedCount);
    addTimes(leftOutShared_, static_cast<std::uint64_t>(plan.leftOutShared), placedCount);
    if (!plan.pieces.empty()) cutRingGaps(gapsBetween(plan.pieces, walk.total, true), steps, walk);
    return result;
}

// Each gap along the ring off its joints, cut into the edges it lies on.
void ContourPlan::cutRingGaps(const std::vector<Stretch>& gaps, std::span<const RingStep> steps, const RingWalk& walk) {
    for (Stretch gap : gaps) {
        keepOffJoints(gap, walk.offsets, walk.total);
        for (const double shift : {0.0, -walk.total}) spreadGap({gap.from + shift, gap.to + shift}, steps, walk.offsets);
    }
}

// A gap over a point where edges meet moves wholly onto the edge its middle lies
// on, where that edge has room: a gap at a junction would be cut into three paths.
void ContourPlan::keepOffJoints(Stretch& gap, const std::vector<double>& offsets, double total) {
    const double width = gap.to - gap.from, middle = (gap.from + gap.to) / 2;
    const double turns = middle >= total ? total : 0, on = middle - turns;  // a gap over the ring's start
    const auto k = static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), on) - offsets.begin()) - 1;
    const double from = offsets[k], to = k + 1 < offsets.size() ? offsets[k + 1] : total;
    if (!(to - from > width)) return;
    const double start = std::clamp(on - width / 2, from, to - width) + turns;
    gap = {start, start + width};
}

// The part of a gap along the ring that lies on each of its edges, in the edge's own length.
void ContourPlan::spreadGap(Stretch gap, std::span<const RingStep> steps, const std::vector<double>& offsets) {
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::uint32_t edge = steps[k].edge, contour = edgeContour_[edge];
        const double length = graphEdges_[edge].length, from = std::max(gap.from, offsets[k]),
                     to = std::min(gap.to, offsets[k] + length);
        if (!(to > from)) continue;
        const double a = from - offsets[k], b = to - offsets[k];
        const Stretch local = steps[k].reversed ? Stretch{length - b, length - a} : Stretch{a, b};
        addGap(contour, {edgeFrom_[edge] + local.from, edgeFrom_[edge] + local.to});
        touched_.push_back(edge);
    }
}

// The faces no gap joins to the sheet, directly or through faces joined so,
// each counted once by why.
void ContourPlan::countFaceFalls(const FaceGraph& graph, const std::vector<RingPlan>& plans, DisjointSets& sets) {
    const auto& rings = graph.rings();
    const auto sheet = static_cast<std::uint32_t>(rings.size());
    for (std::uint32_t r = 0; r < rings.size(); ++r) {
        if (!graph.bounds(rings[r]) || sets.find(r) == sets.find(sheet)) continue;
        const RingPlan& plan = plans[r];
        const std::span<const RingStep> steps = graph.stepsOf(rings[r]);
        // By size, a face its class gives no bridge is free as meant, as a part of one contour is.
        if (plan.free && !plan.byHand) {
            addTimes(partsUnbridged_, 1, placed(edgeContour_[steps.front().edge]));
            continue;
        }
        const FallReason reason = plan.byHand              ? FallReason::ByHand
                                  : plan.bridges > 0       ? FallReason::ThroughFalling
                                  : plan.leftOut > 0       ? FallReason::AtCorners
                                  : plan.leftOutShared > 0 ? FallReason::OnShared
                                                           : FallReason::TooShort;
        std::vector<std::uint32_t> contours;
        for (const RingStep& step : steps) contours.push_back(edgeContour_[step.edge]);
        markFall(contours, reason, placed(contours.front()));
    }
}

}  // namespace talvor
