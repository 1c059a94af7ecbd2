#include "scene_render.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace talvor {

// Cosmetic pens, a pixel or so whatever the zoom, which the raster engine draws
// without stroking a path.
QPen penFor(EntityFate fate) {
    QPen pen(QColor(0, 0, 0), 0);
    switch (fate) {
        case EntityFate::Bridged: break;
        case EntityFate::NoBridge: pen.setColor(QColor(0x1f, 0x6f, 0xd1)); break;
        case EntityFate::Hole:
        case EntityFate::LayerExcluded:
            pen.setColor(QColor(0x99, 0x99, 0x99));
            pen.setDashPattern({5, 3});
            break;
        case EntityFate::NotChosen: pen.setColor(QColor(0xaa, 0xaa, 0xaa)); break;
        case EntityFate::BlockNotBridged:
            pen.setColor(QColor(0xc0, 0x70, 0x00));
            pen.setDashPattern({4, 2});
            break;
        case EntityFate::NonCut: pen = QPen(QColor(0xcc, 0xcc, 0xcc), 3, Qt::SolidLine, Qt::RoundCap); break;
    }
    pen.setCosmetic(true);
    return pen;
}

// A bridge's red circle (a hand-placed one's violet square), drawn once and
// stamped at every bridge.
QImage markStamp(qreal ratio, bool byHand) {
    const int side = static_cast<int>(std::ceil((2 * kMarkRadius + 3) * ratio));
    QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
    stamp.setDevicePixelRatio(ratio);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = side / ratio / 2;
    if (byHand) {
        painter.setPen(QPen(kHandColour, 2.5));
        painter.drawRect(QRectF(middle - kMarkRadius, middle - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
    } else {
        painter.setPen(QPen(QColor(0xe0, 0, 0), 2));
        painter.drawEllipse(QPointF(middle, middle), kMarkRadius, kMarkRadius);
    }
    return stamp;
}

namespace {

bool layerShown(const SceneFrame& frame, std::uint32_t layer) {
    // The size is tested first, so the index is never read past the end; an empty list hides
    // nothing.
    return layer >= frame.shown.size() || frame.shown[layer];
}

// Paths outside the view are passed over, and one smaller than a pixel is a dot.
void drawPaths(QPainter& painter, const PlanScene& scene, const SceneFrame& frame) {
    const Vec2 o = scene.origin;
    const double upp = frame.unitsPerPixel;
    const QPointF half(frame.size.width() / 2.0 * upp, frame.size.height() / 2.0 * upp);
    const QPointF low = frame.centre - half - QPointF(o.x, o.y), high = frame.centre + half - QPointF(o.x, o.y);
    const QPointF zero = frame.toPixel(QPointF(o.x, o.y));
    const double k = 1 / upp;
    const auto pixel = [&](ScenePoint p) { return QPointF(zero.x() + p.x * k, zero.y() - p.y * k); };
    std::vector<QPointF> pixels;
    // Contours locked by hand last, in their own colour, over the rest.
    QPen lockedPen(kHandColour, 0);
    lockedPen.setCosmetic(true);
    // Every fate once, the least important first; then the locked ones, then the
    // parts that would fall free, over everything.
    constexpr std::array kPasses{EntityFate::NonCut, EntityFate::NotChosen, EntityFate::BlockNotBridged,
                                 EntityFate::LayerExcluded, EntityFate::Hole, EntityFate::NoBridge,
                                 EntityFate::Bridged, EntityFate::Bridged, EntityFate::Bridged};
    for (std::size_t pass = 0; pass < kPasses.size(); ++pass) {
        const EntityFate fate = kPasses[pass];
        const bool falls = pass + 1 == kPasses.size(), locked = pass + 2 == kPasses.size();
        painter.setPen(falls ? fallPen() : locked ? lockedPen : penFor(fate));
        for (const ScenePath& path : scene.paths) {
            const bool drawn = falls ? path.falls : path.locked == locked && (locked || path.fate == fate);
            if (!drawn || !layerShown(frame, path.layer)) continue;
            if (path.maxX < low.x() || path.minX > high.x() || path.maxY < low.y() || path.minY > high.y()) continue;
            const ScenePoint* p = scene.points.data() + path.first;
            if (path.count == 1 || std::max(path.maxX - path.minX, path.maxY - path.minY) < upp) {
                painter.drawPoint(pixel(*p));
                continue;
            }
            pixels.clear();
            for (std::uint32_t i = 0; i < path.count; ++i) pixels.push_back(pixel(p[i]));
            // A closed outline of a part that would fall free is filled, so that it stands out.
            const ScenePoint& last = p[path.count - 1];
            if (falls && last.x == p[0].x && last.y == p[0].y) {
                painter.setBrush(fallFill());
                painter.drawPolygon(pixels.data(), static_cast<int>(pixels.size()));
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
        }
    }
}

// One stamp where several bridges meet within a pixel: a million of them stay quick.
void drawBridges(QPainter& painter, const PlanScene& scene, const SceneFrame& frame) {
    const QImage stamps[2] = {markStamp(frame.ratio, false), markStamp(frame.ratio, true)};
    const QImage& stamp = stamps[0];
    const int width = frame.size.width(), height = frame.size.height();
    const QPointF half(stamp.width() / stamp.devicePixelRatio() / 2, stamp.height() / stamp.devicePixelRatio() / 2);
    const QRectF shown = QRectF(QPointF(0, 0), QSizeF(frame.size)).adjusted(-kMarkRadius, -kMarkRadius, kMarkRadius, kMarkRadius);
    // Marks closer than a mark's width are one: zoomed far out, a dense drawing's
    // marks thin out instead of covering it.
    const int cell = static_cast<int>(2 * kMarkRadius);
    const int columns = width / cell + 1, rows = height / cell + 1;
    std::vector<bool> stamped(static_cast<std::size_t>(std::max(0, columns * rows)));
    for (const SceneMark& mark : scene.bridges) {
        if (!layerShown(frame, mark.layer)) continue;
        const QPointF at = frame.toPixel({mark.point.x, mark.point.y});
        if (!shown.contains(at)) continue;
        const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
        if (x >= 0 && y >= 0 && x < width && y < height) {
            const auto slot = static_cast<std::size_t>(y / cell) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x / cell);
            if (stamped[slot]) continue;
            stamped[slot] = true;
        }
        painter.drawImage(at - half, stamps[mark.byHand ? 1 : 0]);
    }
}

// An open contour's free end: a small orange cross, once a few pixels.
void drawFreeEnds(QPainter& painter, const PlanScene& scene, const SceneFrame& frame) {
    painter.setPen(freeEndPen());
    const int width = frame.size.width(), height = frame.size.height(), cell = 6;
    const int columns = width / cell + 1;
    std::vector<bool> marked(static_cast<std::size_t>(std::max(0, columns * (height / cell + 1))));
    for (const Vec2& end : scene.freeEnds) {
        const QPointF at = frame.toPixel({end.x, end.y});
        const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const auto slot = static_cast<std::size_t>(y / cell) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x / cell);
        if (marked[slot]) continue;
        marked[slot] = true;
        painter.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
        painter.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
    }
}

void drawLeftOut(QPainter& painter, const PlanScene& scene, const SceneFrame& frame) {
    painter.setPen(leftOutPen());
    painter.setBrush(Qt::NoBrush);
    for (const SceneMark& mark : scene.leftOut) {
        if (layerShown(frame, mark.layer)) painter.drawEllipse(frame.toPixel({mark.point.x, mark.point.y}), kMarkRadius, kMarkRadius);
    }
}

// The places of hand edits that found no contour: they are the plan's, not the drawing's.
void drawLostEdits(QPainter& painter, const PlanScene& scene, const SceneFrame& frame) {
    painter.setPen(lostEditPen());
    painter.setBrush(Qt::NoBrush);
    for (const ContourIdentity& edit : scene.stats.unmatchedEdits) {
        painter.drawEllipse(frame.toPixel({edit.start.x, edit.start.y}), kLostEditRadius, kLostEditRadius);
    }
}

}  // namespace

QPen lostEditPen() { return QPen(kHandColour, 2, Qt::DashLine); }
QBrush fallFill() {
    QColor colour = fallPen().color();
    colour.setAlpha(70);
    return QBrush(colour);
}

QPen fallPen() {
    QPen pen(QColor(0xd0, 0x00, 0x6f), 2.5);
    pen.setCosmetic(true);
    return pen;
}
QPen leftOutPen() { return QPen(QColor(0x70, 0x70, 0x70), 1.5, Qt::DotLine); }
QPen freeEndPen() { return QPen(QColor(0xff, 0x8c, 0), 1.5); }

QImage renderScene(const PlanScene& scene, const SceneFrame& frame) {
    QImage image(frame.size * frame.ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(frame.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPaths(painter, scene, frame);
    if (frame.marks) {
        drawFreeEnds(painter, scene, frame);
        drawBridges(painter, scene, frame);
        drawLeftOut(painter, scene, frame);
        drawLostEdits(painter, scene, frame);
    }
    return image;
}

}  // namespace talvor
