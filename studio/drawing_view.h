#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <set>
#include <string>

#include "plan_scene.h"

namespace talvor {

// The plan drawn as the preview draws it: bridged contours black, those too
// short for a bridge blue, those a rule left out grey and dashed, kinds not
// chosen light grey, every bridge a red circle. Drag or the arrow keys pan, the
// wheel zooms at the cursor, + and - zoom, F fits; a scale bar in drawing units.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

    void setScene(std::shared_ptr<const PlanScene> scene, bool fit);
    const PlanScene* scene() const { return scene_.get(); }
    void setHiddenLayers(std::set<std::string> hidden);
    // The drawing's units, as the scale bar names them.
    void setUnitText(const QString& unit);

    // Drawing units a pixel covers, and the drawing's point at the view's middle.
    double unitsPerPixel() const { return unitsPerPixel_; }
    QPointF centre() const { return centre_; }
    QPointF toDrawing(QPointF pixel) const;
    QPointF toPixel(QPointF drawing) const;

public slots:
    void fit();
    void zoomIn();
    void zoomOut();
    void zoomBy(double factor, QPointF atPixel);
    void panBy(QPointF pixels);

signals:
    void cursorMoved(QPointF drawing);
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void redraw();
    void drawPaths(QPainter& painter) const;
    void drawBridges(QPainter& painter) const;
    void drawScaleBar(QPainter& painter) const;
    void drawLegend(QPainter& painter) const;
    bool layerShown(std::uint32_t layer) const;

    std::shared_ptr<const PlanScene> scene_;
    std::set<std::string> hidden_;
    std::vector<bool> shown_;  // by the scene's layer index
    double unitsPerPixel_ = 1;
    QPointF centre_;
    QString unit_;
    QImage image_;  // the scene as last drawn, so that a repaint need not draw it again
    bool stale_ = true;
    QPoint dragFrom_;
    bool dragging_ = false;
};

// A round length for a scale bar near `about`: 1, 2 or 5 times a power of ten.
double roundLength(double about);

}  // namespace talvor
