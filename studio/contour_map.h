#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entity_report.h"
#include "hand_plan.h"

namespace talvor {

// The joined contours of a plan as the view edits them: each entity's outline
// with its place along its contour, to find the contour and the place a click
// means and the point a place along a contour is.
class ContourMap {
public:
    // A model-space entity of a joined contour, as the plan tells it.
    void add(const EntityReport& report);
    // An entity of a joined contour of a block, kept to be placed by its inserts.
    struct BlockPiece {
        std::uint32_t contour = 0;
        double offset = 0, length = 0;
        bool reversed = false, closed = false;
        std::string handle, layer;  // the layer as a plan qualifies a block's
        CurveKind kind = CurveKind::Line;
        Vec2 start, end;  // in the block's own coordinates
    };
    static std::optional<BlockPiece> blockPiece(const EntityReport& report);
    // The same where one insert places it, `placed` its outline there. The first
    // insert's copy stands for the contour; a click finds any copy.
    void addPlaced(const BlockPiece& piece, const std::vector<Vec2>& placed, bool firstCopy);

    struct Hit {
        std::uint32_t contour = 0;
        double at = 0;        // along the contour from its start
        double distance = 0;  // from the point asked about
    };
    // The contour nearest `p` within `within` (or only `only`), and the place on it nearest `p`.
    std::optional<Hit> nearest(Vec2 p, double within, std::optional<std::uint32_t> only = std::nullopt) const;
    Vec2 pointAt(std::uint32_t contour, double at) const;
    bool any() const { return !contours_.empty(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(contours_.size()); }
    bool has(std::uint32_t contour) const { return contour < contours_.size() && !contours_[contour].pieces.empty(); }
    double length(std::uint32_t contour) const { return contours_[contour].length; }
    bool closed(std::uint32_t contour) const { return contours_[contour].closed; }
    // As a bridge plan names it.
    ContourIdentity identity(std::uint32_t contour) const;
    // Where its outline turns by more than `degrees` (at a vertex or a joint), as
    // lengths along it; an open contour's ends too.
    std::vector<double> corners(std::uint32_t contour, double degrees) const;
    // Where along its contour a place along one entity lies.
    static double alongContour(const EntityReport& report, double at);

private:
    struct Piece {
        double offset = 0, length = 0;
        bool reversed = false;
        std::uint32_t first = 0, count = 0;  // into points_
        std::string handle;
        std::string layer;  // as a plan names it: a block's qualified by the block
        CurveKind kind = CurveKind::Line;
        Vec2 start, end;    // of the entity in the plan's coordinates (a block's own)
    };
    struct Contour {
        double length = 0;
        bool closed = false;
        std::vector<Piece> pieces;  // in order along it once sorted
        std::vector<Piece> copies;  // a block's contour where its other inserts place it
        bool sorted = true;
    };
    void addPiece(Piece piece, std::uint32_t c, bool closed, const std::vector<Vec2>& drawn, bool copy);
    // The place along `piece`'s entity of its outline's point k plus `t` of the next step.
    double alongPiece(const Piece& piece, std::uint32_t k, double t) const;
    const Contour& contour(std::uint32_t c) const;

    mutable std::vector<Contour> contours_;
    std::vector<Vec2> points_;
};

}  // namespace talvor
