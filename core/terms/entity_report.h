#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curve_kinds.h"
#include "part_falls.h"
#include "vec.h"

namespace talvor {

// What became of one entity of cut geometry.
enum class EntityFate {
    Bridged,       // it holds at least one gap
    NoBridge,      // too short for the rules, or every bridge of it left out
    Hole,          // a closed contour inside another: its slug falls free
    LayerExcluded, // on a layer the layer filter leaves out
    NotChosen,     // of a kind --entities did not choose: copied as it was
    BlockNotBridged,  // of a chosen kind, in a block left as it is (blocks not bridged)
    NonCut         // no cut geometry (a text, a point, a block's insert): drawn at its point
};

// One gap along an entity: from and to as lengths along it, and the points there.
struct GapPlace {
    double from = 0, to = 0;
    Vec2 start, end;
};

// A bridge's middle: as a length along the entity, and its point.
struct BridgePlace {
    double at = 0;
    Vec2 point;
    bool byHand = false;  // its contour's bridges are a hand edit
};

// One step of an entity's drawing in the world's XY plane, as SVG draws a path:
// a line, or an elliptical arc, to `to` (its radii, its major axis's angle in
// radians, whether it is the larger arc and whether it turns counter-clockwise).
struct DrawStep {
    Vec2 to;
    bool arc = false;
    double rx = 0, ry = 0, rotation = 0;
    bool large = false, counterClockwise = true;
};

// An entity drawn true to its kind: from a point, step by step.
struct Drawing {
    Vec2 from;
    std::vector<DrawStep> steps;
};

// The conversion pass's decision for one entity, as it writes it: what a report
// or a preview shows comes from the same plan as the file.
struct EntityReport {
    CurveKind kind = CurveKind::Line;
    std::string_view handle;  // empty when the entity has none
    std::string_view layer;
    std::string_view block;   // the block definition it belongs to; empty in model space
    std::uint64_t placed = 1; // the parts on the sheet it is cut in: as often as its block is placed
    double length = 0;        // NaN where the entity was not measured
    bool closed = false;
    std::optional<std::uint32_t> contour;
    // With a contour: where along it the entity starts, whether it runs against
    // it, and whether the contour is closed and its bridges a hand edit.
    double contourOffset = 0;
    bool reversed = false;
    bool contourClosed = false;
    bool locked = false;
    bool contourHeld = false;  // its contour holds a bridge, wherever on it
    bool falls = false;        // it bounds a part that keeps no gap: the part would fall free
    // That part, numbered within the run (the entities of one part share it), why
    // it falls, and the box round this entity.
    struct Falling {
        std::uint32_t part = 0;
        FallReason reason = FallReason::TooShort;
        Vec2 low, high;
    };
    std::optional<Falling> falling;
    // By part size: the part (or hole) its closed contour bounds, its box, area,
    // the class it fits (1 for the first, 0 for none) and its bridges.
    struct Part {
        std::uint32_t contour = 0;
        Vec2 low, high;
        double area = 0;
        int sizeClass = 0;
        bool hole = false;
        int bridges = 0;
    };
    std::optional<Part> part;
    EntityFate fate = EntityFate::NoBridge;
    std::vector<GapPlace> gaps;
    // The bridges whose middles lie on it: a gap over a joint of a contour is told
    // by the entity that holds its middle.
    std::vector<BridgePlace> bridges;
    // Where the rule wanted bridges that the corner clearance or a stretch cut
    // twice left out.
    std::vector<Vec2> leftOut;
    // Points along the entity in the world's XY plane, for observers that draw it.
    std::vector<Vec2> outline;
    // For arcs, circles, polylines and ellipses flat in the XY plane: drawn as
    // such, not as their outline.
    std::optional<Drawing> drawing;
};

// One INSERT as it places its block: where, scaled, turned and mirrored how, in
// an array of how many; `within` the block that holds it, empty in model space.
struct InsertReport {
    std::string name, within;
    Vec2 at;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // radians
    bool mirrored = false;  // its extrusion points down: X runs the other way
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
};

// Receives each decision of the conversion pass.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void entity(const EntityReport& report) = 0;
    // Where a block definition has its base point, and each insert: for those
    // that draw inserts in place.
    virtual bool drawsInserts() const { return false; }
    virtual void block(std::string_view /*name*/, Vec2 /*base*/) {}
    virtual void insert(const InsertReport& /*insert*/) {}
    // Whether the reports should carry outlines, which cost their computing.
    virtual bool drawsEntities() const { return false; }
    // Whether entities that are no cut geometry should be told too, at their points.
    virtual bool drawsAll() const { return false; }
};

// Tells each report to several observers.
class ObserverList final : public RunObserver {
public:
    void add(RunObserver* observer) {
        if (observer) observers_.push_back(observer);
    }
    bool empty() const { return observers_.empty(); }
    void entity(const EntityReport& report) override {
        for (RunObserver* o : observers_) o->entity(report);
    }
    bool drawsEntities() const override {
        for (const RunObserver* o : observers_) {
            if (o->drawsEntities()) return true;
        }
        return false;
    }
    bool drawsAll() const override {
        for (const RunObserver* o : observers_) {
            if (o->drawsAll()) return true;
        }
        return false;
    }
    bool drawsInserts() const override {
        for (const RunObserver* o : observers_) {
            if (o->drawsInserts()) return true;
        }
        return false;
    }
    void block(std::string_view name, Vec2 base) override {
        for (RunObserver* o : observers_) o->block(name, base);
    }
    void insert(const InsertReport& insert) override {
        for (RunObserver* o : observers_) o->insert(insert);
    }

private:
    std::vector<RunObserver*> observers_;
};

}  // namespace talvor
