#include "section_passes.h"

#include <cmath>
#include <limits>
#include <utility>

#include "dxf_names.h"

// What the writing pass tells its observers (a report, a preview) of each entity,
// from the decisions it writes; and of those it copies as they are, their
// points and the inserts that place blocks.
namespace talvor {

namespace {

// The first group 5 wins; an entity without one gives an empty view.
std::string_view handleOf(const EntityRecord& record) {
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i].group == 5) return record[i].value;
    }
    return {};
}

}  // namespace

template <typename PointAt>
void SectionPasses::tell(EntityFate fate, CurveKind kind, double length, bool closed,
                         const std::vector<Stretch>* pieces, PointAt pointAt, std::vector<Vec2> outline) {
    EntityReport report;
    report.kind = kind;
    report.handle = handleOf(record_);
    report.layer = layerSeen_ ? std::string_view(layer_) : "0";
    report.block = block_.empty() ? definingBlock_ : block_;
    report.placed = shown_.placed;
    report.length = length;
    report.closed = closed;
    // What was not measured is on no contour (the contour told last is another's).
    if (settings_->contours && fate != EntityFate::LayerExcluded && std::isfinite(length)) {
        report.contour = lastContour_;
        if (contourPlan_ && lastContour_) {
            report.contourOffset = contourPlan_->offsetOf(contourEntity_ - 1);
            report.reversed = contourPlan_->reversedIn(contourEntity_ - 1);
            report.contourClosed = contourPlan_->closedContour(*lastContour_);
            report.locked = contourPlan_->isLocked(*lastContour_);
            report.contourHeld = fate == EntityFate::Bridged || (fate == EntityFate::NoBridge && contourPlan_->holds(*lastContour_));
        }
    }
    report.fate = fate;
    report.falls = report.contour ? contourPlan_ && contourPlan_->falls(*report.contour)
                                  : closed && fate == EntityFate::NoBridge;
    if (report.falls) report.falling = falling(report, pointAt);
    if (settings_->bySize() && contourPlan_ && report.contour && report.contourClosed) {
        report.part = contourPlan_->partReport(*report.contour);
    }
    report.outline = std::move(outline);
    report.drawing = std::move(drawing_);
    if (pieces) {
        for (const Stretch& gap : gapsBetween(*pieces, length, closed)) {
            report.gaps.push_back({gap.from, gap.to, pointAt(gap.from), pointAt(gap.to)});
        }
        const std::vector<double> middles = settings_->contours && contourPlan_
                                                ? contourPlan_->bridgesIn(contourEntity_ - 1, length)
                                                : bridgeCentres(*pieces, length, closed);
        const bool byHand = contourPlan_ && lastContour_ && contourPlan_->isLocked(*lastContour_);
        for (double at : middles) report.bridges.push_back({at, pointAt(at), byHand});
    }
    const std::vector<double> leftOut = report.contour && contourPlan_
                                            ? contourPlan_->leftOutIn(contourEntity_ - 1, length)
                                            : std::exchange(leftOutAt_, {});
    for (double at : leftOut) report.leftOut.push_back(pointAt(at));
    observer_->entity(report);
}

// The part a falling entity bounds, and the box round the entity: its ends and
// points between, close enough to tell where the part lies.
template <typename PointAt>
EntityReport::Falling SectionPasses::falling(const EntityReport& report, PointAt pointAt) {
    EntityReport::Falling f;
    if (report.contour && contourPlan_) {
        f.part = contourPlan_->fallOf(*report.contour);
        f.reason = contourPlan_->fallReason(f.part);
    } else {
        // A closed curve alone: a part by itself, numbered apart from the plan's.
        f.part = 0x80000000u | aloneFalls_++;
        f.reason = leftOutAt_.empty() ? FallReason::TooShort : FallReason::AtCorners;
    }
    constexpr int kSteps = 32;
    f.low = f.high = pointAt(0);
    for (int k = 1; k <= (report.kind == CurveKind::Line ? 1 : kSteps); ++k) {
        const Vec2 p = pointAt(report.length * k / (report.kind == CurveKind::Line ? 1 : kSteps));
        f.low = {std::min(f.low.x, p.x), std::min(f.low.y, p.y)};
        f.high = {std::max(f.high.x, p.x), std::max(f.high.y, p.y)};
    }
    return f;
}

// A joined entity with no pieces is whole: its contour got no bridge, or is a hole.
EntityFate SectionPasses::contourFate(bool cut) const {
    if (cut) return EntityFate::Bridged;
    return contourPlan_ && contourPlan_->isHole(contourEntity_ - 1) ? EntityFate::Hole : EntityFate::NoBridge;
}

void SectionPasses::tellLine(EntityFate fate, const std::vector<Stretch>* pieces) {
    const LineEntity& line = line_;
    std::vector<Vec2> outline;
    if (observer_->drawsEntities()) outline = {{line.x1, line.y1}, {line.x2, line.y2}};
    tell(
        fate, CurveKind::Line, line.length, false, pieces,
        [&](double s) {
            // The ends return the stored coordinates unrounded, and a zero length never reaches
            // the division. A NaN distance gives the start. From x 0 to x 10 with length 10, s = 4
            // gives x = 4.
            if (!(s > 0)) return Vec2{line.x1, line.y1};
            if (s >= line.length) return Vec2{line.x2, line.y2};
            return Vec2{line.x1 + (line.x2 - line.x1) * s / line.length, line.y1 + (line.y2 - line.y1) * s / line.length};
        },
        std::move(outline));
}

void SectionPasses::tellCurve(EntityFate fate, const CurveShape& shape, double length,
                              const std::vector<Stretch>* pieces) {
    // Set before tell, which moves it into the report, and reset afterwards because a moved-from
    // optional still holds a value.
    drawing_ = observer_->drawsEntities() ? curveDrawing(shape) : std::nullopt;
    tell(fate, curve_.kind(), length, curveClosed(shape), pieces, [&](double s) { return curvePointAt(shape, s); },
         observer_->drawsEntities() ? curveOutline(shape) : std::vector<Vec2>{});
    drawing_.reset();
}

// An entity nothing was measured of: no length, no gaps.
void SectionPasses::tellWithout(EntityFate fate, CurveKind kind, std::vector<Vec2> outline) {
    tell(fate, kind, std::numeric_limits<double>::quiet_NaN(), false, nullptr, [](double) { return Vec2{}; },
         std::move(outline));
}

void SectionPasses::startOtherEntity(std::optional<CurveKind> kind) {
    gaps_.other();
    ++stats_.entitiesCopied;
    otherKind_ = kind;
    otherInPaperSpace_ = false;
    // Its first point, for a preview of everything: a text's, a point's, an insert's place.
    otherPoint_ = observer_ && out_ && observer_->drawsAll() && !kind ? std::optional<Vec2>(Vec2{}) : std::nullopt;
    otherPointGroups_ = 0;
    otherLayer_.clear();
}

void SectionPasses::notePoint() {
    const bool x = pair_.group == 10;
    if (otherPointGroups_ & (x ? 1u : 2u)) return;
    const auto value = parseNumber(pair_.value);
    if (!value || !std::isfinite(*value)) return;
    (x ? otherPoint_->x : otherPoint_->y) = *value;
    otherPointGroups_ |= x ? 1u : 2u;
}

bool SectionPasses::drawsInserts() const { return observer_ && out_ && observer_->drawsInserts(); }

void SectionPasses::noteInsertPair() {
    InsertReport& i = *inserting_;
    const auto number = [&] { return parseNumber(pair_.value).value_or(0); };
    int count = 0;
    switch (pair_.group) {
        case 2: i.name = withoutTrailingBlanks(pair_.value); break;
        case 10: i.at.x = number(); break;
        case 20: i.at.y = number(); break;
        case 41: i.scaleX = number(); break;
        case 42: i.scaleY = number(); break;
        case 44: i.columnSpacing = number(); break;
        case 45: i.rowSpacing = number(); break;
        case 50: i.rotation = number() * 3.14159265358979323846 / 180; break;
        case 70: i.columns = parseSmallInteger(pair_.value, count) && count > 1 ? count : 1; break;
        case 71: i.rows = parseSmallInteger(pair_.value, count) && count > 1 ? count : 1; break;
        case 230: i.mirrored = number() < 0; break;
        default: break;
    }
}

// An insert read whole is told, unless it is of paper space.
void SectionPasses::finishInsert(bool paperSpace) {
    if (!inserting_) return;
    if (!paperSpace && !inserting_->name.empty()) {
        if (notesBlockCuts()) stats_.blockCuts.inserts(inserting_->within, inserting_->name);
        if (drawsInserts()) observer_->insert(*inserting_);
    }
    inserting_.reset();
}

void SectionPasses::finishOtherEntity() {
    finishInsert(otherInPaperSpace_);
    if (otherKind_ && !otherInPaperSpace_) ++stats_.leftAlone[static_cast<std::size_t>(*otherKind_)];
    otherKind_.reset();
    if (otherPoint_ && otherPointGroups_ == 3 && !otherInPaperSpace_) {
        EntityReport report;
        report.layer = otherLayer_.empty() ? std::string_view("0") : std::string_view(otherLayer_);
        report.fate = EntityFate::NonCut;
        report.outline = {*otherPoint_};
        observer_->entity(report);
    }
    otherPoint_.reset();
}

}  // namespace talvor
