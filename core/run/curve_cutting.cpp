#include "section_passes.h"

#include <cmath>

#include "curve_pieces.h"
#include "saturating_count.h"

// A curve of any other kind cut into pieces of its own kind, or copied as it
// was where it gets no bridge or its numbers cannot be measured.
namespace talvor {

bool SectionPasses::finishCurve(std::uint64_t startLine) {
    if (curve_.paperSpace()) {
        copyRecord();
        return true;
    }
    if (!layerAdmitted(curve_.kind())) return true;
    if (badGroupLine_ != 0) return failAt(ErrorKind::BadCurveNumber, badGroupLine_, badGroupDetail_);
    const std::optional<CurveShape> shape = curve_.shape();
    if (!shape) {
        if (!curve_.refusal().empty()) noteRefused(startLine, curve_.refusal());
        // Drawn where a reader draws it, left whole.
        if (observer_ && out_ && observer_->drawsEntities() && !curve_.refusal().empty()) {
            if (std::vector<Vec2> outline = curve_.refusedOutline(); !outline.empty()) {
                tellWithout(EntityFate::NoBridge, curve_.kind(), std::move(outline));
            }
        }
        copyRecord();
        return true;
    }
    const double length = curveLength(*shape);
    if (!std::isfinite(8 * (length + curve_.magnitude() + settings_->bridgeWidth + settings_->edgeDistance))) {
        noteRefused(startLine, "it is too large to bridge");
        copyRecord();
        return true;
    }
    if (holes_) return noteHoleEdges(&*shape);
    noteLongest(length, startLine, &*shape);
    GapPlan& plan = curvePlan_;
    if (settings_->contours) {
        const CurveEnds ends = curveEnds(*shape);
        const bool corners = settings_->cornerClearance > 0 && collector_;
        // A closed curve is a ring alone: only open ones meet others in the graph.
        const bool meets = collector_ && (!curveClosed(*shape) || settings_->findsHoles());
        auto pieces = contourPieces(ends.start, ends.end, length, curveClosed(*shape),
                                    collector_ ? curveDirections(*shape) : CurveDirections{},
                                    corners ? curveCorners(*shape, settings_->cornerAngle) : std::vector<double>{},
                                    meets ? curveChordArea(*shape) : 0);
        noteStraights(&*shape);
        noteBox(&*shape);
        if (observer_ && out_) tellCurve(contourFate(pieces.has_value()), *shape, length, pieces ? &*pieces : nullptr);
        if (!pieces) {
            copyRecord();
            return true;
        }
        plan = GapPlan{};
        plan.pieces = std::move(*pieces);
    } else {
        if (tracksEntities()) {
            const CurveEnds ends = curveEnds(*shape);
            const bool probed = collector_ && settings_->findsHoles() && curveClosed(*shape);
            const std::size_t entity =
                noteEntity(ends.start, ends.end, length, curveClosed(*shape),
                           probed ? curveDirections(*shape) : CurveDirections{}, {}, probed ? curveChordArea(*shape) : 0);
                // A closed entity that lies inside another is a hole, its slug left to fall free.
            if (contourPlan_ && contourPlan_->isHole(entity)) {
                if (observer_ && out_) tellCurve(EntityFate::Hole, *shape, length, nullptr);
                copyRecord();
                return true;
            }
        }
        const std::vector<double> corners = settings_->cornerClearance > 0 ? curveCorners(*shape, settings_->cornerAngle)
                                                                          : std::vector<double>{};
        if (curveClosed(*shape)) planClosedCurve(length, *settings_, corners, plan);
        else planOpenCurve(length, *settings_, corners, plan);
        addTimes(stats_.bridgesLeftOut, static_cast<std::uint64_t>(plan.leftOut), shown_.placed);
        addTimes(stats_.bridgesOverQuarter, static_cast<std::uint64_t>(plan.overQuarter), shown_.placed);
        // A closed curve alone that keeps no gap is a part that falls.
        if (curveClosed(*shape) && plan.pieces.empty()) {
            addTimes(plan.leftOut > 0 ? stats_.falls.atCorners : stats_.falls.tooShort, 1, shown_.placed);
            if (!stats_.falls.firstAt) noteFall(curveEnds(*shape).start);
        }
        if (observer_ && out_) {
            leftOutAt_ = plan.leftOutAt;
            tellCurve(plan.pieces.empty() ? EntityFate::NoBridge : EntityFate::Bridged, *shape, length,
                      plan.pieces.empty() ? nullptr : &plan.pieces);
        }
        if (plan.pieces.empty()) {
            copyRecord();
            return true;
        }
    }
    if (!gapResolves(curve_.magnitude(), startLine)) return false;
    in_.flushCopies();
    const std::uint64_t before = nextHandle_;
    // A POLYLINE's pieces take a handle for each vertex: counting them is writing them.
    if (out_ || curve_.kind() == CurveKind::Polyline) {
        stats_.piecesWritten += writeCurvePieces(out_ ? *out_ : *counting_, record_, curve_.kind(), *shape, plan,
                                                 nextHandle_);
    } else {
        stats_.piecesWritten += countCurvePieces(record_, *shape, plan, nextHandle_);
    }
    stats_.handlesAdded += nextHandle_ - before;
    addTimes(stats_.bridgesMade, static_cast<std::uint64_t>(plan.bridges), shown_.placed);
    addTimes(stats_.bridged[static_cast<std::size_t>(curve_.kind())], 1, shown_.placed);
    return true;
}

// A curve of a chosen kind whose numbers cannot be measured: copied as it is,
// counted, and the first one named.
void SectionPasses::noteRefused(std::uint64_t startLine, std::string_view why) {
    const CurveKind kind = curve_.kind();
    ++stats_.refused[static_cast<std::size_t>(kind)];
    if (stats_.refusedAt == 0) {
        stats_.refusedAt = startLine;
        stats_.refusedKind = kind;
        stats_.refusedWhy = why;
    }
    if (observer_ && out_) tellWithout(EntityFate::NoBridge, kind, {});
}

}  // namespace talvor
