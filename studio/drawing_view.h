#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>
#include <set>
#include <string>

#include "plan_scene.h"
#include "scene_render.h"

class QThread;

namespace talvor {

// The plan drawn as the preview draws it, with a legend and a scale bar in
// drawing units. Drag or the arrow keys pan, the wheel zooms at the cursor, +
// and - zoom, F fits. A large scene is drawn on a worker thread; until its
// picture is ready the last one is shown moved and scaled to the new view, so
// that panning a million entities never holds up the window.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    void setScene(std::shared_ptr<const PlanScene> scene, bool fit);
    const PlanScene* scene() const { return scene_.get(); }
    void setHiddenLayers(std::set<std::string> hidden);
    // The drawing's units, as the scale bar names them.
    void setUnitText(const QString& unit);
    const QString& unitText() const { return unit_; }  // the scale bar's

    // Drawing units a pixel covers, and the drawing's point at the view's middle.
    double unitsPerPixel() const { return unitsPerPixel_; }
    QPointF centre() const { return centre_; }
    QPointF toDrawing(QPointF pixel) const;
    QPointF toPixel(QPointF drawing) const;
    // Scenes of at least this many points are drawn on a worker thread.
    void setBackgroundFrom(std::size_t points) { backgroundFrom_ = points; }
    // What the left button does: pan, select bridges, add, move or remove one.
    enum class Tool { Pan, Select, Add, Move, Remove };
    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    // The bridges marked as selected (indices into the scene's), and the one being dragged.
    void setSelection(std::vector<std::size_t> marks);
    const std::vector<std::size_t>& selection() const { return selection_; }
    void setDragMark(std::optional<QPointF> at);

    // Whether the bridges' marks are drawn over the pieces and their gaps.
    void setMarksShown(bool shown);
    bool marksShown() const { return marksShown_; }
    void setLegendShown(bool shown);
    bool legendShown() const { return legendShown_; }
    // Where the legend is, which a fitted drawing keeps clear of.
    QRectF legendRect() const;
    bool fitted() const { return fitted_; }
    // Marks the picture as the last plan's while a setting is not valid.
    void setOutOfDate(bool outOfDate);
    bool outOfDate() const { return outOfDate_; }

    // Whether the picture shown is drawn for the view as it is now.
    bool pictureCurrent() const { return !stale_ && !rendering_ && frame().sameView(drawnFor_); }

    // Looks at `centre`, `unitsPerPixel` drawing units a pixel.
    void lookAt(QPointF centre, double unitsPerPixel);

public slots:
    void fit();
    void zoomIn();
    void zoomOut();
    void zoomBy(double factor, QPointF atPixel);
    void panBy(QPointF pixels);

signals:
    void cursorMoved(QPointF drawing);
    void cursorLeft();
    void viewChanged();
    // A picture drawn on the worker thread is shown.
    void pictureReady();
    // The tools' gestures, in drawing units.
    void clicked(QPointF drawing, Qt::KeyboardModifiers modifiers);
    void bandSelected(QRectF drawing, Qt::KeyboardModifiers modifiers);
    void dragStarted(QPointF drawing);
    void dragMoved(QPointF drawing);
    void dragEnded(QPointF drawing);
    void contextMenuAsked(QPointF drawing, QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SceneFrame frame() const;
    void changed();
    void redraw();
    void pictureDrawn(const QImage& picture, const SceneFrame& drawnFor, const PlanScene* scene);
    void drawScaleBar(QPainter& painter) const;
    void drawLegend(QPainter& painter) const;
    // A line of the legend: what it shows, drawn as the view draws it.
    struct LegendRow {
        enum class Sample { Line, Bridge, HandBridge, LeftOut, FreeEnd, LostEdit } sample;
        QPen pen;
        QString text;
    };
    std::vector<LegendRow> legendRows() const;
    static void drawSample(QPainter& painter, const LegendRow& row, QPointF at);
    void drawEditing(QPainter& painter) const;

    std::shared_ptr<const PlanScene> scene_;
    std::set<std::string> hidden_;
    std::vector<bool> shown_;  // by the scene's layer index
    double unitsPerPixel_ = 1;
    QPointF centre_;
    QString unit_;
    QImage image_;  // the scene as last drawn, so that a repaint need not draw it again
    SceneFrame drawnFor_;
    bool stale_ = true;
    bool rendering_ = false;
    QThread* renderer_ = nullptr;
    std::size_t backgroundFrom_ = 200000;
    QPoint dragFrom_;
    QPoint pressedAt_;
    enum class Gesture { None, Pan, Band, Drag, Click };
    Gesture gesture_ = Gesture::None;
    static constexpr int kClickSlop = 4;  // pixels a click may move
    Tool tool_ = Tool::Pan;
    std::vector<std::size_t> selection_;
    std::optional<QPointF> dragMark_;
    QRect band_;
    bool fitted_ = false;
    bool marksShown_ = true;
    bool legendShown_ = true;
    bool outOfDate_ = false;
};

// A round length for a scale bar near `about`: 1, 2 or 5 times a power of ten.
double roundLength(double about);

}  // namespace talvor
