#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "contour_map.h"
#include "conversion_stats.h"
#include "entity_report.h"
#include "run_warnings.h"

namespace talvor {

// A point of the view relative to the scene's origin: single precision is finer
// than a pixel at any zoom that shows a whole part, and halves the memory.
struct ScenePoint {
    float x = 0, y = 0;
};

// One entity as the view draws it: a run of points, its layer and its fate.
struct ScenePath {
    std::uint32_t layer = 0;
    EntityFate fate = EntityFate::NoBridge;
    bool locked = false;  // its contour's bridges are placed by hand
    bool falls = false;   // it bounds a part that would fall free
    std::uint32_t first = 0, count = 0;  // into PlanScene::points
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // relative to the origin
};

struct SceneMark {
    Vec2 point;
    std::uint32_t layer = 0;
    // On a joined contour: which, and how far along it; whether a hand placed it.
    std::uint32_t contour = ~std::uint32_t{0};
    double at = 0;
    bool byHand = false;
};

// What a plan holds for the view: the cut geometry of model space by layer and
// fate, every bridge's middle, the extents, the totals and the warnings.
struct PlanScene {
    std::vector<std::string> layers;  // in the order first met
    std::vector<ScenePath> paths;
    Vec2 origin;  // the first point told
    std::vector<ScenePoint> points;
    std::vector<SceneMark> bridges;
    std::vector<SceneMark> leftOut;  // where the rule wanted bridges that a rule left out
    ContourMap contours;  // the joined contours, to edit their bridges
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // in drawing units; all equal when nothing was drawn
    std::uint64_t entities = 0;  // of cut geometry of the chosen kinds
    std::uint64_t bridged = 0;   // of them holding a bridge
    ConversionStats stats;
    std::vector<std::string> warnings;
    std::vector<WarningKind> warningKinds;  // the same, for the window to word
    BridgeSettings settings;                // the plan's
    std::vector<Vec2> freeEnds;             // of open joined contours, where they did not join

    bool empty() const { return paths.empty(); }
};

// Builds a scene from what the conversion pass tells; block definitions are
// left out, as they are drawn where they are inserted, not where they are defined.
// An entity without a gap of its own on a contour that has one is drawn as
// bridged: what matters at the machine is whether the part is held.
class SceneBuilder final : public RunObserver {
public:
    void entity(const EntityReport& report) override;
    bool drawsEntities() const override { return true; }
    // Blocks are drawn where they are inserted, with their rotation, scale and mirroring.
    bool drawsInserts() const override { return true; }
    void block(std::string_view name, Vec2 base) override;
    void insert(const InsertReport& insert) override;
    // The scene, with the run's totals; the builder is empty afterwards.
    PlanScene finish(const ConversionStats& stats, std::vector<std::string> warnings);

private:
    std::uint32_t layerIndex(std::string_view name);
    static std::vector<std::vector<Vec2>> writtenPieces(const EntityReport& report);
    static SceneMark markOf(const EntityReport& report, const BridgePlace& bridge, std::uint32_t layer);
    void addPath(std::uint32_t layer, EntityFate fate, bool locked, std::uint32_t contour, const std::vector<Vec2>& outline);
    // A block definition as its inserts draw it: its pieces and marks in its own
    // coordinates, and the blocks it inserts.
    struct BlockPiece {
        std::uint32_t layer;
        EntityFate fate;
        std::vector<Vec2> outline;
        bool falls = false;
    };
    struct Block {
        Vec2 base;
        std::vector<BlockPiece> pieces;
        std::vector<SceneMark> marks;
        std::vector<SceneMark> leftOut;
        std::vector<ContourMap::BlockPiece> contourPieces;  // with their outlines, by index
        std::vector<std::vector<Vec2>> contourOutlines;
        bool placed = false;  // an insert has placed it: later ones place copies
        std::vector<InsertReport> inserts;
    };
    // Affine: x' = a x + b y + c, y' = d x + e y + f.
    struct Placement {
        double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
        Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
        Placement then(const Placement& inner) const;  // this after inner
    };
    void placeInsert(const InsertReport& insert, const Placement& outer, int depth);
    void place(const std::string& name, const Placement& at, int depth);
    std::map<std::string, Block, std::less<>> blocks_;
    std::size_t placedPoints_ = 0;  // drawn for inserts, within a bound
    void extend(double minX, double minY, double maxX, double maxY);

    PlanScene scene_;
    std::map<std::string, std::uint32_t, std::less<>> layerIndex_;
    std::vector<std::uint32_t> contourOf_;  // by path; kNoContour where it was not joined
    std::vector<bool> contourHeld_;         // by contour: it has a bridge
    static constexpr std::uint32_t kNoContour = ~std::uint32_t{0};
    bool extended_ = false;
};

}  // namespace talvor
