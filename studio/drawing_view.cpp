#include "drawing_view.h"

#include <QContextMenuEvent>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "scene_render.h"

namespace talvor {
namespace {

constexpr double kStep = 1.25;       // a zoom step, in and out
constexpr double kPanPixels = 60;    // an arrow key's pan
constexpr double kScaleBarPixels = 120;

QString lengthText(double value) {
    char text[kNumberTextSize];
    // What formatNumber returns is used as the text's length, so the buffer needs no terminating
    // zero.
    return QString::fromLatin1(text, static_cast<int>(formatNumber(value, text)));
}

}  // namespace

double roundLength(double about) {
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths.
    if (!(about > 0) || !std::isfinite(about)) return 1;
    // For 36 the power is 10: 50 is too long, 20 fits, so 20 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(about)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= about) return step * power;
    }
    // Reached when rounding in log10 puts the power just above a length that lies a hair below it.
    return power;
}

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    // Key events need the focus, which the view takes by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and cursorMoved with them.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setAccessibleName(tr("Drawing"));
}

DrawingView::~DrawingView() {
    // The picture being drawn reports to this view: it may not outlive it.
    if (renderer_) renderer_->wait();
    // The worker may already have queued its call to pictureDrawn; Qt drops it when this object is
    // destroyed.
    delete renderer_;
}

SceneFrame DrawingView::frame() const {
    return SceneFrame{size(), devicePixelRatioF(), unitsPerPixel_, centre_, shown_, marksShown_};
}

void DrawingView::setMarksShown(bool shown) {
    marksShown_ = shown;
    changed();
}

void DrawingView::setLegendShown(bool shown) {
    legendShown_ = shown;
    update();
}

// For changes that alter the picture itself; what is painted over it, such as the scale bar, needs
// only update().
void DrawingView::changed() {
    stale_ = true;
    update();
}

void DrawingView::setScene(std::shared_ptr<const PlanScene> scene, bool fitIt) {
    scene_ = std::move(scene);
    // shown_ goes by layer index, and the new scene numbers its layers anew, so it is rebuilt from
    // the names still hidden.
    setHiddenLayers(hidden_);
    if (fitIt) fit();
    // The picture of another scene would show what is no longer planned.
    image_ = QImage();
    changed();
}

void DrawingView::setHiddenLayers(std::set<std::string> hidden) {
    hidden_ = std::move(hidden);
    shown_.clear();
    if (scene_) {
        // Names the scene lacks stay in hidden_ and take effect again with a scene that has them.
        for (const std::string& name : scene_->layers) shown_.push_back(!hidden_.count(name));
    }
    changed();
}

void DrawingView::setUnitText(const QString& unit) {
    unit_ = unit;
    update();
}

// The drawing's y runs up and the widget's runs down, hence the minus. toPixel is the exact
// inverse, and both must change together.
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
        // The drawing beside the legend, never under it: the room right of it.
        const double beside = legendShown_ ? legendRect().right() + 8 : 0;
        const double room = std::max(1.0, width() - beside);
        // A margin of a twentieth around the drawing; a single point is shown at one unit a pixel.
        const double across = std::max(w / room, h / std::max(1, height())) * 1.1;
        unitsPerPixel_ = across > 0 ? across : 1;
        centre_ = {(scene_->minX + scene_->maxX) / 2 - beside / 2 * unitsPerPixel_, (scene_->minY + scene_->maxY) / 2};
    }
    fitted_ = true;
    changed();
    emit viewChanged();
}

void DrawingView::lookAt(QPointF centre, double unitsPerPixel) {
    if (!(unitsPerPixel > 1e-12 && unitsPerPixel < 1e15)) return;
    fitted_ = false;
    centre_ = centre;
    unitsPerPixel_ = unitsPerPixel;
    changed();
    emit viewChanged();
}

QRectF DrawingView::legendRect() const {
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height() + 2;
    const std::vector<LegendRow> rows = legendRows();
    double width = 0;
    for (const LegendRow& row : rows) width = std::max(width, metrics.horizontalAdvance(row.text) + 48.0);
    return QRectF(8, 8, width, line * static_cast<double>(rows.size()) + 8);
}

void DrawingView::zoomIn() { zoomBy(kStep, QPointF(width() / 2.0, height() / 2.0)); }
void DrawingView::zoomOut() { zoomBy(1 / kStep, QPointF(width() / 2.0, height() / 2.0)); }

// The drawing's point under `atPixel` stays under it.
void DrawingView::zoomBy(double factor, QPointF atPixel) {
    fitted_ = false;
    const QPointF fixed = toDrawing(atPixel);
    const double next = unitsPerPixel_ / factor;
    if (!(next > 1e-12 && next < 1e15)) return;
    unitsPerPixel_ = next;
    const QPointF moved = toDrawing(atPixel);
    centre_ += fixed - moved;
    changed();
    emit viewChanged();
}

void DrawingView::panBy(QPointF pixels) {
    fitted_ = false;
    centre_ += QPointF(-pixels.x() * unitsPerPixel_, pixels.y() * unitsPerPixel_);
    changed();
    emit viewChanged();
}

// A view fitted stays fitted as the window grows or shrinks.
void DrawingView::resizeEvent(QResizeEvent*) {
    if (fitted_) {
        fit();
        return;
    }
    changed();
}

void DrawingView::leaveEvent(QEvent*) { emit cursorLeft(); }

void DrawingView::setOutOfDate(bool outOfDate) {
    outOfDate_ = outOfDate;
    update();
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel. Finer devices send parts of it: 60 zooms by
    // the root of kStep, so two such events equal one notch.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) zoomBy(std::pow(kStep, notches), event->position());
    event->accept();
}

// The middle button always pans; the left one pans with no tool, draws a
// rubber band with Select, drags a bridge with Move, and clicks otherwise.
void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
    pressedAt_ = event->position().toPoint();
    dragFrom_ = pressedAt_;
    gesture_ = event->button() == Qt::MiddleButton || tool_ == Tool::Pan ? Gesture::Pan
               : tool_ == Tool::Select                                 ? Gesture::Band
               : tool_ == Tool::Move                                   ? Gesture::Drag
                                                                       : Gesture::Click;
    if (gesture_ == Gesture::Pan) setCursor(Qt::ClosedHandCursor);
    if (gesture_ == Gesture::Drag) emit dragStarted(toDrawing(event->position()));
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    emit cursorMoved(toDrawing(event->position()));
    const QPoint at = event->position().toPoint();
    switch (gesture_) {
        case Gesture::Pan:
            panBy(at - dragFrom_);
            break;
        case Gesture::Band:
            band_ = QRect(pressedAt_, at).normalized();
            update();
            break;
        case Gesture::Drag: emit dragMoved(toDrawing(event->position())); break;
        case Gesture::Click:
            // A click that moves far is a pan after all.
            if ((at - pressedAt_).manhattanLength() > kClickSlop) {
                gesture_ = Gesture::Pan;
                setCursor(Qt::ClosedHandCursor);
                panBy(at - dragFrom_);
            }
            break;
        case Gesture::None: break;
    }
    dragFrom_ = at;
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = toDrawing(event->position());
    const bool still = (event->position().toPoint() - pressedAt_).manhattanLength() <= kClickSlop;
    const Gesture ended = gesture_;
    gesture_ = Gesture::None;
    unsetCursor();
    if (ended == Gesture::Click || (ended == Gesture::Band && still)) emit clicked(at, event->modifiers());
    if (ended == Gesture::Band && !still) {
        emit bandSelected(QRectF(toDrawing(band_.topLeft()), toDrawing(band_.bottomRight())).normalized(), event->modifiers());
    }
    if (ended == Gesture::Drag) emit dragEnded(at);
    band_ = QRect();
    update();
}

void DrawingView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuAsked(toDrawing(event->pos()), event->globalPos());
}

void DrawingView::setTool(Tool tool) {
    tool_ = tool;
    setCursor(tool == Tool::Pan ? Qt::ArrowCursor : Qt::CrossCursor);
}

void DrawingView::setSelection(std::vector<std::size_t> marks) {
    selection_ = std::move(marks);
    update();
}

void DrawingView::setDragMark(std::optional<QPointF> at) {
    dragMark_ = at;
    update();
}

// What the scene's picture does not hold: the selection, the bridge being dragged, the band.
void DrawingView::drawEditing(QPainter& painter) const {
    painter.setBrush(Qt::NoBrush);
    if (scene_) {
        painter.setPen(QPen(QColor(0xff, 0x9d, 0), 3));
        for (std::size_t k : selection_) {
            if (k < scene_->bridges.size()) {
                const SceneMark& m = scene_->bridges[k];
                painter.drawEllipse(toPixel({m.point.x, m.point.y}), kMarkRadius + 4, kMarkRadius + 4);
            }
        }
    }
    if (dragMark_) {
        painter.setPen(QPen(kHandColour, 2.5));
        const QPointF p = toPixel(*dragMark_);
        painter.drawRect(QRectF(p.x() - kMarkRadius, p.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
    }
    if (!band_.isNull()) {
        painter.setPen(QPen(QColor(0x30, 0x70, 0xd0), 1, Qt::DashLine));
        painter.setBrush(QColor(0x30, 0x70, 0xd0, 30));
        painter.drawRect(band_);
    }
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // The left arrow pushes the drawing to the right, which brings what lies to the left into
        // view.
        case Qt::Key_Left: panBy({kPanPixels, 0}); break;
        case Qt::Key_Right: panBy({-kPanPixels, 0}); break;
        case Qt::Key_Up: panBy({0, kPanPixels}); break;
        case Qt::Key_Down: panBy({0, -kPanPixels}); break;
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key, so it zooms in without Shift as well.
        case Qt::Key_Equal: zoomIn(); break;
        case Qt::Key_Minus: zoomOut(); break;
        case Qt::Key_F: fit(); break;
        // Unused keys go to the base class and skip accept() below, so that a parent widget can
        // still handle them.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void DrawingView::paintEvent(QPaintEvent*) {
    if (stale_ || !frame().sameView(drawnFor_)) redraw();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) {
        // The picture drawn for another view, moved and scaled to this one.
        const double scale = drawnFor_.unitsPerPixel / unitsPerPixel_;
        const QPointF middle = toPixel(drawnFor_.centre);
        const QSizeF size = QSizeF(drawnFor_.size) * scale;
        painter.drawImage(QRectF(middle - QPointF(size.width() / 2, size.height() / 2), size), image_);
    }
    drawEditing(painter);
    drawScaleBar(painter);
    if (scene_ && legendShown_) drawLegend(painter);
    if (outOfDate_) {
        // The settings' fields say why; the picture is the last plan's.
        const QString text = tr("out of date: a setting is not valid");
        const QRectF box(width() - painter.fontMetrics().horizontalAdvance(text) - 24, 8,
                         painter.fontMetrics().horizontalAdvance(text) + 16, painter.fontMetrics().height() + 8);
        painter.setPen(QPen(QColor(0xc0, 0x30, 0x30)));
        painter.setBrush(QColor(0xff, 0xf0, 0xf0, 235));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void DrawingView::redraw() {
    // Cleared before rendering, so that a change made while the worker runs sets it again.
    stale_ = false;
    const SceneFrame now = frame();
    if (!scene_) {
        image_ = QImage();
        drawnFor_ = now;
        return;
    }
    if (scene_->points.size() < backgroundFrom_) {
        image_ = renderScene(*scene_, now);
        drawnFor_ = now;
        return;
    }
    if (rendering_) return;  // drawn again for the view of then once this one is ready
    rendering_ = true;
    // The thread shares ownership of the scene and has its own copy of the frame, so setScene and
    // panning can go on while it draws.
    renderer_ = QThread::create([this, scene = scene_, now] {
        QImage picture = renderScene(*scene, now);
        QMetaObject::invokeMethod(
            this, [this, picture = std::move(picture), now, drawn = scene.get()] { pictureDrawn(picture, now, drawn); },
            Qt::QueuedConnection);
    });
    renderer_->start();
}

void DrawingView::pictureDrawn(const QImage& picture, const SceneFrame& drawnFor, const PlanScene* scene) {
    // The queued call can arrive before the thread has quite ended, and a QThread must not be
    // deleted while it runs.
    renderer_->wait();
    delete renderer_;
    renderer_ = nullptr;
    rendering_ = false;
    // The view may have moved meanwhile; the image is kept all the same, and the next paint
    // compares its frame with the present one and renders again if they differ.
    if (scene == scene_.get()) {
        image_ = picture;
        drawnFor_ = drawnFor;
    } else {
        stale_ = true;  // a scene planned since: drawn again
    }
    update();
    if (!stale_) emit pictureReady();
}

void DrawingView::drawScaleBar(QPainter& painter) const {
    // roundLength picks a length of at most 120 pixels, and the steps 1, 2 and 5 keep it above 48.
    // At 0.3 units a pixel, 36 becomes 20, a bar of about 67 pixels.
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

std::vector<DrawingView::LegendRow> DrawingView::legendRows() const {
    std::vector<LegendRow> rows = {
        {LegendRow::Sample::Line, penFor(EntityFate::Bridged), tr("bridged")},
        {LegendRow::Sample::Line, penFor(EntityFate::NoBridge), tr("no bridge")},
        {LegendRow::Sample::Line, penFor(EntityFate::Hole), tr("left out by a rule")},
        {LegendRow::Sample::Line, penFor(EntityFate::NotChosen), tr("kind not chosen")},
        {LegendRow::Sample::Line, penFor(EntityFate::BlockNotBridged), tr("in a block not bridged")},
        {LegendRow::Sample::Line, fallPen(), tr("part that would fall free")},
        {LegendRow::Sample::Bridge, QPen(QColor(0xe0, 0, 0), 2), tr("bridge")},
        {LegendRow::Sample::HandBridge, QPen(kHandColour, 2.5), tr("bridge placed by hand (its contour locked)")},
        {LegendRow::Sample::LeftOut, leftOutPen(), tr("bridge left out by a rule")},
        {LegendRow::Sample::FreeEnd, freeEndPen(), tr("free end of an open contour")},
    };
    if (scene_ && !scene_->stats.unmatchedEdits.empty()) {
        rows.push_back({LegendRow::Sample::LostEdit, lostEditPen(), tr("hand edit that matches no contour")});
    }
    return rows;
}

void DrawingView::drawLegend(QPainter& painter) const {
    const int line = painter.fontMetrics().height() + 2;
    const QRectF box = legendRect();
    painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd)));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    double y = box.top() + 4 + line / 2.0;
    for (const LegendRow& row : legendRows()) {
        painter.setBrush(Qt::NoBrush);
        drawSample(painter, row, QPointF(box.left() + 20, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() + 40, y + line / 3.0), row.text);
        y += line;
    }
}

void DrawingView::drawSample(QPainter& painter, const LegendRow& row, QPointF at) {
    painter.setPen(row.pen);
    switch (row.sample) {
        case LegendRow::Sample::Line: painter.drawLine(at - QPointF(12, 0), at + QPointF(12, 0)); break;
        case LegendRow::Sample::Bridge: painter.drawEllipse(at, kMarkRadius, kMarkRadius); break;
        case LegendRow::Sample::HandBridge:
            painter.setPen(QPen(kHandColour, 1));
            painter.drawLine(at - QPointF(12, 0), at + QPointF(12, 0));
            painter.setPen(row.pen);
            painter.drawRect(QRectF(at.x() - kMarkRadius, at.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
            break;
        case LegendRow::Sample::LeftOut: painter.drawEllipse(at, kMarkRadius, kMarkRadius); break;
        case LegendRow::Sample::FreeEnd:
            painter.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
            painter.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
            break;
        case LegendRow::Sample::LostEdit: painter.drawEllipse(at, kLostEditRadius - 2, kLostEditRadius - 2); break;
    }
}

}  // namespace talvor
