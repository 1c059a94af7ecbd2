#include "bridge_editor.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "bridge_edits.h"
#include "drawing_view.h"

namespace talvor {
namespace {

constexpr double kReachPixels = 6;  // how far a click may miss a contour or a bridge
constexpr int kMostBridges = 20;    // the largest count a contour's menu offers

Vec2 vec(QPointF p) { return {p.x(), p.y()}; }

}  // namespace

BridgeEditor::BridgeEditor(DrawingView* view, BridgeEdits* edits, QWidget* window)
    : QObject(window), view_(view), edits_(edits) {
    tools_ = new QActionGroup(this);
    tools_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct {
        QString text;
        QKeySequence key;
        DrawingView::Tool tool;
        const char* name;
    } tools[] = {
        {tr("&Select bridges"), QKeySequence(Qt::Key_S), DrawingView::Tool::Select, "select"},
        {tr("&Add bridge"), QKeySequence(Qt::Key_A), DrawingView::Tool::Add, "add"},
        {tr("&Move bridge"), QKeySequence(Qt::Key_M), DrawingView::Tool::Move, "move"},
        {tr("&Remove bridge"), QKeySequence(Qt::Key_R), DrawingView::Tool::Remove, "remove"},
    };
    for (const auto& t : tools) {
        auto* action = new QAction(t.text, tools_);
        action->setObjectName(QString::fromLatin1(t.name));
        action->setCheckable(true);
        action->setShortcut(t.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view->addAction(action);
        const DrawingView::Tool tool = t.tool;
        connect(action, &QAction::toggled, this, [this, tool](bool on) {
            if (on) view_->setTool(tool);
            else if (!tools_->checkedAction()) view_->setTool(DrawingView::Tool::Pan);
        });
    }
    delete_ = new QAction(tr("&Delete selected bridges"), this);
    delete_->setShortcut(QKeySequence::Delete);
    delete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(delete_);
    connect(delete_, &QAction::triggered, this, &BridgeEditor::removeSelected);
    backToRule_ = new QAction(tr("&Back to the rule"), this);
    connect(backToRule_, &QAction::triggered, this, &BridgeEditor::backToRuleForSelection);
    connect(view, &DrawingView::clicked, this, &BridgeEditor::clicked);
    connect(view, &DrawingView::bandSelected, this, &BridgeEditor::bandSelected);
    connect(view, &DrawingView::dragStarted, this, &BridgeEditor::dragStarted);
    connect(view, &DrawingView::dragMoved, this, &BridgeEditor::dragMoved);
    connect(view, &DrawingView::dragEnded, this, &BridgeEditor::dragEnded);
    connect(view, &DrawingView::contextMenuAsked, this, &BridgeEditor::contextMenu);
}

void BridgeEditor::setScene(std::shared_ptr<const PlanScene> scene, const BridgeSettings& settings) {
    scene_ = std::move(scene);
    settings_ = settings;
    view_->setSelection({});
}

double BridgeEditor::reach() const { return kReachPixels * view_->unitsPerPixel(); }

std::optional<std::size_t> BridgeEditor::markNear(QPointF at) const {
    if (!scene_) return std::nullopt;
    std::optional<std::size_t> best;
    double bestDistance = reach();
    for (std::size_t k = 0; k < scene_->bridges.size(); ++k) {
        const SceneMark& m = scene_->bridges[k];
        const double d = distance(m.point, vec(at));
        if (m.contour != ~std::uint32_t{0} && d <= bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

// A contour's bridges now: its list where it is locked, the rule's otherwise.
std::vector<double> BridgeEditor::bridgesOf(std::uint32_t contour) const {
    if (const LockedContour* locked = edits_->find(scene_->contours.identity(contour))) return locked->bridges;
    std::vector<double> out;
    for (const SceneMark& m : scene_->bridges) {
        if (m.contour == contour) out.push_back(m.at);
    }
    // A block's contour shows its bridges once at each insert.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void BridgeEditor::setBridges(const QString& text, std::uint32_t contour, std::vector<double> bridges) {
    std::sort(bridges.begin(), bridges.end());
    tellBreaks(contour, bridges);
    edits_->setBridges(text, {LockedContour{scene_->contours.identity(contour), std::move(bridges), {}, 0}});
}

// A click of Add bridge that found no contour to bridge: what is there instead.
void BridgeEditor::tellMissed(QPointF at) {
    const std::optional<EntityFate> fate = fateNear(vec(at));
    if (!fate) return emit said(tr("No contour here to add a bridge to: click on a line of the drawing."));
    switch (*fate) {
        case EntityFate::BlockNotBridged:
            return emit said(tr("This line lies in a block that is not bridged: bridges cannot be placed on it. Tick "
                                "Bridge blocks: its contours then take bridges, by the rule and by hand."));
        case EntityFate::Bridged:
        case EntityFate::NoBridge:
            return emit said(tr("This line cannot take a bridge: the Warnings panel says why."));
        case EntityFate::NotChosen:
            return emit said(tr("This line is of a kind not chosen: tick its kind under Kinds to bridge it."));
        case EntityFate::LayerExcluded:
            return emit said(tr("This line's layer is left out by Layers or Excluded layers: bridge the layer first."));
        case EntityFate::Hole:
            return emit said(tr("This contour is a hole that Holes skips: choose Bridge them under Holes first."));
        case EntityFate::NonCut: return emit said(tr("This is no cut geometry: it gets no bridge."));
    }
}

// The fate of the drawn line nearest `p` within the reach of a click, if any.
std::optional<EntityFate> BridgeEditor::fateNear(Vec2 p) const {
    std::optional<EntityFate> found;
    double best = reach();
    const Vec2 o = scene_->origin;
    for (const ScenePath& path : scene_->paths) {
        const ScenePoint* q = scene_->points.data() + path.first;
        for (std::uint32_t k = 0; k + 1 < path.count; ++k) {
            const Vec2 a{o.x + q[k].x, o.y + q[k].y}, b{o.x + q[k + 1].x, o.y + q[k + 1].y};
            const double miss = distance(p, a + nearestAlong(a, b, p) * (b - a));
            if (miss <= best) {
                best = miss;
                found = path.fate;
            }
        }
    }
    return found;
}

void BridgeEditor::clicked(QPointF at, Qt::KeyboardModifiers modifiers) {
    if (!scene_) return;
    if (!settings_.contours && view_->tool() != DrawingView::Tool::Select) {
        emit said(tr("Bridges are placed by hand on joined contours: turn on Join contours in the settings."));
        return;
    }
    switch (view_->tool()) {
        case DrawingView::Tool::Add: {
            const auto hit = scene_->contours.nearest(vec(at), reach());
            if (!hit) {
                tellMissed(at);
                return;
            }
            std::vector<double> bridges = bridgesOf(hit->contour);
            bridges.push_back(hit->at);
            setBridges(tr("Add bridge"), hit->contour, std::move(bridges));
            return;
        }
        case DrawingView::Tool::Remove: {
            const auto mark = markNear(at);
            if (!mark) return;
            const SceneMark& m = scene_->bridges[*mark];
            std::vector<double> bridges = bridgesOf(m.contour);
            if (bridges.empty()) return;
            const auto nearest = std::min_element(bridges.begin(), bridges.end(),
                                                  [&](double a, double b) { return std::abs(a - m.at) < std::abs(b - m.at); });
            bridges.erase(nearest);
            setBridges(tr("Remove bridge"), m.contour, std::move(bridges));
            return;
        }
        case DrawingView::Tool::Select: {
            std::vector<std::size_t> selection = modifiers & Qt::ShiftModifier ? view_->selection() : std::vector<std::size_t>{};
            if (const auto mark = markNear(at)) {
                const auto found = std::find(selection.begin(), selection.end(), *mark);
                if (found == selection.end()) selection.push_back(*mark);
                else selection.erase(found);
            }
            view_->setSelection(std::move(selection));
            return;
        }
        default: return;
    }
}

void BridgeEditor::bandSelected(QRectF area, Qt::KeyboardModifiers modifiers) {
    if (!scene_) return;
    std::vector<std::size_t> selection = modifiers & Qt::ShiftModifier ? view_->selection() : std::vector<std::size_t>{};
    for (std::size_t k = 0; k < scene_->bridges.size(); ++k) {
        const SceneMark& m = scene_->bridges[k];
        if (m.contour != ~std::uint32_t{0} && area.contains(QPointF(m.point.x, m.point.y)) &&
            std::find(selection.begin(), selection.end(), k) == selection.end()) {
            selection.push_back(k);
        }
    }
    view_->setSelection(std::move(selection));
}

void BridgeEditor::dragStarted(QPointF at) {
    dragging_ = markNear(at);
    dragTo_.reset();
}

// A bridge dragged slides along its own contour, never off it.
void BridgeEditor::dragMoved(QPointF at) {
    if (!dragging_ || !scene_) return;
    const SceneMark& m = scene_->bridges[*dragging_];
    const auto hit = scene_->contours.nearest(vec(at), HUGE_VAL, m.contour);
    if (!hit) return;
    dragTo_ = hit->at;
    const Vec2 p = scene_->contours.pointAt(m.contour, hit->at);
    view_->setDragMark(QPointF(p.x, p.y));
}

void BridgeEditor::dragEnded(QPointF at) {
    dragMoved(at);
    view_->setDragMark(std::nullopt);
    if (!dragging_ || !dragTo_ || !scene_) {
        dragging_.reset();
        return;
    }
    const SceneMark& m = scene_->bridges[*dragging_];
    std::vector<double> bridges = bridgesOf(m.contour);
    dragging_.reset();
    if (bridges.empty()) return;
    *std::min_element(bridges.begin(), bridges.end(),
                      [&](double a, double b) { return std::abs(a - m.at) < std::abs(b - m.at); }) = *dragTo_;
    setBridges(tr("Move bridge"), m.contour, std::move(bridges));
}

void BridgeEditor::removeSelected() {
    if (!scene_ || view_->selection().empty()) return;
    std::vector<LockedContour> changes;
    std::vector<std::uint32_t> contours;
    for (std::size_t k : view_->selection()) {
        if (k >= scene_->bridges.size()) continue;
        const std::uint32_t c = scene_->bridges[k].contour;
        if (std::find(contours.begin(), contours.end(), c) == contours.end()) contours.push_back(c);
    }
    for (std::uint32_t c : contours) {
        std::vector<double> bridges = bridgesOf(c);
        for (std::size_t k : view_->selection()) {
            const SceneMark& m = scene_->bridges[k];
            if (m.contour != c || bridges.empty()) continue;
            bridges.erase(std::min_element(bridges.begin(), bridges.end(),
                                           [&](double a, double b) { return std::abs(a - m.at) < std::abs(b - m.at); }));
        }
        changes.push_back({scene_->contours.identity(c), std::move(bridges), {}, 0});
    }
    view_->setSelection({});
    edits_->setBridges(tr("Remove selected bridges"), changes);
}

void BridgeEditor::backToRuleForSelection() {
    if (!scene_) return;
    std::vector<ContourIdentity> ids;
    for (std::size_t k : view_->selection()) {
        if (k < scene_->bridges.size()) ids.push_back(scene_->contours.identity(scene_->bridges[k].contour));
    }
    view_->setSelection({});
    edits_->unlock(tr("Back to the rule"), ids);
}

// The rule's places for `count` bridges: an open contour's outer ones the edge
// distance from its ends, a closed one's evenly around it.
void BridgeEditor::lockWithCount(std::uint32_t contour, int count) {
    const double length = scene_->contours.length(contour), edge = settings_.edgeDistance;
    std::vector<double> bridges;
    for (int k = 0; k < count; ++k) {
        const bool spread = scene_->contours.closed(contour) || count == 1 || length <= 2 * edge;
        bridges.push_back(spread ? (k + 0.5) * length / count : edge + (length - 2 * edge) * k / (count - 1));
    }
    setBridges(tr("Bridges: %1").arg(count), contour, std::move(bridges));
}

void BridgeEditor::contextMenu(QPointF at, QPoint global) {
    if (!scene_) return;
    const auto hit = scene_->contours.nearest(vec(at), reach());
    if (!hit) return;
    menuFor(hit->contour)->exec(global);
}

// "Bridges: N" is the count the contour has now, ticked in its list.
std::unique_ptr<QMenu> BridgeEditor::menuFor(std::uint32_t contour) {
    auto menu = std::make_unique<QMenu>();
    QAction* rule = menu->addAction(tr("&Back to the rule"));
    rule->setEnabled(edits_->find(scene_->contours.identity(contour)) != nullptr);
    connect(rule, &QAction::triggered, this, [this, contour] {
        edits_->unlock(tr("Back to the rule"), {scene_->contours.identity(contour)});
    });
    const int now = static_cast<int>(bridgesOf(contour).size());
    QMenu* counts = menu->addMenu(tr("Bridges: %1").arg(now));
    for (int n = 1; n <= std::max(kMostBridges, now); ++n) {
        QAction* count = counts->addAction(tr("Bridges: %1").arg(n));
        count->setCheckable(true);
        count->setChecked(n == now);
        connect(count, &QAction::triggered, this, [this, contour, n] { lockWithCount(contour, n); });
    }
    return menu;
}

// The rules a hand edit breaks, for the status bar; it is placed all the same.
void BridgeEditor::tellBreaks(std::uint32_t contour, const std::vector<double>& bridges) {
    const double gap = gapWidth(settings_), length = scene_->contours.length(contour);
    const bool closed = scene_->contours.closed(contour);
    bool overlap = false;
    for (std::size_t k = 1; k < bridges.size(); ++k) overlap = overlap || bridges[k] - bridges[k - 1] < gap;
    if (closed && bridges.size() > 1) overlap = overlap || bridges.front() + length - bridges.back() < gap;
    const bool pastEnd = !closed && !bridges.empty() && (bridges.front() < gap / 2 || bridges.back() > length - gap / 2);
    bool nearCorner = false;
    if (settings_.cornerClearance > 0) {
        const double reach = settings_.cornerClearance + gap / 2;
        for (double corner : scene_->contours.corners(contour, settings_.cornerAngle)) {
            for (double b : bridges) {
                const double apart = closed ? std::abs(std::remainder(b - corner, length)) : std::abs(b - corner);
                nearCorner = nearCorner || apart < reach;
            }
        }
    }
    QStringList broken;
    if (overlap) broken << tr("Two of its gaps overlap: they merge into one.");
    if (pastEnd) broken << tr("A gap runs past the contour's end.");
    if (nearCorner) broken << tr("A gap comes nearer a corner than the corner clearance.");
    emit said(broken.join(QLatin1Char(' ')));
}

}  // namespace talvor
