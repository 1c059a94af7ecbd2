#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_stats.h"
#include "entity_report.h"

namespace talvor {

// The picture of a run as SVG, from the same decisions the conversion writes:
// cut geometry by layer (an SVG group each), bridged contours black, those too
// short for a bridge blue, those a rule left out (a hole, an excluded layer) grey
// and dashed, each gap marked by a red circle; a legend with the file, the
// settings and the totals. Fitted to the geometry at 2000 px wide, Y up. The
// entities go to temporary files by layer as they pass and are drawn at the end,
// when the extents are known, as one path a layer and kind: what is smaller
// than a pixel is left out, and a mark where one is already, so that a drawing
// of a million entities gives some tens of megabytes.
class PreviewWriter final : public RunObserver {
public:
    // `all`: also the entities that are no cut geometry, as faint dots at their points.
    PreviewWriter(std::string_view input, const BridgeSettings& settings, bool all = false);
    ~PreviewWriter() override;
    PreviewWriter(const PreviewWriter&) = delete;
    PreviewWriter& operator=(const PreviewWriter&) = delete;

    void entity(const EntityReport& report) override;
    bool drawsEntities() const override { return true; }
    bool drawsAll() const override { return all_; }
    // Writes the picture; false when writing failed.
    bool finish(ByteSink& out, const ConversionStats& stats, const std::vector<std::string>& warnings);

    static constexpr double kWidth = 2000;

private:
    struct Layer {
        std::FILE* file = nullptr;
        std::string name;
    };
    Layer& layer(std::string_view name);
    void extend(Vec2 p);
    bool drawLayer(ByteSink& out, Layer& layer, std::size_t index);

    struct View {
        double scale, left, top, originX, originY;
        int decimals;
    };
    View view_{};
    std::vector<bool> marked_;  // cells of the mark's size that hold a mark already
    std::size_t markColumns_ = 0;
    double markRadius_ = 4;
    std::uint64_t points_ = 0;
    std::uint64_t handBridges_ = 0;
    static constexpr std::uint32_t kByHand = 0x80000000u;

    std::string input_;
    bool all_ = false;
    BridgeSettings settings_;
    std::map<std::string, Layer, std::less<>> layers_;
    double minX_, minY_, maxX_, maxY_;
    bool failed_ = false;
};

}  // namespace talvor
