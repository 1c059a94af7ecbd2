#include "section_passes.h"

#include "hole_pass.h"

// What the passes note of each cut entity: whether its layer is admitted, its
// number among the contours, its straight stretches, its edges for the holes,
// and the longest cut.
namespace talvor {

// Geometry on a layer the filter leaves out is copied as it is, and joins no contour.
bool SectionPasses::layerAdmitted(CurveKind kind) {
    if (!settings_->layers.active() || settings_->layers.admits(layerSeen_ ? std::string_view(layer_) : "0")) return true;
    ++stats_.layersSkipped;
    if (observer_ && out_) {
        // Drawn where its numbers can be read: nothing else is computed for it.
        std::vector<Vec2> outline;
        if (observer_->drawsEntities() && badGroupLine_ == 0) {
            if (kind == CurveKind::Line) {
                outline = {{line_.x1, line_.y1}, {line_.x2, line_.y2}};
            } else if (const auto shape = curve_.shape()) {
                outline = curveOutline(*shape);
            }
        }
        tellWithout(EntityFate::LayerExcluded, kind, std::move(outline));
    }
    copyRecord();
    return false;
}

std::optional<std::vector<Stretch>> SectionPasses::contourPieces(Vec2 start, Vec2 end, double length, bool closed,
                                                                  CurveDirections directions,
                                                                  const std::vector<double>& corners,
                                                                  double chordArea) {
    const std::size_t entity = noteEntity(start, end, length, closed, directions, corners, chordArea);
    if (!contourPlan_) return std::nullopt;
    return contourPlan_->piecesOf(entity, length);
}

// The first pass of a run that keeps gaps off stretches cut twice: the entity's
// straight stretches, a LINE's or a flat polyline's segments.
void SectionPasses::noteStraights(const CurveShape* shape) {
    // The size rule places bridges on straight stretches too.
    if (!collector_ || !((settings_->contours && settings_->avoidSharedCuts) || settings_->bySize())) return;
    if (!shape) {
        collector_->addStraight({line_.x1, line_.y1}, {line_.x2, line_.y2}, 0);
        return;
    }
    const auto* path = std::get_if<PathShape>(shape);
    if (!path || path->normal.x != 0 || path->normal.y != 0) return;
    const auto world = [&](Vec2 p) {
        const Vec3 w = objectToWorld({p.x, p.y, path->elevation}, path->normal);
        return Vec2{w.x, w.y};
    };
    const BulgePath& b = path->path;
    for (std::size_t k = 0; k < b.segments(); ++k) {
        if (!b.isArc(k)) collector_->addStraight(world(b.segmentStart(k)), world(b.segmentEnd(k)), b.startOf(k));
    }
}

// The first pass of a run that sizes parts or finds holes: the box round each entity.
void SectionPasses::noteBox(const CurveShape* shape) {
    if (!collector_ || !settings_->findsHoles()) return;
    if (!shape) {
        collector_->addBox({std::min(line_.x1, line_.x2), std::min(line_.y1, line_.y2)},
                           {std::max(line_.x1, line_.x2), std::max(line_.y1, line_.y2)});
        return;
    }
    const CurveBox box = curveBox(*shape);
    collector_->addBox(box.low, box.high);
}

void SectionPasses::noteFall(Vec2 at) {
    stats_.falls.firstAt = at;
    // A run that keeps no layers finds this one's in its record.
    std::string_view layer = layerSeen_ ? std::string_view(layer_) : "0";
    for (std::size_t i = 0; !layerSeen_ && i < record_.size(); ++i) {
        if (record_[i].group == 8) {
            layer = record_[i].value;
            break;
        }
    }
    const std::string_view block = block_.empty() ? definingBlock_ : block_;
    stats_.falls.firstLayer = block.empty() ? std::string(layer) : std::string(layer) + " in block " + std::string(block);
}

// Every bridgeable entity has its number, the same in every pass.
std::size_t SectionPasses::noteEntity(Vec2 start, Vec2 end, double length, bool closed, CurveDirections directions,
                                      const std::vector<double>& corners, double chordArea) {
    const std::size_t entity = contourEntity_++;
    if (contourPlan_ && !holes_) {
        lastContour_ = contourPlan_->contourOf(entity);
        if (!stats_.falls.firstAt && out_ && contourPlan_->falls(*lastContour_)) noteFall(start);
    }
    if (collector_) {
        // A block's entities join only each other: their layer is qualified by the block.
        const std::string_view layer = layerSeen_ ? std::string_view(layer_) : "0";
        const std::string inBlock = block_.empty() ? std::string() : "\x01" + block_ + "\x01" + std::string(layer);
        collector_->add(start, end, length, closed, block_.empty() ? layer : std::string_view(inBlock), shown_, recordKind_);
        collector_->addStart(entityStart_);
        if (collector_->identifies()) collector_->addHandle(handle_);
        // Joined contours meet in a graph whose rings need the ways their entities
        // leave and turn; a hole's probe steps inside by them.
        if (settings_->contours || settings_->findsHoles()) {
            collector_->addDirections({static_cast<float>(directions.start), static_cast<float>(directions.end), chordArea});
        }
        if (!corners.empty()) collector_->addCorners(corners);
    }
    return entity;
}

bool SectionPasses::noteHoleEdges(const CurveShape* shape) {
    const std::size_t entity = contourEntity_++;
    const std::uint32_t contour = contourPlan_->contourOf(entity);
    if (!contourPlan_->feedsHoles(contour)) return true;
    const std::uint32_t layer = contourPlan_->layerOf(contour);
    if (shape) holes_->curve(*shape, layer, contour);
    else holes_->line({line_.x1, line_.y1}, {line_.x2, line_.y2}, layer, contour);
    return true;
}

// `shape`: the curve's, or none for the LINE read.
void SectionPasses::noteLongest(double ownLength, std::uint64_t startLine, const CurveShape* shape) {
    const double length = ownLength * shown_.scale;
    if (stats_.longestCutAt == 0 || length > stats_.longestCut) {
        stats_.longestCut = length;
        stats_.longestCutAt = startLine;
        // Where it starts, in model space; a block's entity has no one place.
        stats_.longestCutStart = !block_.empty() ? std::nullopt
                                 : shape          ? std::optional<Vec2>(curveEnds(*shape).start)
                                                  : std::optional<Vec2>(Vec2{line_.x1, line_.y1});
    }
}

}  // namespace talvor
