#include <algorithm>
#include <cmath>

#include "contour_plan.h"

// A contour that other cuts follow all round (a region of a map among its
// neighbours, an outline drawn over by another) has no stretch cut once for its
// gaps. It takes them where the rule would put them without that care, and each
// cut that follows it there takes the same gap: the stretch is uncut in every
// copy, so the part holds on to its neighbour.
namespace talvor {

void ContourPlan::addGap(std::uint32_t contour, Stretch gap) {
    // A contour edited by hand keeps its bridges as they are: the machinist has the last word.
    if (isLocked(contour)) return;
    const double length = lengths_[contour];
    if (closed_[contour]) {
        const double turns = std::floor(gap.from / length) * length;
        gap = {gap.from - turns, gap.to - turns};
        if (gap.to > length) {
            addedGaps_[contour].push_back({gap.from, length});
            gap = {0, gap.to - length};
        }
    }
    gap = {std::max(gap.from, 0.0), std::min(gap.to, length)};
    if (gap.to > gap.from) addedGaps_[contour].push_back(gap);
}

void ContourPlan::holdThroughShared() {
    if (shared_.empty()) return;
    for (auto first = shared_.begin(); first != shared_.end();) {
        const std::uint32_t contour = first->contour;
        const auto last = std::find_if(first, shared_.end(), [&](const Met& m) { return m.contour != contour; });
        const bool copy = contour < copyOf_.size() && copyOf_[contour].of != ~std::uint32_t{0};
        const GapPlan own = copy || isLocked(contour) ? GapPlan{} : ownGapsOf(contour);
        if (own.bridges == 0 && own.leftOutShared > 0) {
            const BridgeSettings& settings = settingsOf(contour);
            const std::span<const double> corners = cornersAlong(contour);
            const double length = lengths_[contour];
            const GapPlan free = closed_[contour] ? planClosedCurve(length, settings, corners)
                                                  : planOpenCurve(length, settings, corners);
            if (!free.pieces.empty()) {
                for (const Stretch& gap : gapsBetween(free.pieces, length, closed_[contour])) {
                    addGap(contour, gap);
                    for (auto m = first; m != last; ++m) {
                        const double from = std::max(gap.from, m->from), to = std::min(gap.to, m->to);
                        if (!(to > from)) continue;
                        const double a = m->oneWay ? from + m->shift : m->shift - to;
                        addGap(m->other, {a, a + (to - from)});
                    }
                }
            }
        }
        first = last;
    }
    shared_ = {};
    for (auto& [contour, gaps] : addedGaps_) mergeStretches(gaps);
}

}  // namespace talvor
