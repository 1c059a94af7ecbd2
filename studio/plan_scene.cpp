#include "plan_scene.h"

#include <algorithm>
#include <cmath>

#include "bridge_gaps.h"

namespace talvor {

std::uint32_t SceneBuilder::layerIndex(std::string_view name) {
    const auto found = layerIndex_.find(name);
    if (found != layerIndex_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(scene_.layers.size());
    scene_.layers.emplace_back(name);
    layerIndex_.emplace(std::string(name), index);
    return index;
}

void SceneBuilder::extend(double minX, double minY, double maxX, double maxY) {
    // The first box is taken as it is; merging it with the initial zeros would stretch the extents
    // to the drawing's zero point.
    if (!extended_) {
        scene_.minX = minX, scene_.minY = minY, scene_.maxX = maxX, scene_.maxY = maxY;
        extended_ = true;
        return;
    }
    scene_.minX = std::min(scene_.minX, minX);
    scene_.minY = std::min(scene_.minY, minY);
    scene_.maxX = std::max(scene_.maxX, maxX);
    scene_.maxY = std::max(scene_.maxY, maxY);
}

namespace {

// The stretches of an entity its gaps leave, as lengths along it.
std::vector<Stretch> keptStretches(const EntityReport& report) {
    const double length = report.length;
    std::vector<Stretch> gaps;
    for (const GapPlace& g : report.gaps) {
        // A closed entity's gap over its start is two stretches of it.
        if (g.to > length && report.closed) {
            gaps.push_back({g.from, length});
            gaps.push_back({0, g.to - length});
        } else {
            gaps.push_back({g.from, g.to});
        }
    }
    std::sort(gaps.begin(), gaps.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    std::vector<Stretch> kept;
    double at = 0;
    for (const Stretch& g : gaps) {
        if (g.from > at) kept.push_back({at, g.from});
        at = std::max(at, g.to);
    }
    if (at < length) kept.push_back({at, length});
    return kept;
}

// The outline's points between two lengths along the entity (the outline's own
// length scaled to the entity's), its ends where the stretch ends.
std::vector<Vec2> outlineBetween(const std::vector<Vec2>& outline, double length, Stretch stretch) {
    std::vector<double> along(outline.size(), 0);
    for (std::size_t k = 1; k < outline.size(); ++k) along[k] = along[k - 1] + distance(outline[k - 1], outline[k]);
    const double scale = along.back() > 0 && length > 0 ? along.back() / length : 0;
    const double from = stretch.from * scale, to = stretch.to * scale;
    const auto pointAt = [&](double s) {
        const auto next = std::upper_bound(along.begin(), along.end(), s);
        const std::size_t k = std::clamp<std::size_t>(static_cast<std::size_t>(next - along.begin()), 1, outline.size() - 1);
        const double step = along[k] - along[k - 1];
        const double t = step > 0 ? std::clamp((s - along[k - 1]) / step, 0.0, 1.0) : 0;
        return Vec2{outline[k - 1].x + t * (outline[k].x - outline[k - 1].x), outline[k - 1].y + t * (outline[k].y - outline[k - 1].y)};
    };
    std::vector<Vec2> out{pointAt(from)};
    for (std::size_t k = 0; k < outline.size(); ++k) {
        if (along[k] > from && along[k] < to) out.push_back(outline[k]);
    }
    out.push_back(pointAt(to));
    return out;
}

}  // namespace

// The pieces as they are written: every gap shows as a gap of its length.
std::vector<std::vector<Vec2>> SceneBuilder::writtenPieces(const EntityReport& report) {
    const bool cut = report.fate == EntityFate::Bridged && !report.gaps.empty() && report.outline.size() > 1 &&
                     std::isfinite(report.length);
    if (!cut) return {report.outline};
    std::vector<std::vector<Vec2>> pieces;
    for (const Stretch& piece : keptStretches(report)) pieces.push_back(outlineBetween(report.outline, report.length, piece));
    return pieces;
}

// A bridge's mark, with its place along its contour where it has one, to edit it by.
SceneMark SceneBuilder::markOf(const EntityReport& report, const BridgePlace& bridge, std::uint32_t layer) {
    SceneMark mark{bridge.point, layer};
    if (report.contour) {
        mark.contour = *report.contour;
        mark.at = ContourMap::alongContour(report, bridge.at);
    }
    mark.byHand = bridge.byHand;
    return mark;
}

void SceneBuilder::entity(const EntityReport& report) {
    if (report.outline.empty()) return;
    // A block's entities count once a placed part, as the run counts their bridges.
    const std::uint64_t parts = report.block.empty() ? 1 : report.placed;
    if (report.fate != EntityFate::NotChosen && report.fate != EntityFate::NonCut &&
        report.fate != EntityFate::BlockNotBridged) {
        scene_.entities += parts;
        if (report.fate == EntityFate::Bridged) scene_.bridged += parts;
    }
    const std::uint32_t layer = layerIndex(report.layer);
    if (!report.block.empty()) {
        // Kept in the block's coordinates until an insert places it.
        Block& block = blocks_[std::string(report.block)];
        for (std::vector<Vec2>& piece : writtenPieces(report)) {
            block.pieces.push_back({layer, report.fate, std::move(piece), report.falls});
        }
        for (const BridgePlace& bridge : report.bridges) block.marks.push_back(markOf(report, bridge, layer));
        // A bridged block's contours take bridges by hand where any insert shows them.
        if (auto piece = ContourMap::blockPiece(report)) {
            block.contourPieces.push_back(std::move(*piece));
            block.contourOutlines.push_back(report.outline);
        }
        for (const Vec2& at : report.leftOut) block.leftOut.push_back({at, layer});
        return;
    }
    const std::uint32_t contour = report.contour.value_or(kNoContour);
    for (const std::vector<Vec2>& piece : writtenPieces(report)) {
        addPath(layer, report.fate, report.locked, contour, piece);
        if (!scene_.paths.empty()) scene_.paths.back().falls = report.falls;
    }
    for (const BridgePlace& bridge : report.bridges) scene_.bridges.push_back(markOf(report, bridge, layer));
    for (const Vec2& at : report.leftOut) scene_.leftOut.push_back({at, layer});
    if (report.contour) scene_.contours.add(report);
}

void SceneBuilder::block(std::string_view name, Vec2 base) { blocks_[std::string(name)].base = base; }

SceneBuilder::Placement SceneBuilder::Placement::then(const Placement& in) const {
    return {a * in.a + b * in.d, a * in.b + b * in.e, a * in.c + b * in.f + c,
            d * in.a + e * in.d, d * in.b + e * in.e, d * in.c + e * in.f + f};
}

// An insert of model space is drawn at once, one of a block kept for the block's inserts.
void SceneBuilder::insert(const InsertReport& insert) {
    if (insert.within.empty()) placeInsert(insert, Placement{}, 1);
    else blocks_[insert.within].inserts.push_back(insert);
}

// Each part an insert places (one, or an array's), inside what places the insert.
void SceneBuilder::placeInsert(const InsertReport& i, const Placement& outer, int depth) {
    const auto block = blocks_.find(i.name);
    const Vec2 base = block != blocks_.end() ? block->second.base : Vec2{};
    const double cosine = std::cos(i.rotation), sine = std::sin(i.rotation);
    for (int column = 0; column < i.columns; ++column) {
        for (int row = 0; row < i.rows; ++row) {
            // In the insert's own coordinates: scaled about the block's base,
            // moved along the array, turned, put at its point; mirrored whole
            // where its extrusion points down.
            const double ox = column * i.columnSpacing, oy = row * i.rowSpacing;
            Placement p{cosine * i.scaleX, -sine * i.scaleY, 0, sine * i.scaleX, cosine * i.scaleY, 0};
            p.c = i.at.x + cosine * (ox - i.scaleX * base.x) - sine * (oy - i.scaleY * base.y);
            p.f = i.at.y + sine * (ox - i.scaleX * base.x) + cosine * (oy - i.scaleY * base.y);
            if (i.mirrored) p = Placement{-1, 0, 0, 0, 1, 0}.then(p);
            place(i.name, outer.then(p), depth);
        }
    }
}

// A block's pieces and marks where `at` places them, and the blocks it inserts.
void SceneBuilder::place(const std::string& name, const Placement& at, int depth) {
    constexpr int kDeepest = 16;                   // blocks inserting blocks, as far as a drawing goes
    constexpr std::size_t kMostPoints = 20000000;  // what a view keeps of inserts at most
    const auto found = blocks_.find(name);
    if (found == blocks_.end() || depth > kDeepest) return;
    Block& block = found->second;
    for (std::size_t k = 0; k < block.contourPieces.size(); ++k) {
        if ((placedPoints_ += block.contourOutlines[k].size()) > kMostPoints) return;
        std::vector<Vec2> placed;
        placed.reserve(block.contourOutlines[k].size());
        for (Vec2 p : block.contourOutlines[k]) placed.push_back(at.apply(p));
        scene_.contours.addPlaced(block.contourPieces[k], placed, !block.placed);
    }
    block.placed = true;
    for (const BlockPiece& piece : block.pieces) {
        if ((placedPoints_ += piece.outline.size()) > kMostPoints) return;
        std::vector<Vec2> placed;
        placed.reserve(piece.outline.size());
        for (Vec2 p : piece.outline) placed.push_back(at.apply(p));
        addPath(piece.layer, piece.fate, false, kNoContour, placed);
        if (!scene_.paths.empty()) scene_.paths.back().falls = piece.falls;
    }
    for (SceneMark mark : block.marks) {
        mark.point = at.apply(mark.point);
        scene_.bridges.push_back(mark);
    }
    for (const SceneMark& mark : block.leftOut) scene_.leftOut.push_back({at.apply(mark.point), mark.layer});
    for (const InsertReport& i : block.inserts) placeInsert(i, at, depth + 1);
}

void SceneBuilder::addPath(std::uint32_t layer, EntityFate fate, bool locked, std::uint32_t contour,
                           const std::vector<Vec2>& outline) {
    ScenePath path;
    path.layer = layer;
    path.fate = fate;
    path.locked = locked;
    path.first = static_cast<std::uint32_t>(scene_.points.size());
    path.count = static_cast<std::uint32_t>(outline.size());
    if (!extended_) scene_.origin = outline.front();
    double minX = outline.front().x, maxX = minX, minY = outline.front().y, maxY = minY;
    for (const Vec2& p : outline) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        scene_.points.push_back({static_cast<float>(p.x - scene_.origin.x), static_cast<float>(p.y - scene_.origin.y)});
    }
    const Vec2 o = scene_.origin;
    path.minX = static_cast<float>(minX - o.x), path.maxX = static_cast<float>(maxX - o.x);
    path.minY = static_cast<float>(minY - o.y), path.maxY = static_cast<float>(maxY - o.y);
    extend(minX, minY, maxX, maxY);
    scene_.paths.push_back(path);
    contourOf_.push_back(contour);
    if (contour != kNoContour && fate == EntityFate::Bridged) {
        if (contourHeld_.size() <= contour) contourHeld_.resize(contour + 1);
        contourHeld_[contour] = true;
    }
}

PlanScene SceneBuilder::finish(const ConversionStats& stats, std::vector<std::string> warnings) {
    for (std::size_t i = 0; i < scene_.paths.size(); ++i) {
        const std::uint32_t contour = contourOf_[i];
        if (scene_.paths[i].fate == EntityFate::NoBridge && contour < contourHeld_.size() && contourHeld_[contour]) {
            scene_.paths[i].fate = EntityFate::Bridged;
        }
    }
    for (std::uint32_t c = 0; c < scene_.contours.size(); ++c) {
        if (!scene_.contours.has(c) || scene_.contours.closed(c)) continue;
        scene_.freeEnds.push_back(scene_.contours.pointAt(c, 0));
        scene_.freeEnds.push_back(scene_.contours.pointAt(c, scene_.contours.length(c)));
    }
    PlanScene scene = std::move(scene_);
    scene.points.shrink_to_fit();
    scene.paths.shrink_to_fit();
    scene.stats = stats;
    scene.warnings = std::move(warnings);
    scene_ = PlanScene{};
    layerIndex_.clear();
    blocks_.clear();
    placedPoints_ = 0;
    contourOf_.clear();
    contourHeld_.clear();
    extended_ = false;
    return scene;
}

}  // namespace talvor
