#include "bridge_gaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bridge_count.h"
#include "segment_plan.h"

namespace talvor {
namespace {

// The fixed positions of up to five bridges, written as a LINE's segments are.
void fixedOpenPlan(double length, const BridgeSettings& settings, GapPlan& plan) {
    const SegmentPlan segments = planSegments(length, settings);
    plan.bridges = segments.bridges;
    plan.overQuarter = segments.overQuarter;
    if (segments.bridges == 0) return;
    plan.pieces.reserve(static_cast<std::size_t>(segments.count));
    for (int i = 0; i < segments.count; ++i) {
        const Segment& s = segments.segments[static_cast<std::size_t>(i)];
        plan.pieces.push_back({s.from.distance(length), s.to.distance(length)});
    }
}

// A plan begun anew, its pieces' storage kept.
void startPlan(GapPlan& plan) {
    plan.bridges = 0;
    plan.leftOut = 0;
    plan.leftOutShared = 0;
    plan.overQuarter = 0;
    plan.leftOutAt.clear();
    plan.pieces.clear();
}

// The centres of an open curve's bridges: the LINE rule's up to five, beyond
// that the outer two the edge distance from the ends and the rest evenly between.
std::vector<double> openCentres(int n, double L, double e) {
    switch (n) {
        case 1: return {L / 2};
        case 2: return {e, L - e};
        case 3: return {e, L / 2, L - e};
        case 4: return {e, (e + L) / 3, (2 * L - e) / 3, L - e};
        case 5: return {e, (2 * e + L) / 4, L / 2, (3 * L - 2 * e) / 4, L - e};
        default: break;
    }
    std::vector<double> centres(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) centres[static_cast<std::size_t>(k)] = e + (L - 2 * e) * k / (n - 1);
    return centres;
}

// Each gap within the curve and clear of the next one.
bool fitsInOrder(const std::vector<double>& centres, double length, double gap) {
    if (centres.front() < gap / 2 || centres.back() > length - gap / 2) return false;
    for (std::size_t k = 1; k < centres.size(); ++k) {
        if (centres[k] - centres[k - 1] < gap) return false;
    }
    return true;
}

// The corners of a curve sorted by position, each with its place in the list
// as given: a bridge looks only at those near its own stretch, and among places
// equally near its centre the first one the list gives wins, as in a walk of the
// whole list.
class SpanIndex;

class CornerIndex {
public:
    explicit CornerIndex(const std::vector<double>& corners) {
        sorted_.reserve(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) sorted_.push_back({corners[i], i});
        std::sort(sorted_.begin(), sorted_.end(), [](const Corner& a, const Corner& b) { return a.at < b.at; });
    }

    // The place nearest `centre` in [low, high] at least `reach` from every corner
    // (positions along the curve; on a closed curve of length `loop` also a loop
    // away); NaN when there is none.
    double clearPlace(double centre, double low, double high, double reach, double loop,
                      const SpanIndex* spans = nullptr) const;

private:
    struct Corner {
        double at;
        std::size_t index;  // in the list as given
    };
    // The corners whose shifted positions may lie within [from, to]: a little wider
    // than the range, so that rounding never hides one the exact test would find.
    std::pair<const Corner*, const Corner*> near(double from, double to) const;
    bool clear(double at, double low, double high, double reach, double loop) const;

    std::vector<Corner> sorted_;
};

// Stretches that another cut also follows, in order along a curve and apart:
// a gap that overlaps one holds nothing, since the beam cuts it anyway.
class SpanIndex {
public:
    SpanIndex(std::span<const Stretch> spans, double half, double loop)
        : spans_(spans), half_(half), loop_(loop), loops_{-loop, 0.0, loop} {}
    bool empty() const { return spans_.empty(); }
    // Whether a gap centred at `at` stays off every span (touching one is fine).
    bool clear(double at) const {
        for (double shift : shifts()) {
            const double from = at - shift - half_, to = at - shift + half_;
            const auto next = std::upper_bound(spans_.begin(), spans_.end(), from,
                                               [](double v, const Stretch& s) { return v < s.to; });
            if (next != spans_.end() && next->from < to) return false;
        }
        return true;
    }
    // The centres just off each span near [low, high].
    template <typename Consider>
    void places(double low, double high, Consider consider) const {
        for (double shift : shifts()) {
            const auto first = std::upper_bound(spans_.begin(), spans_.end(), low - shift - half_,
                                                [](double v, const Stretch& s) { return v < s.to; });
            for (auto s = first; s != spans_.end() && s->from < high - shift + half_; ++s) {
                consider(s->from - half_ + shift);
                consider(s->to + half_ + shift);
            }
        }
    }

private:
    // A closed curve's spans a loop before and after too.
    std::span<const double> shifts() const {
        return loop_ > 0 ? std::span<const double>(loops_) : std::span<const double>(loops_).subspan(1, 1);
    }
    std::span<const Stretch> spans_;
    double half_, loop_;
    double loops_[3];
};

std::pair<const CornerIndex::Corner*, const CornerIndex::Corner*> CornerIndex::near(double from, double to) const {
    const double margin = 1e-9 * (std::abs(from) + std::abs(to) + 1);
    const auto below = [](const Corner& c, double at) { return c.at < at; };
    const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), from - margin, below);
    const auto last = std::lower_bound(first, sorted_.end(), std::nextafter(to + margin, HUGE_VAL), below);
    return {sorted_.data() + (first - sorted_.begin()), sorted_.data() + (last - sorted_.begin())};
}

bool CornerIndex::clear(double at, double low, double high, double reach, double loop) const {
    if (at < low || at > high) return false;
    for (double shift : {-loop, 0.0, loop}) {
        if (loop == 0 && shift != 0) continue;
        const auto [first, last] = near(at - shift - reach, at - shift + reach);
        for (const Corner* q = first; q != last; ++q) {
            if (std::abs(at - (q->at + shift)) < reach) return false;
        }
    }
    return true;
}

double CornerIndex::clearPlace(double centre, double low, double high, double reach, double loop,
                               const SpanIndex* spans) const {
    const auto free = [&](double at) { return clear(at, low, high, reach, loop) && (!spans || spans->clear(at)); };
    if (free(centre)) return centre;
    double best = std::numeric_limits<double>::quiet_NaN();
    std::int64_t bestOrder = 0;
    // `order`: where the walk of the whole list meets the place; the ends of the stretch first.
    const auto consider = [&](double at, std::int64_t order) {
        if (!free(at)) return;
        const double miss = std::abs(at - centre), bestMiss = std::abs(best - centre);
        if (std::isnan(best) || miss < bestMiss || (miss == bestMiss && order < bestOrder)) {
            best = at;
            bestOrder = order;
        }
    };
    consider(low, -2);
    consider(high, -1);
    const double shifts[3] = {-loop, 0.0, loop};
    for (std::int64_t s = 0; s < 3; ++s) {
        const double shift = shifts[s];
        if (loop == 0 && shift != 0) continue;
        // A corner further than `reach` beyond the stretch gives no place in it.
        const auto [first, last] = near(low - shift - reach, high - shift + reach);
        for (const Corner* q = first; q != last; ++q) {
            const auto order = static_cast<std::int64_t>(q->index) * 6 + s * 2;
            consider(q->at + shift - reach, order);
            consider(q->at + shift + reach, order + 1);
        }
    }
    // Off the shared stretches: after every corner's place in the walk.
    if (spans) spans->places(low, high, [&](double at) { consider(at, std::numeric_limits<std::int64_t>::max()); });
    return best;
}

// Moves each bridge off the corners within its own stretch (up to half way to
// its neighbours, less half a gap, so that gaps never meet), or leaves it out.
std::vector<double> clearCorners(const std::vector<double>& centres, double length, bool closed,
                                 std::span<const double> corners, std::span<const Stretch> shared,
                                 const BridgeSettings& settings, GapPlan& plan) {
    const double half = gapWidth(settings) / 2;
    const SpanIndex spans(shared, half, closed ? length : 0);
    const double reach = settings.cornerClearance + half;
    std::vector<double> all(corners.begin(), corners.end());
    if (!closed) {
        all.push_back(0);
        all.push_back(length);
    }
    const CornerIndex index(all);
    const std::size_t n = centres.size();
    std::vector<double> kept;
    for (std::size_t k = 0; k < n; ++k) {
        const double c = centres[k];
        double low = 0, high = length;
        if (closed) {
            const double before = n == 1 ? c - length : k == 0 ? centres[n - 1] - length : centres[k - 1];
            const double after = n == 1 ? c + length : k + 1 == n ? centres[0] + length : centres[k + 1];
            low = (before + c) / 2 + half;
            high = (c + after) / 2 - half;
        } else {
            if (k > 0) low = (centres[k - 1] + c) / 2 + half;
            if (k + 1 < n) high = (c + centres[k + 1]) / 2 - half;
        }
        const double loop = closed ? length : 0;
        const double place = index.clearPlace(c, low, high, reach, loop, spans.empty() ? nullptr : &spans);
        if (!std::isnan(place)) {
            kept.push_back(place);
            continue;
        }
        plan.leftOutAt.push_back(c);
        if (!spans.empty() && !std::isnan(index.clearPlace(c, low, high, reach, loop))) ++plan.leftOutShared;
        else ++plan.leftOut;
    }
    return kept;
}

// The pieces between the gaps around the centres, in order along the curve.
std::vector<Stretch> piecesBetween(const std::vector<double>& centres, double length, bool closed, double half) {
    std::vector<Stretch> pieces;
    if (centres.empty()) return pieces;
    const auto add = [&](double from, double to) {
        if (to > from) pieces.push_back({from, to});
    };
    if (!closed) add(0, centres.front() - half);
    for (std::size_t k = 0; k + 1 < centres.size(); ++k) add(centres[k] + half, centres[k + 1] - half);
    if (closed) add(centres.back() + half, centres.front() + length - half);
    else add(centres.back() + half, length);
    return pieces;
}

// How many gaps the pieces leave on the curve: between them, and at an open
// curve's ends or over a closed one's start.
int gapsCut(const std::vector<Stretch>& pieces, double length, bool closed) {
    if (pieces.empty()) return 0;
    int n = static_cast<int>(pieces.size()) - 1;
    if (closed) return n + (pieces.back().to < pieces.front().from + length ? 1 : 0);
    return n + (pieces.front().from > 0 ? 1 : 0) + (pieces.back().to < length ? 1 : 0);
}

}  // namespace

void trimSlivers(std::vector<Stretch>& pieces, double length, bool closed) {
    const double sliver = kSliver * length;
    for (Stretch& p : pieces) {
        if (closed && p.from > length - sliver && p.to > length) {
            p.from -= length;
            p.to -= length;
        }
        if (p.from < sliver) p.from = 0;
        if (std::abs(p.to - length) < sliver) p.to = length;
    }
    std::erase_if(pieces, [&](const Stretch& p) { return !(p.to - p.from > sliver); });
}

// The gaps an entity's pieces leave, in order along it: between the pieces, and
// at its ends (an open entity, or one of a contour, whose gap spans a joint);
// on a closed entity the gap over its start is one.
std::vector<Stretch> gapsBetween(const std::vector<Stretch>& pieces, double length, bool closed) {
    std::vector<Stretch> gaps;
    if (pieces.empty()) return {{0, length}};
    if (!closed && pieces.front().from > 0) gaps.push_back({0, pieces.front().from});
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) gaps.push_back({pieces[k].to, pieces[k + 1].from});
    if (closed) {
        const double end = pieces.back().to;
        const double start = pieces.front().from + length;
        if (start > end) gaps.push_back(end >= length ? Stretch{end - length, start - length} : Stretch{end, start});
    } else if (pieces.back().to < length) {
        gaps.push_back({pieces.back().to, length});
    }
    std::sort(gaps.begin(), gaps.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    return gaps;
}

void mergeStretches(std::vector<Stretch>& stretches) {
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    std::size_t kept = 0;
    for (const Stretch& s : stretches) {
        if (kept > 0 && s.from <= stretches[kept - 1].to) stretches[kept - 1].to = std::max(stretches[kept - 1].to, s.to);
        else stretches[kept++] = s;
    }
    stretches.resize(kept);
}

std::vector<double> bridgeCentres(const std::vector<Stretch>& pieces, double length, bool closed) {
    std::vector<double> centres;
    if (pieces.empty()) return centres;
    for (const Stretch& gap : gapsBetween(pieces, length, closed)) centres.push_back((gap.from + gap.to) / 2);
    return centres;
}

GapPlan planOpenCurve(double length, const BridgeSettings& settings, std::span<const double> corners,
                      std::span<const Stretch> shared) {
    GapPlan plan;
    planOpenCurve(length, settings, corners, plan, shared);
    return plan;
}

GapPlan planClosedCurve(double length, const BridgeSettings& settings, std::span<const double> corners,
                        std::span<const Stretch> shared) {
    GapPlan plan;
    planClosedCurve(length, settings, corners, plan, shared);
    return plan;
}

GapPlan planAtCentres(const std::vector<double>& centres, double length, bool closed, const BridgeSettings& settings) {
    GapPlan plan;
    if (centres.empty()) return plan;
    plan.pieces = piecesBetween(centres, length, closed, gapWidth(settings) / 2);
    trimSlivers(plan.pieces, length, closed);
    plan.bridges = gapsCut(plan.pieces, length, closed);
    plan.allGap = plan.pieces.empty();
    plan.merged = plan.allGap ? 0 : static_cast<int>(centres.size()) - plan.bridges;
    return plan;
}

void planOpenCurve(double length, const BridgeSettings& settings, std::span<const double> corners, GapPlan& plan,
                   std::span<const Stretch> shared) {
    startPlan(plan);
    const bool fixed = !settings.placesFreely() && shared.empty();
    if (fixed || bridgeCount(length, settings) == 0) return fixedOpenPlan(length, settings, plan);
    const int n = bridgeCount(length, settings);
    plan.overQuarter = bridgesOverQuarter(length, settings);
    std::vector<double> centres = openCentres(n, length, settings.edgeDistance);
    if (!fitsInOrder(centres, length, gapWidth(settings))) {
        // A spacing can ask for several bridges on a contour too short for the
        // edge distance: they are spread evenly instead.
        for (int k = 0; k < n; ++k) centres[static_cast<std::size_t>(k)] = (k + 0.5) * length / n;
    }
    if (settings.cornerClearance > 0 || !shared.empty()) {
        centres = clearCorners(centres, length, false, corners, shared, settings, plan);
        std::sort(centres.begin(), centres.end());
    }
    plan.bridges = static_cast<int>(centres.size());
    // With every bridge left out the curve is whole again.
    if (!centres.empty()) plan.pieces = piecesBetween(centres, length, false, gapWidth(settings) / 2);
    trimSlivers(plan.pieces, length, false);
}

void planClosedCurve(double length, const BridgeSettings& settings, std::span<const double> corners, GapPlan& plan,
                     std::span<const Stretch> shared) {
    startPlan(plan);
    const int n = bridgeCount(length, settings);
    plan.overQuarter = bridgesOverQuarter(length, settings);
    if (n == 0) return;
    const double spacing = length / n;
    const double half = gapWidth(settings) / 2;
    if (settings.cornerClearance <= 0 && shared.empty()) {
        plan.bridges = n;
        plan.pieces.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const double after = (k + 0.5) * spacing + half;
            const double before = k + 1 < n ? (k + 1.5) * spacing - half : length + 0.5 * spacing - half;
            // Bridges wider than their spacing leave nothing between them.
            if (before > after) plan.pieces.push_back({after, before});
        }
        trimSlivers(plan.pieces, length, true);
        return;
    }
    std::vector<double> centres;
    for (int k = 0; k < n; ++k) centres.push_back((k + 0.5) * spacing);
    centres = clearCorners(centres, length, true, corners, shared, settings, plan);
    // Back onto the loop, in order from its start.
    for (double& c : centres) c = c < 0 ? c + length : c >= length ? c - length : c;
    std::sort(centres.begin(), centres.end());
    plan.bridges = static_cast<int>(centres.size());
    if (!centres.empty()) plan.pieces = piecesBetween(centres, length, true, half);
    trimSlivers(plan.pieces, length, true);
}

}  // namespace talvor
