#include "drawing_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace talvor {
namespace {

constexpr double kStep = 1.25;       // a zoom step, in and out
constexpr double kPanPixels = 60;    // an arrow key's pan
constexpr double kMarkRadius = 4;    // a bridge's circle, in pixels
constexpr double kScaleBarPixels = 120;

QPen penFor(EntityFate fate) {
    switch (fate) {
        case EntityFate::Bridged: return QPen(QColor(0, 0, 0), 1.2);
        case EntityFate::NoBridge: return QPen(QColor(0x1f, 0x6f, 0xd1), 1.2);
        case EntityFate::Hole:
        case EntityFate::LayerExcluded: {
            QPen pen(QColor(0x99, 0x99, 0x99), 1.2);
            pen.setDashPattern({5, 3.3});
            return pen;
        }
        case EntityFate::NotChosen: return QPen(QColor(0xaa, 0xaa, 0xaa), 1.2);
        case EntityFate::NonCut: return QPen(QColor(0xcc, 0xcc, 0xcc), 3, Qt::SolidLine, Qt::RoundCap);
    }
    return QPen(Qt::black);
}

QString lengthText(double value) {
    char text[kNumberTextSize];
    return QString::fromLatin1(text, static_cast<int>(formatNumber(value, text)));
}

}  // namespace

double roundLength(double about) {
    if (!(about > 0) || !std::isfinite(about)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(about)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= about) return step * power;
    }
    return power;
}

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setAccessibleName(tr("Drawing"));
}

void DrawingView::setScene(std::shared_ptr<const PlanScene> scene, bool fitIt) {
    scene_ = std::move(scene);
    setHiddenLayers(hidden_);
    if (fitIt) fit();
    stale_ = true;
    update();
}

void DrawingView::setHiddenLayers(std::set<std::string> hidden) {
    hidden_ = std::move(hidden);
    shown_.clear();
    if (scene_) {
        for (const std::string& name : scene_->layers) shown_.push_back(!hidden_.count(name));
    }
    stale_ = true;
    update();
}

void DrawingView::setUnitText(const QString& unit) {
    unit_ = unit;
    update();
}

bool DrawingView::layerShown(std::uint32_t layer) const { return layer >= shown_.size() || shown_[layer]; }

QPointF DrawingView::toDrawing(QPointF pixel) const {
    return {centre_.x() + (pixel.x() - width() / 2.0) * unitsPerPixel_,
            centre_.y() - (pixel.y() - height() / 2.0) * unitsPerPixel_};
}

QPointF DrawingView::toPixel(QPointF drawing) const {
    return {width() / 2.0 + (drawing.x() - centre_.x()) / unitsPerPixel_,
            height() / 2.0 - (drawing.y() - centre_.y()) / unitsPerPixel_};
}

void DrawingView::fit() {
    if (!scene_ || scene_->empty()) {
        centre_ = {};
        unitsPerPixel_ = 1;
    } else {
        const double w = scene_->maxX - scene_->minX, h = scene_->maxY - scene_->minY;
        centre_ = {(scene_->minX + scene_->maxX) / 2, (scene_->minY + scene_->maxY) / 2};
        // A margin of a twentieth around the drawing; a single point is shown at one unit a pixel.
        const double across = std::max(w / std::max(1, width()), h / std::max(1, height())) * 1.1;
        unitsPerPixel_ = across > 0 ? across : 1;
    }
    stale_ = true;
    update();
    emit viewChanged();
}

void DrawingView::zoomIn() { zoomBy(kStep, QPointF(width() / 2.0, height() / 2.0)); }
void DrawingView::zoomOut() { zoomBy(1 / kStep, QPointF(width() / 2.0, height() / 2.0)); }

// The drawing's point under `atPixel` stays under it.
void DrawingView::zoomBy(double factor, QPointF atPixel) {
    const QPointF fixed = toDrawing(atPixel);
    const double next = unitsPerPixel_ / factor;
    if (!(next > 1e-12 && next < 1e15)) return;
    unitsPerPixel_ = next;
    const QPointF moved = toDrawing(atPixel);
    centre_ += fixed - moved;
    stale_ = true;
    update();
    emit viewChanged();
}

void DrawingView::panBy(QPointF pixels) {
    centre_ += QPointF(-pixels.x() * unitsPerPixel_, pixels.y() * unitsPerPixel_);
    stale_ = true;
    update();
    emit viewChanged();
}

void DrawingView::resizeEvent(QResizeEvent*) {
    stale_ = true;
    update();
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) zoomBy(std::pow(kStep, notches), event->position());
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    emit cursorMoved(toDrawing(event->position()));
    if (!dragging_) return;
    const QPoint at = event->position().toPoint();
    panBy(at - dragFrom_);
    dragFrom_ = at;
}

void DrawingView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    unsetCursor();
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left: panBy({kPanPixels, 0}); break;
        case Qt::Key_Right: panBy({-kPanPixels, 0}); break;
        case Qt::Key_Up: panBy({0, kPanPixels}); break;
        case Qt::Key_Down: panBy({0, -kPanPixels}); break;
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomIn(); break;
        case Qt::Key_Minus: zoomOut(); break;
        case Qt::Key_F: fit(); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void DrawingView::paintEvent(QPaintEvent*) {
    if (stale_ || image_.size() != size() * devicePixelRatioF()) redraw();
    QPainter painter(this);
    painter.drawImage(rect(), image_);
    drawScaleBar(painter);
    if (scene_) drawLegend(painter);
}

void DrawingView::redraw() {
    image_ = QImage(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
    image_.fill(Qt::white);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    if (scene_) {
        drawPaths(painter);
        drawBridges(painter);
    }
    stale_ = false;
}

// Paths outside the view are passed over, and one smaller than a pixel is a dot.
void DrawingView::drawPaths(QPainter& painter) const {
    const QPointF low = toDrawing(QPointF(0, height())), high = toDrawing(QPointF(width(), 0));
    std::vector<QPointF> pixels;
    for (EntityFate fate : {EntityFate::NonCut, EntityFate::NotChosen, EntityFate::LayerExcluded, EntityFate::Hole,
                            EntityFate::NoBridge, EntityFate::Bridged}) {
        painter.setPen(penFor(fate));
        for (const ScenePath& path : scene_->paths) {
            if (path.fate != fate || !layerShown(path.layer)) continue;
            if (path.maxX < low.x() || path.minX > high.x() || path.maxY < low.y() || path.minY > high.y()) continue;
            const Vec2* p = scene_->points.data() + path.first;
            if (path.count == 1 || std::max(path.maxX - path.minX, path.maxY - path.minY) < unitsPerPixel_) {
                painter.drawPoint(toPixel({p->x, p->y}));
                continue;
            }
            pixels.clear();
            for (std::uint32_t i = 0; i < path.count; ++i) pixels.push_back(toPixel({p[i].x, p[i].y}));
            painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
        }
    }
}

void DrawingView::drawBridges(QPainter& painter) const {
    painter.setPen(QPen(QColor(0xe0, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    const QRectF shown = QRectF(rect()).adjusted(-kMarkRadius, -kMarkRadius, kMarkRadius, kMarkRadius);
    for (const SceneMark& mark : scene_->bridges) {
        if (!layerShown(mark.layer)) continue;
        const QPointF at = toPixel({mark.point.x, mark.point.y});
        if (shown.contains(at)) painter.drawEllipse(at, kMarkRadius, kMarkRadius);
    }
}

void DrawingView::drawScaleBar(QPainter& painter) const {
    const double length = roundLength(kScaleBarPixels * unitsPerPixel_);
    const double pixels = length / unitsPerPixel_;
    const QPointF left(16, height() - 16.0), right(16 + pixels, height() - 16.0);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(left, right);
    painter.drawLine(left, left - QPointF(0, 6));
    painter.drawLine(right, right - QPointF(0, 6));
    const QString label = unit_.isEmpty() ? lengthText(length) : lengthText(length) + QLatin1Char(' ') + unit_;
    painter.drawText(QRectF(left.x(), left.y() - 24, std::max(pixels, 80.0), 16), Qt::AlignLeft, label);
}

void DrawingView::drawLegend(QPainter& painter) const {
    const std::pair<EntityFate, QString> rows[] = {
        {EntityFate::Bridged, tr("bridged")},
        {EntityFate::NoBridge, tr("no bridge")},
        {EntityFate::Hole, tr("left out by a rule")},
        {EntityFate::NotChosen, tr("kind not chosen")},
    };
    const int line = painter.fontMetrics().height() + 2;
    QRectF box(8, 8, 0, line * 5 + 8);
    for (const auto& row : rows) box.setWidth(std::max(box.width(), painter.fontMetrics().horizontalAdvance(row.second) + 48.0));
    painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd)));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    double y = box.top() + 4 + line / 2.0;
    for (const auto& [fate, text] : rows) {
        painter.setPen(penFor(fate));
        painter.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 32, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() + 40, y + line / 3.0), text);
        y += line;
    }
    painter.setPen(QPen(QColor(0xe0, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(box.left() + 20, y), kMarkRadius, kMarkRadius);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(box.left() + 40, y + line / 3.0), tr("bridge"));
}

}  // namespace talvor
