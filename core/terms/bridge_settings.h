#pragma once

#include <array>
#include <memory>

#include "curve_kinds.h"
#include "drawing_units.h"
#include "hand_plan.h"
#include <optional>
#include "layer_filter.h"
#include "size_classes.h"

namespace talvor {

// Drawing units throughout. A line of length at least thresholds[k-1] and below
// thresholds[k] gets k bridges; the outer bridges' centres sit edgeDistance from the ends.
struct BridgeSettings {
    double bridgeWidth = 5;
    std::array<double, 5> thresholds{100, 200, 400, 600, 800};
    double edgeDistance = 40;
    // Which kinds of entity get bridges; LINEs only unless asked for more.
    CurveKinds kinds = CurveKinds::lineOnly();
    // Entities of one layer that meet end to end are bridged as one contour.
    bool contours = false;
    // How close two ends must be to meet, in drawing units; 0: a millionth of the drawing's size.
    double joinTolerance = 0;

    // Where bridges go; each rule is off by default.
    double kerf = 0;             // every gap is widened by it, so W stays standing after the beam
    double spacing = 0;          // above 0: a contour gets at least ceil(length / spacing) bridges
    double minLength = -1;       // at least 0: shorter contours get none; below 0: threshold 1 decides
    double cornerClearance = 0;  // above 0: no gap comes closer than this to a corner
    double cornerAngle = 30;     // degrees the direction must turn by for a corner
    LayerFilter layers;
    bool skipHoles = false;  // closed contours inside an odd number of others get no bridge
    // Joined contours keep their gaps off stretches another cut also follows,
    // where a gap would hold nothing.
    bool avoidSharedCuts = true;
    bool blocks = false;     // also bridge the block definitions model space inserts, once each
    bool failOnFall = false;  // a part that would fall free fails the run, nothing written
    // With contours: the ones edited by hand, placed as they say; and whether the
    // run should tell every bridged contour as such an edit (to save a plan from the rule).
    std::shared_ptr<const HandEdits> handEdits;
    // The unit every length above is given in; none: the drawing's own units.
    std::optional<LengthUnit> givenIn;
    // What a drawing that names no units is taken to be in ($INSUNITS code; 4: mm).
    int unitsIfNone = 4;
    // The drawing's units as said for it ($INSUNITS code), whatever it names
    // itself; 0: as it names them.
    int drawingUnits = 0;
    // How much longer than it measures a length counts against the thresholds,
    // as a share of it: lengths converted from another unit carry that
    // conversion's rounding, which must not move a part across a threshold.
    double lengthSlack = 0;
    bool tellsContours = false;
    // By part size: a closed contour's bridges come from the first class its part
    // fits (a hole's from the hole classes); a part that fits none gets none, and
    // so does a path that bounds no part.
    BridgeRule rule = BridgeRule::Length;
    std::vector<SizeClass> sizes, holeSizes;

    bool bySize() const { return rule == BridgeRule::Size; }
    // Joining, or finding holes, needs a pass that plans the contours first.
    bool plansContours() const { return contours || skipHoles || bySize(); }
    // Holes are found to be skipped, or to take their own classes.
    bool findsHoles() const { return skipHoles || bySize(); }

    // The rules the five fixed bridge positions cannot follow.
    bool placesFreely() const { return spacing > 0 || cornerClearance > 0; }
};

// The length of contour a gap leaves uncut.
inline double gapWidth(const BridgeSettings& s) { return s.bridgeWidth + s.kerf; }

// The settings for geometry that is shown `scale` times its size (a block's
// entities, inserted at that scale): every length in the geometry's own units,
// so that what is cut on the sheet is what the settings say. Joining keeps its
// tolerance, which is about how exactly the ends were written.
inline BridgeSettings atScale(BridgeSettings s, double scale) {
    if (scale != 1) s.lengthSlack = 1e-9;
    s.bridgeWidth /= scale;
    for (double& t : s.thresholds) t /= scale;
    s.edgeDistance /= scale;
    s.kerf /= scale;
    s.spacing /= scale;
    if (s.minLength >= 0) s.minLength /= scale;
    s.cornerClearance /= scale;
    s.sizes = scaledClasses(std::move(s.sizes), scale);
    s.holeSizes = scaledClasses(std::move(s.holeSizes), scale);
    return s;
}

// The units a drawing that names `insunits` is taken to be in ($INSUNITS code):
// those said for it, else its own, else those for a drawing without units.
inline int unitsOfDrawing(const BridgeSettings& s, int insunits) {
    if (millimetresPerDrawingUnit(s.drawingUnits)) return s.drawingUnits;
    if (millimetresPerDrawingUnit(insunits)) return insunits;
    return millimetresPerDrawingUnit(s.unitsIfNone) ? s.unitsIfNone : 4;
}

// The settings in a drawing's own units, where they were given in another
// (a drawing without units is taken as millimetres); the join tolerance too.
inline BridgeSettings inDrawingUnits(BridgeSettings s, int insunits) {
    if (!s.givenIn) return s;
    const double drawing = *millimetresPerDrawingUnit(unitsOfDrawing(s, insunits));
    const double scale = drawing / millimetresIn(*s.givenIn);
    s.givenIn.reset();
    if (scale == 1) return s;
    s.joinTolerance /= scale;
    return atScale(std::move(s), scale);
}

}  // namespace talvor
