#include "section_passes.h"

#include <algorithm>
#include <cmath>

#include "gap_resolution.h"
#include "saturating_count.h"

// A LINE cut into its segments: at the five fixed positions, or where its
// contour's plan or the placement rules put its pieces.
namespace talvor {

namespace {

// Every value the segment formulas form stays below this sum times a small factor,
// so a finite sum means finite points. Z is interpolated through a product.
double magnitude(const LineEntity& line, const BridgeSettings& settings) {
    const double reach = line.length + settings.bridgeWidth + settings.edgeDistance;
    return 8 * (std::abs(line.x1) + std::abs(line.y1) + std::abs(line.x2) + std::abs(line.y2) + reach +
                (std::abs(line.z1) + std::abs(line.z2)) * (1 + reach));
}

double reach(const LineEntity& line) {
    return std::max(std::max(std::abs(line.x1), std::abs(line.y1)), std::max(std::abs(line.x2), std::abs(line.y2)));
}

}  // namespace

bool SectionPasses::gapResolves(double magnitude, std::uint64_t line) {
    return talvor::gapResolves(*settings_, magnitude) ||
           failAt(ErrorKind::GapTooNarrow, line, narrowGapDetail(*settings_, magnitude));
}

bool SectionPasses::finishLine(std::uint64_t startLine) {
    if (line_.paperSpace) {
        ++stats_.paperSpaceLines;
        copyRecord();
        return true;
    }
    if (!layerAdmitted(CurveKind::Line)) return true;
    if (badGroupLine_ != 0) return failAt(ErrorKind::BadCoordinate, badGroupLine_, badGroupDetail_);
    computeLength(line_);
    if (!std::isfinite(magnitude(line_, *settings_))) return failAt(ErrorKind::CoordinateOverflow, startLine);
    if (block_.empty()) gaps_.line({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, stats_.gapWidths);
    if (holes_) return noteHoleEdges(nullptr);
    if (settings_->contours || settings_->placesFreely()) return finishLineByPieces(startLine);
    // A LINE alone is never a hole, but it keeps the count of the entities.
    if (tracksEntities()) noteEntity({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false);
    const SegmentPlan plan = planSegments(line_.length, *settings_);
    if (plan.bridges > 0 && !gapResolves(reach(line_), startLine)) return false;
    addTimes(stats_.bridgesOverQuarter, static_cast<std::uint64_t>(plan.overQuarter), shown_.placed);
    if (observer_ && out_) {
        std::vector<Stretch> pieces;
        for (int i = 0; i < plan.count; ++i) {
            const Segment& s = plan.segments[static_cast<std::size_t>(i)];
            pieces.push_back({s.from.distance(line_.length), s.to.distance(line_.length)});
        }
        tellLine(plan.bridges > 0 ? EntityFate::Bridged : EntityFate::NoBridge, plan.bridges > 0 ? &pieces : nullptr);
    }
    if (out_) writeLine(plan);
    takeLineHandles(static_cast<std::size_t>(plan.count));
    ++stats_.lineEntities;
    if (plan.bridges > 0) addTimes(stats_.bridged[static_cast<std::size_t>(CurveKind::Line)], 1, shown_.placed);
    noteLongest(line_.length, startLine, nullptr);
    stats_.segmentsWritten += static_cast<std::uint64_t>(plan.count);
    addTimes(stats_.bridgesMade, static_cast<std::uint64_t>(plan.bridges), shown_.placed);
    return true;
}

// A LINE cut where its contour's plan, or the placement rules, put its pieces.
bool SectionPasses::finishLineByPieces(std::uint64_t startLine) {
    noteLongest(line_.length, startLine, nullptr);
    ++stats_.lineEntities;
    std::optional<std::vector<Stretch>> pieces;
    if (settings_->contours) {
        const double direction = std::atan2(line_.y2 - line_.y1, line_.x2 - line_.x1);
        pieces = contourPieces({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false, {direction, direction});
        noteStraights(nullptr);
        noteBox(nullptr);
    } else {
        if (tracksEntities()) noteEntity({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false);
        GapPlan plan = planOpenCurve(line_.length, *settings_);
        addTimes(stats_.bridgesMade, static_cast<std::uint64_t>(plan.bridges), shown_.placed);
        addTimes(stats_.bridgesLeftOut, static_cast<std::uint64_t>(plan.leftOut), shown_.placed);
        addTimes(stats_.bridgesOverQuarter, static_cast<std::uint64_t>(plan.overQuarter), shown_.placed);
        if (observer_) leftOutAt_ = std::move(plan.leftOutAt);
        if (plan.bridges > 0) pieces = std::move(plan.pieces);
    }
    if (pieces && !gapResolves(reach(line_), startLine)) return false;
    if (observer_ && out_) {
        tellLine(settings_->contours ? contourFate(pieces.has_value()) : pieces ? EntityFate::Bridged : EntityFate::NoBridge,
                 pieces ? &*pieces : nullptr);
    }
    if (!pieces) {
        copyRecord();
        ++stats_.segmentsWritten;
        return true;
    }
    if (out_) writeLinePieces(*pieces);
    takeLineHandles(pieces->size());
    stats_.segmentsWritten += pieces->size();
    addTimes(stats_.bridged[static_cast<std::size_t>(CurveKind::Line)], 1, shown_.placed);
    return true;
}

// The first segment keeps the source's handle; a LINE without one gives none to its segments.
void SectionPasses::takeLineHandles(std::size_t segments) {
    if (!line_.hasHandle || segments < 2) return;
    nextHandle_ += segments - 1;
    stats_.handlesAdded += segments - 1;
}

void SectionPasses::writeLinePieces(const std::vector<Stretch>& pieces) {
    in_.flushCopies();
    computeAngle(line_);
    const LineTrig trig{std::cos(line_.angle), std::sin(line_.angle)};
    layout_.plan(record_, line_);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (out_->failed()) return;  // the run has failed: no use writing on
        const Stretch& piece = pieces[i];
        // The line's own ends where a piece reaches them, so they stay exact.
        const LinePoint from = piece.from <= 0 ? LinePoint{LinePoint::Kind::Start}
                                               : LinePoint{LinePoint::Kind::Along, piece.from};
        const LinePoint to = piece.to >= line_.length ? LinePoint{LinePoint::Kind::End}
                                                      : LinePoint{LinePoint::Kind::Along, piece.to};
        layout_.write(*out_, trig, {from, to}, i == 0, nextHandle_ + i);
    }
}

void SectionPasses::writeLine(const SegmentPlan& plan) {
    // A line that keeps whole is its record as it was.
    if (plan.bridges == 0) {
        copyRecord();
        return;
    }
    in_.flushCopies();
    computeAngle(line_);
    const LineTrig trig = lineTrig(line_, plan);
    layout_.plan(record_, line_);
    for (int i = 0; i < plan.count; ++i) {
        layout_.write(*out_, trig, plan.segments[static_cast<std::size_t>(i)], i == 0,
                      nextHandle_ + static_cast<std::uint64_t>(i));
    }
}

}  // namespace talvor
