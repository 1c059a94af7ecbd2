#include "plan_scene.h"

#include <algorithm>

namespace talvor {

std::uint32_t SceneBuilder::layerIndex(std::string_view name) {
    const auto found = layerIndex_.find(name);
    if (found != layerIndex_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(scene_.layers.size());
    scene_.layers.emplace_back(name);
    layerIndex_.emplace(std::string(name), index);
    return index;
}

void SceneBuilder::extend(const ScenePath& path) {
    if (!extended_) {
        scene_.minX = path.minX, scene_.minY = path.minY, scene_.maxX = path.maxX, scene_.maxY = path.maxY;
        extended_ = true;
        return;
    }
    scene_.minX = std::min(scene_.minX, path.minX);
    scene_.minY = std::min(scene_.minY, path.minY);
    scene_.maxX = std::max(scene_.maxX, path.maxX);
    scene_.maxY = std::max(scene_.maxY, path.maxY);
}

void SceneBuilder::entity(const EntityReport& report) {
    if (!report.block.empty() || report.outline.empty()) return;
    if (report.fate != EntityFate::NotChosen && report.fate != EntityFate::NonCut) {
        ++scene_.entities;
        if (report.fate == EntityFate::Bridged) ++scene_.bridged;
    }
    ScenePath path;
    path.layer = layerIndex(report.layer);
    path.fate = report.fate;
    path.first = static_cast<std::uint32_t>(scene_.points.size());
    path.count = static_cast<std::uint32_t>(report.outline.size());
    path.minX = path.maxX = report.outline.front().x;
    path.minY = path.maxY = report.outline.front().y;
    for (const Vec2& p : report.outline) {
        path.minX = std::min(path.minX, p.x);
        path.minY = std::min(path.minY, p.y);
        path.maxX = std::max(path.maxX, p.x);
        path.maxY = std::max(path.maxY, p.y);
        scene_.points.push_back(p);
    }
    extend(path);
    scene_.paths.push_back(path);
    const std::uint32_t contour = report.contour.value_or(kNoContour);
    contourOf_.push_back(contour);
    if (contour != kNoContour && report.fate == EntityFate::Bridged) {
        if (contourHeld_.size() <= contour) contourHeld_.resize(contour + 1);
        contourHeld_[contour] = true;
    }
    for (const BridgePlace& bridge : report.bridges) scene_.bridges.push_back({bridge.point, path.layer});
}

PlanScene SceneBuilder::finish(const ConversionStats& stats, std::vector<std::string> warnings) {
    for (std::size_t i = 0; i < scene_.paths.size(); ++i) {
        const std::uint32_t contour = contourOf_[i];
        if (scene_.paths[i].fate == EntityFate::NoBridge && contour < contourHeld_.size() && contourHeld_[contour]) {
            scene_.paths[i].fate = EntityFate::Bridged;
        }
    }
    PlanScene scene = std::move(scene_);
    scene.stats = stats;
    scene.warnings = std::move(warnings);
    scene_ = PlanScene{};
    layerIndex_.clear();
    contourOf_.clear();
    contourHeld_.clear();
    extended_ = false;
    return scene;
}

}  // namespace talvor
