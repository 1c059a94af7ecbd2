#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "bridge_settings.h"
#include "plan_scene.h"

class QAction;
class QMenu;
class QActionGroup;
class QWidget;

namespace talvor {

class BridgeEdits;
class DrawingView;

// Bridges by hand in the view: the tools (select, add, move, remove), Delete,
// "Back to the rule" and a contour's count of bridges, each an edit of the
// contour's list, which locks it. The view's gestures come here; the edits go
// to BridgeEdits, whose change replans the drawing.
class BridgeEditor : public QObject {
    Q_OBJECT
public:
    BridgeEditor(DrawingView* view, BridgeEdits* edits, QWidget* window);

    // The plan shown, and the settings it was made with (a gap's length).
    void setScene(std::shared_ptr<const PlanScene> scene, const BridgeSettings& settings);
    QActionGroup* tools() const { return tools_; }
    QAction* deleteAction() const { return delete_; }
    QAction* backToRuleAction() const { return backToRule_; }
    // A contour's menu: "Bridges: N" locks it at N bridges spread as the rule spreads them.
    void lockWithCount(std::uint32_t contour, int count);
    // A contour's menu: Back to the rule, and its count of bridges to change.
    std::unique_ptr<QMenu> menuFor(std::uint32_t contour);

signals:
    // What an edit breaks of the rules (the user is in charge: it is placed anyway).
    void said(const QString& message);

private:
    void clicked(QPointF at, Qt::KeyboardModifiers modifiers);
    void bandSelected(QRectF area, Qt::KeyboardModifiers modifiers);
    void dragStarted(QPointF at);
    void dragMoved(QPointF at);
    void dragEnded(QPointF at);
    void contextMenu(QPointF at, QPoint global);
    void removeSelected();
    void backToRuleForSelection();

    double reach() const;  // drawing units a click may miss by
    std::optional<std::size_t> markNear(QPointF at) const;
    std::vector<double> bridgesOf(std::uint32_t contour) const;
    void setBridges(const QString& text, std::uint32_t contour, std::vector<double> bridges);
    void tellBreaks(std::uint32_t contour, const std::vector<double>& bridges);
    void tellMissed(QPointF at);
    std::optional<EntityFate> fateNear(Vec2 p) const;

    DrawingView* view_;
    BridgeEdits* edits_;
    std::shared_ptr<const PlanScene> scene_;
    BridgeSettings settings_;
    QActionGroup* tools_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* backToRule_ = nullptr;
    std::optional<std::size_t> dragging_;  // the mark being moved
    std::optional<double> dragTo_;         // where along its contour
};

}  // namespace talvor
