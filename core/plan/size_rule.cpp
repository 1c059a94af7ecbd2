#include <algorithm>
#include <cmath>

#include "contour_plan.h"

// Bridges by part size: a closed contour's count and width come from the first
// class its part fits, and they go where a shop would put them: on straight
// stretches cut once, the longest first, spread round the part's centre by
// angle, so that parts of one shape get them at the same places on the shape.
namespace talvor {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double angleBetween(double a, double b) { return std::abs(std::remainder(a - b, kTwoPi)); }

}  // namespace

// Each straight stretch of the drawing on the contour it belongs to, as lengths
// along it: counted by contour, laid out in place, each contour's put in order.
void ContourPlan::addStraights(const ContourCollector& collector) {
    const Members& members = collector.members();
    const auto& segments = collector.sharedCuts().segments();
    straightStart_.assign(lengths_.size() + 1, 0);
    for (const SharedCuts::Segment& s : segments) ++straightStart_[placements_[s.entity].contour + 1];
    for (std::size_t c = 1; c < straightStart_.size(); ++c) straightStart_[c] += straightStart_[c - 1];
    straights_.resize(segments.size());
    std::vector<std::uint32_t> next(straightStart_.begin(), straightStart_.end() - 1);
    for (const SharedCuts::Segment& s : segments) {
        const Placement& p = placements_[s.entity];
        const double length = distance(s.a, s.b), own = members[s.entity].length;
        const double from = p.reversed ? own - s.offset - length : s.offset;
        straights_[next[p.contour]++] = {{p.offset + from, p.offset + from + length}, p.reversed ? s.b : s.a, p.reversed ? s.a : s.b};
    }
    for (std::size_t c = 0; c + 1 < straightStart_.size(); ++c) {
        std::sort(straights_.begin() + straightStart_[c], straights_.begin() + straightStart_[c + 1],
                  [](const Straight& a, const Straight& b) { return a.along.from < b.along.from; });
    }
}

const SizeClass* ContourPlan::classOfPart(std::uint32_t contour) const {
    if (contour >= parts_.size() || !closed_[contour]) return nullptr;
    const PartSize& part = parts_[contour];
    const BridgeSettings& settings = settingsOf(contour);
    const bool hole = !holes_.empty() && holes_[contour];
    return classOf(hole ? settings.holeSizes : settings.sizes, part.high.x - part.low.x, part.high.y - part.low.y,
                   part.area);
}

EntityReport::Part ContourPlan::partReport(std::uint32_t contour) const {
    const PartSize& size = parts_[contour];
    EntityReport::Part part{contour, size.low, size.high, size.area, 0, !holes_.empty() && holes_[contour],
                            gapsOf(contour).bridges};
    if (const SizeClass* c = classOfPart(contour)) {
        part.sizeClass = static_cast<int>(classNumber(c, part.hole ? settingsOf(contour).holeSizes : settingsOf(contour).sizes));
    }
    return part;
}

ContourPlan::ClassBridges ContourPlan::classBridges(const SizeClass& c, const BridgeSettings& base, double length) {
    ClassBridges out{base, 0, c.bridges};
    if (c.bridgeWidth > 0) out.settings.bridgeWidth = c.bridgeWidth;
    out.width = gapWidth(out.settings);
    // Gaps that would take more than a quarter of the path leave too little cut.
    while (out.count > 0 && out.count * out.width > length / 4) --out.count;
    return out;
}

std::optional<ContourPlan::Candidate> ContourPlan::candidateOn(Stretch along, Vec2 middle, Vec2 centre,
                                                               std::span<const Stretch> avoid, double width,
                                                               double clearance) {
    const double room = along.to - along.from;
    if (!(room > width + 2 * clearance)) return std::nullopt;
    const bool avoided =
        std::any_of(avoid.begin(), avoid.end(), [&](const Stretch& t) { return t.from < along.to && t.to > along.from; });
    if (avoided) return std::nullopt;
    return Candidate{(along.from + along.to) / 2, room, std::atan2(middle.y - centre.y, middle.x - centre.x)};
}

GapPlan ContourPlan::sizeGaps(std::uint32_t contour) const {
    const SizeClass* c = classOfPart(contour);
    if (!c || c->bridges == 0) return {};
    const double length = lengths_[contour];
    const ClassBridges bridges = classBridges(*c, settingsOf(contour), length);
    const int n = bridges.count;
    GapPlan plan = n > 0 ? planAtCentres(spreadCentres(contour, n, bridges.width), length, true, bridges.settings) : GapPlan{};
    plan.overQuarter = c->bridges - n;
    return plan;
}

// Where n gaps of `width` go round a part: the first on its longest straight
// stretch that is cut once and has room (outside the corner clearance), the
// others each on the stretch nearest the direction a turn's nth further round
// the centre of its box; where no straight stretch lies within half a turn's
// nth, at that share of the contour's length on from the first.
std::vector<double> ContourPlan::spreadCentres(std::uint32_t contour, int n, double width) const {
    const double length = lengths_[contour];
    const BridgeSettings& settings = settingsOf(contour);
    const PartSize& part = parts_[contour];
    const Vec2 centre{(part.low.x + part.high.x) / 2, (part.low.y + part.high.y) / 2};
    const std::span<const Stretch> shared = sharedOf(contour);
    std::vector<Candidate> candidates;
    for (std::uint32_t k = straightStart_[contour]; k < straightStart_[contour + 1]; ++k) {
        const Straight& s = straights_[k];
        if (const auto c = candidateOn(s.along, s.middle(), centre, shared, width, settings.cornerClearance)) {
            candidates.push_back(*c);
        }
    }
    return spreadAmong(candidates, n, length);
}

// Where n bridges go among the candidates round a closed path of `length`.
std::vector<double> ContourPlan::spreadAmong(const std::vector<Candidate>& candidates, int n, double length) {
    std::vector<double> centres;
    if (candidates.empty()) {
        for (int j = 0; j < n; ++j) centres.push_back(length * (j + 0.5) / n);
        return centres;
    }
    // Longest first; among equals the first along the contour.
    const auto first = std::max_element(candidates.begin(), candidates.end(),
                                        [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
    std::vector<bool> taken(candidates.size(), false);
    taken[static_cast<std::size_t>(first - candidates.begin())] = true;
    centres.push_back(first->at);
    for (int j = 1; j < n; ++j) {
        const double target = first->angle + kTwoPi * j / n;
        std::size_t best = candidates.size();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (taken[k]) continue;
            const double off = angleBetween(candidates[k].angle, target);
            if (best == candidates.size()) {
                best = k;
                continue;
            }
            const double bestOff = angleBetween(candidates[best].angle, target);
            if (off < bestOff - 1e-9 || (off <= bestOff + 1e-9 && candidates[k].length > candidates[best].length)) best = k;
        }
        if (best < candidates.size() && angleBetween(candidates[best].angle, target) <= kTwoPi / (2 * n)) {
            taken[best] = true;
            centres.push_back(candidates[best].at);
        } else {
            centres.push_back(std::fmod(first->at + length * j / n, length));
        }
    }
    std::sort(centres.begin(), centres.end());
    return centres;
}

// A face of several contours: its box round its edges' ends, the straight
// stretches on them and the boxes of contours it takes whole.
ContourPlan::RingShape ContourPlan::shapeOfRing(std::span<const RingStep> steps, const RingWalk& walk) const {
    const Vec2 first = graphEdges_[steps.front().edge].start;
    RingShape shape{{first, first}, {}};
    const auto grow = [&](Vec2 p) {
        shape.box.low = {std::min(shape.box.low.x, p.x), std::min(shape.box.low.y, p.y)};
        shape.box.high = {std::max(shape.box.high.x, p.x), std::max(shape.box.high.y, p.y)};
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::uint32_t edge = steps[k].edge, contour = edgeContour_[edge];
        const GraphEdge& e = graphEdges_[edge];
        const double from = edgeFrom_[edge];
        grow(e.start), grow(e.end);
        if (from == 0 && e.length >= lengths_[contour] && contour < parts_.size()) {
            grow(parts_[contour].low), grow(parts_[contour].high);
        }
        // The contour's straight stretches within the edge (a closed one's also a turn on), as stretches of the ring.
        for (std::uint32_t j = straightStart_[contour]; j < straightStart_[contour + 1]; ++j) {
            const Straight& s = straights_[j];
            for (const double turn : {0.0, lengths_[contour]}) {
                if (turn > 0 && !closed_[contour]) continue;
                const double a = std::max(s.along.from + turn, from), b = std::min(s.along.to + turn, from + e.length);
                if (!(b > a)) continue;
                grow(s.at(a - turn)), grow(s.at(b - turn));
                const Stretch local = steps[k].reversed ? Stretch{e.length - (b - from), e.length - (a - from)}
                                                        : Stretch{a - from, b - from};
                shape.straights.push_back({{walk.offsets[k] + local.from, walk.offsets[k] + local.to}, s.at((a + b) / 2 - turn)});
            }
        }
    }
    return shape;
}

// A face of several contours by the size class its box and area fit: its
// bridges on its straight stretches off those it avoids, spread round its box's
// centre as a part's are.
ContourPlan::RingPlan ContourPlan::sizeRing(const FaceGraph& graph, const FaceGraph::Ring& ring) {
    const std::span<const RingStep> steps = graph.stepsOf(ring);
    const std::uint32_t firstContour = edgeContour_[steps.front().edge];
    const BridgeSettings& settings = settingsOf(firstContour);
    const RingWalk walk = walkRing(graph, ring);
    const RingShape shape = shapeOfRing(steps, walk);
    const Box& box = shape.box;
    RingPlan result;
    result.byHand = walk.byHand;
    const SizeClass* c = classOf(settings.sizes, box.high.x - box.low.x, box.high.y - box.low.y, ring.area);
    addTimes(partsByClass_[classNumber(c, settings.sizes)], 1, placed(firstContour));
    if (!c || c->bridges == 0) {
        result.free = true;
        return result;
    }
    const ClassBridges bridges = classBridges(*c, settings, walk.total);
    const int n = bridges.count;
    const double width = bridges.width;
    addTimes(overQuarter_, static_cast<std::uint64_t>(c->bridges - n), placed(firstContour));
    if (n == 0) return result;
    const Vec2 centre{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2};
    std::vector<Candidate> candidates;
    for (const RingStraight& p : shape.straights) {
        if (const auto on = candidateOn(p.along, p.middle, centre, walk.avoid, width, settings.cornerClearance)) {
            candidates.push_back(*on);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    std::vector<Stretch> gaps;
    for (const double middle : spreadAmong(candidates, n, walk.total)) gaps.push_back({middle - width / 2, middle + width / 2});
    result.bridges = static_cast<int>(gaps.size());
    cutRingGaps(gaps, steps, walk);
    return result;
}

}  // namespace talvor
