#pragma once

#include <QImage>
#include <QPen>
#include <QPointF>
#include <QSize>
#include <vector>

#include "plan_scene.h"

namespace talvor {

// Where the view looks: what a picture of the scene is drawn for.
struct SceneFrame {
    QSize size;  // in device-independent pixels
    qreal ratio = 1;
    double unitsPerPixel = 1;
    QPointF centre;          // the drawing's point at the middle
    std::vector<bool> shown;  // by layer index; a layer past its end is shown
    bool marks = true;        // the bridges' marks, over the pieces and their gaps

    QPointF toPixel(QPointF drawing) const {
        return {size.width() / 2.0 + (drawing.x() - centre.x()) / unitsPerPixel,
                size.height() / 2.0 - (drawing.y() - centre.y()) / unitsPerPixel};
    }
    bool sameView(const SceneFrame& other) const {
        return size == other.size && ratio == other.ratio && unitsPerPixel == other.unitsPerPixel &&
               centre == other.centre && shown == other.shown && marks == other.marks;
    }
};

// The scene as the preview draws it: bridged contours black, those too short
// for a bridge blue, those a rule left out grey and dashed, kinds not chosen
// light grey, every bridge a red circle. Needs no window: it may run on any thread.
QImage renderScene(const PlanScene& scene, const SceneFrame& frame);

// How an entity of each fate is drawn, for a legend too.
QPen penFor(EntityFate fate);
// A bridge's mark, centred on its point.
QImage markStamp(qreal ratio, bool byHand = false);

inline constexpr double kMarkRadius = 4;  // a bridge's circle, in pixels
inline const QColor kHandColour(0x8a, 0x2b, 0xe2);  // bridges placed by hand, as the SVG preview draws them
// Where a hand edit's contour was, in a drawing that no longer has it: a dashed ring.
inline constexpr double kLostEditRadius = 10;
QPen lostEditPen();
// Where the rule wanted a bridge that a rule then left out: a hollow grey circle.
QPen leftOutPen();
QPen freeEndPen();
// A part that would fall free: a thick crimson outline over its own.
QPen fallPen();
// The fill of a closed outline of a part that would fall free.
QBrush fallFill();

}  // namespace talvor
