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

void SceneBuilder::extend(double minX, double minY, double maxX, double maxY) {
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

void SceneBuilder::entity(const EntityReport& report) {
    if (!report.block.empty() || report.outline.empty()) return;
    if (report.fate != EntityFate::NotChosen && report.fate != EntityFate::NonCut) {
        ++scene_.entities;
        if (report.fate == EntityFate::Bridged) ++scene_.bridged;
    }
    ScenePath path;
    path.layer = layerIndex(report.layer);
    path.fate = report.fate;
    path.locked = report.locked;
    path.first = static_cast<std::uint32_t>(scene_.points.size());
    path.count = static_cast<std::uint32_t>(report.outline.size());
    if (!extended_) scene_.origin = report.outline.front();
    double minX = report.outline.front().x, maxX = minX, minY = report.outline.front().y, maxY = minY;
    for (const Vec2& p : report.outline) {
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
    const std::uint32_t contour = report.contour.value_or(kNoContour);
    contourOf_.push_back(contour);
    if (contour != kNoContour && report.fate == EntityFate::Bridged) {
        if (contourHeld_.size() <= contour) contourHeld_.resize(contour + 1);
        contourHeld_[contour] = true;
    }
    for (const BridgePlace& bridge : report.bridges) {
        SceneMark mark{bridge.point, path.layer};
        if (report.contour) {
            mark.contour = *report.contour;
            mark.at = ContourMap::alongContour(report, bridge.at);
        }
        mark.byHand = bridge.byHand;
        scene_.bridges.push_back(mark);
    }
    if (report.contour) scene_.contours.add(report);
}

PlanScene SceneBuilder::finish(const ConversionStats& stats, std::vector<std::string> warnings) {
    for (std::size_t i = 0; i < scene_.paths.size(); ++i) {
        const std::uint32_t contour = contourOf_[i];
        if (scene_.paths[i].fate == EntityFate::NoBridge && contour < contourHeld_.size() && contourHeld_[contour]) {
            scene_.paths[i].fate = EntityFate::Bridged;
        }
    }
    PlanScene scene = std::move(scene_);
    scene.points.shrink_to_fit();
    scene.paths.shrink_to_fit();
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
