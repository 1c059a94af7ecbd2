#include "studio_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <functional>

#include "bridge_editor.h"
#include "bridge_edits.h"
#include "drawing_view.h"
#include "failure_message.h"
#include "file_identity.h"
#include "layers_panel.h"
#include "number_text.h"
#include "plan_file.h"
#include "remembered_settings.h"
#include "preset_bar.h"
#include "settings_panel.h"
#include "warning_texts.h"
#include "warnings_panel.h"

namespace talvor {
namespace {

// The pause after the last edit before the preview is planned again.
constexpr int kReplanDelayMs = 300;
// Has to stay at 9 or below: rebuildRecent() makes each shortcut from Key_1 + i, which leaves the
// digits at the tenth entry.
constexpr int kRecentFiles = 8;

QString coordinate(double value) {
    char text[kNumberTextSize];
    // Three decimals are finer than any cut; the full digits would only flicker.
    const double rounded = std::round(value * 1000) / 1000;
    // Rounding -0.0004 gives negative zero; comparing with 0 turns it into a plain 0, so no stray
    // minus sign is shown.
    return QString::fromLatin1(text, static_cast<int>(formatNumber(rounded == 0 ? 0 : rounded, text)));
}

// The drawing's units as the fields show them, from $INSUNITS.
QString unitText(int units) {
    switch (units) {
        case 1: return StudioWindow::tr("in");
        case 2: return StudioWindow::tr("ft");
        case 4: return StudioWindow::tr("mm");
        case 5: return StudioWindow::tr("cm");
        case 6: return StudioWindow::tr("m");
        // Other codes, such as 0 for a drawing without units, get the neutral word.
        default: return StudioWindow::tr("units");
    }
}

// A change of every setting at once (Restore defaults), as an undo step.
class SettingsCommand final : public QUndoCommand {
public:
    // `shown`: the panel shows `after` already (a class typed in its table), and is not set again at once.
    SettingsCommand(const QString& text, SettingsPanel* panel, OptionTexts before, OptionTexts after,
                    std::function<void()> applied, bool shown = false)
        : QUndoCommand(text), panel_(panel), before_(std::move(before)), after_(std::move(after)),
          applied_(std::move(applied)), shown_(shown) {}
    void redo() override {
        if (std::exchange(shown_, false)) applied_();
        else set(after_);
    }
    void undo() override { set(before_); }

private:
    void set(const OptionTexts& texts) {
        panel_->setTexts(texts);
        applied_();
    }
    SettingsPanel* panel_;
    OptionTexts before_, after_;
    std::function<void()> applied_;
    bool shown_;
};

std::string joinedLayers(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
    return list;
}

bool isDxfFile(const QUrl& url) {
    // Goes by the name alone; whether the content can be read is found out when the file is
    // loaded.
    return url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive);
}

}  // namespace

StudioWindow::StudioWindow(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      store_(settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {
    setAcceptDrops(true);
    view_ = new DrawingView(this);
    setCentralWidget(view_);
    edits_ = new BridgeEdits(this);
    editor_ = new BridgeEditor(view_, edits_, this);
    buildActions();
    buildMenus();
    buildDocks();
    buildStatusBar();
    replanTimer_.setSingleShot(true);
    replanTimer_.setInterval(kReplanDelayMs);
    connect(&replanTimer_, &QTimer::timeout, this, &StudioWindow::replan);
    connect(&planner_, &JobRunner::progress, this, &StudioWindow::showProgress);
    connect(&writer_, &JobRunner::progress, this, &StudioWindow::showProgress);
    connect(&planner_, &JobRunner::finished, this, &StudioWindow::planFinished);
    connect(&writer_, &JobRunner::finished, this, &StudioWindow::writeFinished);
    connect(view_, &DrawingView::cursorMoved, this, [this](QPointF at) {
        const QString unit = scene_ ? QStringLiteral(" ") + unitText(drawingUnitsShown()) : QString();
        cursor_->setText(QStringLiteral("X %1  Y %2%3").arg(coordinate(at.x()), coordinate(at.y()), unit));
    });
    connect(view_, &DrawingView::cursorLeft, cursor_, &QLabel::clear);
    restoreRemembered();
    updateTitleAndActions();
    updateTotals();
    qApp->installEventFilter(this);
}

// A field keeps the keys it edits with (Ctrl+Z, Ctrl+A, Home, End…), but not the
// window's own: Ctrl+E exports and Ctrl+Q quits wherever the focus is, although
// a line edit would take Ctrl+E for the end of its line.
bool StudioWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !qobject_cast<QLineEdit*>(watched) ||
        !isAncestorOf(static_cast<QWidget*>(watched))) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : {openAction_, saveAction_, previewAction_, reportAction_, quitAction_, savePlanAction_,
                            defaultsAction_, replanAction_, fitAction_, settingsFocusAction_, viewFocusAction_}) {
        if (action->shortcuts().contains(pressed)) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

StudioWindow::~StudioWindow() {
    qApp->removeEventFilter(this);
    remember();
    planner_.cancel();
    writer_.cancel();
}

void StudioWindow::buildActions() {
    const auto make = [this](const QString& text, std::initializer_list<QKeySequence> keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcuts(QList<QKeySequence>(keys));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    openAction_ = make(tr("&Open…"), {QKeySequence::Open}, &StudioWindow::chooseOpen);
    saveAction_ = make(tr("&Save bridged DXF…"), {QKeySequence::Save}, &StudioWindow::chooseSave);
    previewAction_ = make(tr("Export &preview…"), {QKeySequence(Qt::CTRL | Qt::Key_E)},
                          [this] { chooseExport(Job::Kind::Preview); });
    reportAction_ = make(tr("Export &report…"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
                         [this] { chooseExport(Job::Kind::Report); });
    cancelAction_ = make(tr("&Cancel"), {QKeySequence(Qt::Key_Escape)}, &StudioWindow::cancel);
    // One action a key: two that claim one are both dropped by Qt.
    quitAction_ = make(tr("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, &QWidget::close);
    zoomInAction_ = make(tr("Zoom &in"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                         [this] { view_->zoomIn(); });
    zoomOutAction_ = make(tr("Zoom &out"), {QKeySequence::ZoomOut}, [this] { view_->zoomOut(); });
    fitAction_ = make(tr("&Fit"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { view_->fit(); });
    replanAction_ = make(tr("&Update preview"), {QKeySequence::Refresh}, &StudioWindow::settingsApplied);
    defaultsAction_ = make(tr("Restore &defaults"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                           &StudioWindow::restoreDefaults);
    settingsFocusAction_ = make(tr("Go to the &settings"), {QKeySequence(Qt::Key_F6)}, [this] {
        panel_->field(OptionField::Width)->setFocus(Qt::ShortcutFocusReason);
    });
    viewFocusAction_ = make(tr("Go to the &drawing"), {QKeySequence(Qt::Key_F7)},
                            [this] { view_->setFocus(Qt::ShortcutFocusReason); });
    marksAction_ = make(tr("Bridge &marks"), {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this](bool on) { view_->setMarksShown(on); });
    marksAction_->setCheckable(true);
    marksAction_->setChecked(true);
    legendAction_ = make(tr("&Legend"), {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this](bool on) { view_->setLegendShown(on); });
    legendAction_->setCheckable(true);
    legendAction_->setChecked(true);
    savePlanAction_ = make(tr("Save &plan"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &StudioWindow::savePlan);
    undoAction_ = edits_->stack()->createUndoAction(this, tr("&Undo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = edits_->stack()->createRedoAction(this, tr("&Redo"));
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(undoAction_);
    addAction(redoAction_);
    for (QAction* action : {saveAction_, previewAction_, reportAction_, cancelAction_, savePlanAction_}) {
        action->setEnabled(false);
    }
    connect(edits_, &BridgeEdits::changed, this, &StudioWindow::replan);
    connect(editor_, &BridgeEditor::said, this, [this](const QString& message) {
        if (!message.isEmpty()) statusBar()->showMessage(message, 8000);
    });
}

void StudioWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(openAction_);
    recentMenu_ = file->addMenu(tr("Open &recent"));
    recentMenu_->setObjectName(QStringLiteral("recent"));
    file->addSeparator();
    file->addAction(saveAction_);
    file->addAction(savePlanAction_);
    file->addAction(previewAction_);
    file->addAction(reportAction_);
    file->addSeparator();
    file->addAction(cancelAction_);
    file->addAction(quitAction_);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    edit->addActions(editor_->tools()->actions());
    edit->addSeparator();
    edit->addAction(editor_->deleteAction());
    edit->addAction(editor_->backToRuleAction());
    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    for (QAction* action : {zoomInAction_, zoomOutAction_, fitAction_, replanAction_, marksAction_, legendAction_}) {
        viewMenu->addAction(action);
    }
    viewMenu->addSeparator();
    viewMenu->addAction(settingsFocusAction_);
    viewMenu->addAction(viewFocusAction_);
    QMenu* settings = menuBar()->addMenu(tr("&Settings"));
    settings->addAction(defaultsAction_);

    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setObjectName(QStringLiteral("tools"));
    for (QAction* action : {openAction_, saveAction_, fitAction_, zoomInAction_, zoomOutAction_}) tools->addAction(action);
    tools->addSeparator();
    tools->addActions(editor_->tools()->actions());
}

QDockWidget* StudioWindow::addPanel(const QString& title, const QString& name, QWidget* panel, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);  // restoreState() finds it by its name
    dock->setWidget(panel);
    // Closable is left out, so a panel can be moved or floated but not closed; no menu entry would
    // bring it back.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(area, dock);
    return dock;
}

void StudioWindow::buildDocks() {
    panel_ = new SettingsPanel;
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel_);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(panel_->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 8);
    auto* settings = new QWidget;
    auto* column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);
    presets_ = new PresetBar(*store_, [this] { return panel_->texts(); });
    column->addWidget(presets_);
    column->addWidget(scroll, 1);
    addPanel(tr("Settings"), QStringLiteral("settings"), settings, Qt::LeftDockWidgetArea);
    connect(presets_, &PresetBar::chosen, this, [this](const QString& name, const OptionTexts& texts) {
        edits_->stack()->push(new SettingsCommand(tr("Preset: %1").arg(name), panel_, panel_->texts(), texts,
                                                  [this] { settingsApplied(); }));
    });
    connect(presets_, &PresetBar::failed, this, [this](const QString& why) { showFailure(tr("Presets"), why); });
    connect(panel_, &SettingsPanel::edited, this, &StudioWindow::settingsEdited);
    connect(panel_, &SettingsPanel::applied, this, &StudioWindow::settingsApplied);
    connect(panel_, &SettingsPanel::ruleChanged, this,
            [this](const OptionTexts& before, const OptionTexts& after, const QString& what) {
                edits_->stack()->push(new SettingsCommand(what, panel_, before, after, [this] { settingsApplied(); }, true));
            });
    connect(panel_, &SettingsPanel::unitChanged, this, [this](const OptionTexts& before, const OptionTexts& after) {
        edits_->stack()->push(new SettingsCommand(tr("Unit: %1").arg(panel_->unit()->currentText()), panel_, before,
                                                  after, [this] { settingsApplied(); }));
    });

    warnings_ = new WarningsPanel;
    warningsDock_ = addPanel(tr("Warnings"), QStringLiteral("warnings"), warnings_, Qt::BottomDockWidgetArea);
    // A warning that points at an entity: the view centres on it.
    connect(warnings_, &WarningsPanel::placeChosen, this, [this](QPointF at) { view_->lookAt(at, view_->unitsPerPixel()); });

    layers_ = new LayersPanel;
    QDockWidget* layersDock = addPanel(tr("Layers"), QStringLiteral("layers"), layers_, Qt::RightDockWidgetArea);
    connect(layers_, &LayersPanel::hiddenChanged, view_, &DrawingView::setHiddenLayers);
    connect(layers_, &LayersPanel::bridgedChanged, this, &StudioWindow::setLayerBridged);
    resizeDocks({layersDock}, {180}, Qt::Horizontal);
    resizeDocks({warningsDock_}, {90}, Qt::Vertical);
}

void StudioWindow::buildStatusBar() {
    totals_ = new QLabel(this);
    cursor_ = new QLabel(this);
    cursor_->setObjectName(QStringLiteral("cursor"));
    cursor_->setMinimumWidth(220);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(200);
    progress_->hide();
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &StudioWindow::cancel);
    warningsButton_ = new QToolButton(this);
    warningsButton_->setObjectName(QStringLiteral("warnings"));
    warningsButton_->setAutoRaise(true);
    warningsButton_->hide();
    connect(warningsButton_, &QToolButton::clicked, this, [this] {
        warningsDock_->show();
        warningsDock_->raise();
    });
    // A drawing that names no units: what it is in, said per drawing.
    drawingUnits_ = new QComboBox(this);
    drawingUnits_->setObjectName(QStringLiteral("drawingUnits"));
    for (const int code : {4, 5, 6, 1, 2}) drawingUnits_->addItem(WarningTexts::unitName(code), code);
    drawingUnits_->setToolTip(tr("The drawing's units: as it names them, or, for a drawing that names none, as chosen here."));
    drawingUnits_->setAccessibleName(tr("Drawing units"));
    drawingUnits_->setEnabled(false);
    connect(drawingUnits_, &QComboBox::activated, this, [this] {
        store_->setValue(QStringLiteral("drawingUnits/") + QFileInfo(input_).absoluteFilePath(), drawingUnits_->currentData());
        replan();
    });
    statusBar()->addWidget(drawingUnits_);
    statusBar()->addWidget(totals_, 1);
    statusBar()->addWidget(warningsButton_);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    statusBar()->addPermanentWidget(cursor_);
}

void StudioWindow::restoreRemembered() {
    // The first start takes the Sheet parts preset; later ones what was left.
    const bool first = !store_->contains(QStringLiteral("settings/width"));
    panel_->setTexts(loadOptionTexts(*store_, sheetParts()));
    if (first) presets_->show(tr("Sheet parts"));
    presets_->compareWith(panel_->texts());
    panel_->check();
    if (!restoreGeometry(store_->value(QStringLiteral("window/geometry")).toByteArray())) resize(1200, 800);
    restoreState(store_->value(QStringLiteral("window/state")).toByteArray());
    rebuildRecent();
}

void StudioWindow::remember() {
    // Saves the texts as they stand, even invalid ones; replan() saves only texts that passed the
    // check.
    saveOptionTexts(*store_, panel_->texts());
    store_->setValue(QStringLiteral("window/geometry"), saveGeometry());
    store_->setValue(QStringLiteral("window/state"), saveState());
    store_->sync();
}

void StudioWindow::restoreDefaults() {
    edits_->stack()->push(new SettingsCommand(tr("Restore defaults"), panel_, panel_->texts(), OptionTexts{},
                                              [this] { settingsApplied(); }));
}

// A layer left unbridged is one more name in the Excluded layers field, and an undo step.
void StudioWindow::setLayerBridged(const std::string& layer, bool bridged) {
    OptionTexts texts = panel_->texts();
    std::vector<std::string> names;
    splitLayerList(texts.excludedLayers, names);
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    const bool listed = std::find(names.begin(), names.end(), layer) != names.end();
    if (bridged == !listed) return;
    if (bridged) std::erase(names, layer);
    else names.push_back(layer);
    texts.excludedLayers = joinedLayers(names);
    // Layers left out from this menu are this drawing's: another drawing has its own.
    QStringList mine = store_->value(layersKey(input_)).toStringList();
    mine.removeAll(QString::fromStdString(layer));
    if (!bridged) mine.append(QString::fromStdString(layer));
    store_->setValue(layersKey(input_), mine);
    const QString text = bridged ? tr("Bridge layer %1").arg(QString::fromStdString(layer))
                                 : tr("Do not bridge layer %1").arg(QString::fromStdString(layer));
    edits_->stack()->push(new SettingsCommand(text, panel_, panel_->texts(), texts, [this] { settingsApplied(); }));
}

QString StudioWindow::layersKey(const QString& drawing) {
    return QStringLiteral("layersLeft/") + QFileInfo(drawing).absoluteFilePath();
}

// On opening another drawing, the layers the last one's Layers menu left out go
// from the Excluded layers field, and this one's come back.
void StudioWindow::takeDrawingsLayers(const QString& from, const QString& to) {
    QStringList before = from.isEmpty() ? QStringList{} : store_->value(layersKey(from)).toStringList();
    const QStringList after = store_->value(layersKey(to)).toStringList();
    if (before.isEmpty() && after.isEmpty()) return;
    OptionTexts texts = panel_->texts();
    std::vector<std::string> names;
    splitLayerList(texts.excludedLayers, names);
    // Those the field no longer holds (typed away, or undone) are no longer the last drawing's.
    before.erase(std::remove_if(before.begin(), before.end(), [&](const QString& n) {
                     return std::find(names.begin(), names.end(), n.toStdString()) == names.end();
                 }),
                 before.end());
    if (!from.isEmpty()) store_->setValue(layersKey(from), before);
    std::erase_if(names, [&](const std::string& n) {
        return n.empty() || (before.contains(QString::fromStdString(n)) && !after.contains(QString::fromStdString(n)));
    });
    for (const QString& name : after) {
        if (std::find(names.begin(), names.end(), name.toStdString()) == names.end()) names.push_back(name.toStdString());
    }
    texts.excludedLayers = joinedLayers(names);
    panel_->setTexts(texts);
}

std::optional<BridgeSettings> StudioWindow::jobSettings() {
    const OptionCheck check = panel_->check();
    if (!check.settings) return std::nullopt;
    BridgeSettings settings = *check.settings;
    settings.handEdits = edits_->edits();
    settings.unitsIfNone = store_->value(QStringLiteral("drawingUnits/") + QFileInfo(input_).absoluteFilePath(), 4).toInt();
    return settings;
}

// The plan kept beside the drawing, as the first plan of a drawing read it:
// its hand edits come back, quietly, as they were planned with.
void StudioWindow::takePlanRead(const PlanRead& read) {
    planRead_ = true;
    updateTitleAndActions();
    if (read.problem) {
        planUnusable_ = true;
        planProblem_ = failureMessage(*read.problem);
        statusBar()->showMessage(tr("The bridge plan beside the drawing cannot be used: %1 It is kept aside when the "
                                    "drawing is saved.")
                                     .arg(planProblem_),
                                 15000);
        return;
    }
    if (!read.edits) return;
    // The units the plan was saved with stand for a drawing that names none.
    if (read.drawingUnits > 0) {
        store_->setValue(QStringLiteral("drawingUnits/") + QFileInfo(input_).absoluteFilePath(), read.drawingUnits);
    }
    savedEdits_ = read.edits->locked;
    const QSignalBlocker quiet(edits_);
    edits_->reset(*read.edits);
}

namespace {

bool sameEdits(const std::vector<LockedContour>& a, const std::vector<LockedContour>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LockedContour& x, const LockedContour& y) {
        return x.identity == y.identity && x.bridges == y.bridges;
    });
}

}  // namespace

bool StudioWindow::handEditsUnsaved() const {
    return !input_.isEmpty() && !sameEdits(edits_->edits()->locked, savedEdits_);
}

StudioWindow::UnsavedChoice StudioWindow::askAboutUnsaved() {
    if (askUnsaved_) return askUnsaved_();
    QMessageBox box(QMessageBox::Question, tr("Bridges placed by hand"),
                    tr("The bridges placed by hand in %1 are not saved. Save them in the drawing's bridge plan?")
                        .arg(QFileInfo(input_).fileName()),
                    QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(tr("Save plan"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return UnsavedChoice::SavePlan;
    if (box.clickedButton() == discard) return UnsavedChoice::Discard;
    return UnsavedChoice::Cancel;
}

bool StudioWindow::settleUnsavedEdits() {
    if (!handEditsUnsaved()) return true;
    switch (askAboutUnsaved()) {
        case UnsavedChoice::SavePlan: return savePlan();
        case UnsavedChoice::Discard: return true;
        case UnsavedChoice::Cancel: return false;
    }
    return false;
}

void StudioWindow::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedEdits()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// A plan that could not be used is renamed beside the drawing, never written over.
bool StudioWindow::keepUnusablePlan(const QString& path) {
    if (!planUnusable_) return true;
    QString aside = path + QStringLiteral(".unusable");
    for (int k = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++k) {
        aside = path + QStringLiteral(".unusable-%1").arg(k);
    }
    if (std::rename(path.toLocal8Bit().constData(), aside.toLocal8Bit().constData()) != 0) {
        showFailure(tr("The plan was not written"),
                    tr("The bridge plan that could not be used, %1, could not be kept aside.").arg(path));
        return false;
    }
    planUnusable_ = false;
    keptAside_ = aside;
    return true;
}

bool StudioWindow::savePlan() {
    const QString path = QString::fromStdString(planPathFor(input_.toStdString()));
    if (!writePlan()) return false;
    statusBar()->showMessage(tr("Wrote %1").arg(path), 8000);
    emit fileWritten(path);
    return true;
}

bool StudioWindow::writePlan() {
    const auto settings = jobSettings();
    if (input_.isEmpty() || !planRead_ || !settings) return false;
    const QString path = QString::fromStdString(planPathFor(input_.toStdString()));
    BridgeSettings saved = *settings;
    saved.handEdits.reset();
    // The unit chosen for a drawing that names none goes with its plan, so that
    // the command line replays it in the same unit.
    if (scene_ && !millimetresPerDrawingUnit(scene_->stats.units)) saved.drawingUnits = saved.unitsIfNone;
    if (!keepUnusablePlan(path)) return false;
    if (const auto error = writePlanFile(path.toStdString(), saved, edits_->edits()->locked)) {
        showFailure(tr("The plan was not written"), failureMessage(*error));
        return false;
    }
    savedEdits_ = edits_->edits()->locked;
    return true;
}

QString StudioWindow::startFolder() const {
    // The folder of the open drawing comes before the remembered one.
    if (!input_.isEmpty()) return QFileInfo(input_).absolutePath();
    return store_->value(QStringLiteral("files/lastFolder")).toString();
}

void StudioWindow::chooseOpen() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open drawing"), startFolder(),
                                                      tr("DXF drawings (*.dxf *.DXF);;All files (*)"));
    if (!path.isEmpty()) openFile(path);
}

// The drawing open stays until the new one is shown: one that fails to load
// leaves it as it was, and does not enter the recent list.
void StudioWindow::openFile(const QString& path) {
    if (!settleUnsavedEdits()) return;
    if (loaded_) previous_ = Previous{input_, scene_, *edits_->edits(), savedEdits_, planUnusable_, planProblem_};
    takeDrawingsLayers(input_, path);
    input_ = path;
    loaded_ = false;
    store_->setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    planRead_ = false;
    planUnusable_ = false;
    planProblem_.clear();
    savedEdits_.clear();
    {
        const QSignalBlocker quiet(edits_);  // the plan beside it brings its own
        edits_->reset({});
    }
    updateTitleAndActions();
    replan();
}

void StudioWindow::settingsEdited() {
    presets_->compareWith(panel_->texts());
    const OptionCheck check = panel_->check();
    view_->setOutOfDate(!check.settings && scene_ != nullptr);
    if (check.settings && !input_.isEmpty()) {
        replanTimer_.start();
    } else {
        replanTimer_.stop();
    }
    updateTotals();
}

void StudioWindow::settingsApplied() {
    presets_->compareWith(panel_->texts());
    replanTimer_.stop();
    const OptionCheck check = panel_->check();
    updateTotals();
    if (check.settings) replan();
}

void StudioWindow::replan() {
    replanTimer_.stop();
    if (input_.isEmpty()) return;
    const OptionCheck check = panel_->check();
    if (!check.settings) return;
    saveOptionTexts(*store_, panel_->texts());
    planner_.start(Job{Job::Kind::Plan, *jobSettings(), input_.toStdString(), {}, !planRead_});
    jobStarted(loaded_ ? tr("Planning the bridges…") : tr("Loading %1…").arg(QFileInfo(input_).fileName()));
}

// A cancelled job never gets here: Cancel drops its result (see cancel()).
void StudioWindow::planFinished(const JobResult& result) {
    jobEnded();
    if (result.job.readsPlan && !planRead_) takePlanRead(result.plan);
    if (result.error && result.error->kind == ErrorKind::BadPlan) {
        // A plan that does not fit the drawing is set aside, not the drawing.
        statusBar()->showMessage(tr("The bridge plan does not fit the drawing; its edits are set aside: %1")
                                     .arg(QString::fromStdString(result.error->detail)), 15000);
        edits_->reset({});
        return;
    }
    if (result.error) {
        if (!loaded_) backToPrevious();
        showFailure(tr("The drawing cannot be shown"), failureMessage(*result.error));
        updateTotals();
        return;
    }
    const bool first = !loaded_;
    if (first) {
        addRecent(input_);
        previous_.reset();
    }
    loaded_ = true;
    view_->setOutOfDate(false);
    if (!first) tellHandOverlaps(*scene_, *result.scene);
    scene_ = result.scene;
    showDrawingUnits();
    editor_->setScene(scene_, result.job.settings);
    panel_->setUnitText(unitText(drawingUnitsShown()));
    view_->setUnitText(unitText(drawingUnitsShown()));
    layers_->setLayers(scene_->layers);
    layers_->setUnbridged({result.job.settings.layers.excluded().begin(), result.job.settings.layers.excluded().end()});
    view_->setScene(scene_, first);
    updateTotals();
    emit planShown();
}

// A hand bridge that lands on another, or takes the last of its contour, is cut
// otherwise than placed: said as it happens, not only in the Warnings panel.
void StudioWindow::tellHandOverlaps(const PlanScene& before, const PlanScene& now) {
    if (now.stats.allGapContours.size() > before.stats.allGapContours.size()) {
        statusBar()->showMessage(tr("These bridges would cut the whole contour away: it is left whole. Remove some of "
                                    "its bridges."),
                                 10000);
    } else if (now.stats.handBridgesMerged > before.stats.handBridgesMerged) {
        statusBar()->showMessage(tr("The bridge overlaps another: they are cut as one gap."), 10000);
    }
}

void StudioWindow::backToPrevious() {
    if (!previous_) {
        input_.clear();
        scene_.reset();
        view_->setScene(nullptr, true);
        layers_->setLayers({});
        edits_->reset({});
        savedEdits_.clear();
        planUnusable_ = false;
        showDrawingUnits();
        updateTitleAndActions();
        return;
    }
    Previous was = std::move(*previous_);
    previous_.reset();
    takeDrawingsLayers(input_, was.input);
    input_ = was.input;
    scene_ = was.scene;
    loaded_ = true;
    planRead_ = true;
    savedEdits_ = std::move(was.savedEdits);
    planUnusable_ = was.planUnusable;
    planProblem_ = was.planProblem;
    showDrawingUnits();
    {
        const QSignalBlocker quiet(edits_);  // its drawing is shown as it was: no replan
        edits_->reset(std::move(was.edits));
    }
    updateTitleAndActions();
}

// The units the drawing is taken in: its own, or those chosen for one that names none.
int StudioWindow::drawingUnitsShown() const {
    if (!scene_) return 0;
    return millimetresPerDrawingUnit(scene_->stats.units) ? scene_->stats.units : scene_->settings.unitsIfNone;
}

// The drawing's own units where it names them; its chosen ones, to change, where not.
void StudioWindow::showDrawingUnits() {
    if (!scene_) {
        drawingUnits_->setEnabled(false);
        panel_->setDrawingMillimetres(std::nullopt);
        return;
    }
    const int named = scene_->stats.units;
    const bool none = !millimetresPerDrawingUnit(named).has_value();
    const int shown = none ? scene_->settings.unitsIfNone : named;
    panel_->setDrawingMillimetres(millimetresPerDrawingUnit(shown));
    const QSignalBlocker quiet(drawingUnits_);
    int at = drawingUnits_->findData(shown);
    if (at < 0) {
        drawingUnits_->addItem(WarningTexts::unitName(shown), shown);
        at = drawingUnits_->count() - 1;
    }
    drawingUnits_->setCurrentIndex(at);
    drawingUnits_->setEnabled(none);
}

bool StudioWindow::busy() const { return planner_.busy() || writer_.busy(); }

void StudioWindow::cancel() {
    QString said;
    if (writer_.busy()) {
        writer_.cancel();
        said = tr("Writing cancelled; nothing was written.");
    } else if (planner_.busy()) {
        planner_.cancel();
        if (!loaded_) backToPrevious();
        said = loaded_ ? tr("Cancelled.") : tr("Loading cancelled.");
    }
    jobEnded();
    updateTitleAndActions();
    updateTotals();
    if (!said.isEmpty()) statusBar()->showMessage(said, 5000);
}

void StudioWindow::jobStarted(const QString& what) {
    statusBar()->showMessage(what);
    progress_->setValue(0);
    progress_->show();
    cancelButton_->show();
    cancelAction_->setEnabled(true);
}

void StudioWindow::jobEnded() {
    // While the other runner is still working, its progress bar and Cancel button have to stay.
    if (busy()) return;
    statusBar()->clearMessage();
    progress_->hide();
    cancelButton_->hide();
    cancelAction_->setEnabled(false);
}

void StudioWindow::showProgress(int permille) { progress_->setValue(permille); }

QString StudioWindow::suggestedOutput(const QString& input, const QString& ending) {
    const QFileInfo info(input);
    // Only the last suffix is dropped, and the folder is kept: plate.v2.dxf with the ending
    // -preview.svg becomes plate.v2-preview.svg beside it.
    return info.absoluteDir().filePath(info.completeBaseName() + ending);
}

QString StudioWindow::withDxfSuffix(const QString& path) {
    // part.DXF is kept as it is, while part.txt becomes part.txt.dxf.
    if (path.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) return path;
    return path + QStringLiteral(".dxf");
}

// Settings that cannot be used are said so, before any file is asked for.
bool StudioWindow::settingsWritable() {
    if (panel_->check().settings) return true;
    showFailure(tr("Nothing was written"), tr("The settings are not valid: see the marked fields."));
    return false;
}

void StudioWindow::chooseSave() {
    if (input_.isEmpty() || !settingsWritable()) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save bridged DXF"), suggestedOutput(input_),
                                                      tr("DXF drawings (*.dxf)"));
    if (!path.isEmpty()) saveTo(path);
}

void StudioWindow::chooseExport(Job::Kind kind) {
    if (input_.isEmpty() || !settingsWritable()) return;
    const bool preview = kind == Job::Kind::Preview;
    const QString path = QFileDialog::getSaveFileName(
        this, preview ? tr("Export preview") : tr("Export report"),
        suggestedOutput(input_, preview ? QStringLiteral("-preview.svg") : QStringLiteral("-report.json")),
        preview ? tr("SVG pictures (*.svg)") : tr("JSON reports (*.json)"));
    if (path.isEmpty()) return;
    if (preview) {
        exportPreviewTo(path);
    } else {
        exportReportTo(path);
    }
}

// Only saving completes the suffix; the exports use the path as given.
bool StudioWindow::saveTo(const QString& path) { return startWrite(Job::Kind::Save, withDxfSuffix(path)); }
bool StudioWindow::exportPreviewTo(const QString& path) { return startWrite(Job::Kind::Preview, path); }
bool StudioWindow::exportReportTo(const QString& path) { return startWrite(Job::Kind::Report, path); }

bool StudioWindow::startWrite(Job::Kind kind, const QString& path) {
    if (input_.isEmpty() || writer_.busy() || !settingsWritable()) return false;
    if (sameFile(input_.toStdString(), path.toStdString())) {
        showFailure(tr("Nothing was written"), tr("%1 is the drawing itself; choose another name.").arg(path));
        return false;
    }
    // Saved while it loads: the job reads the drawing's plan as the load does.
    writer_.start(Job{kind, *jobSettings(), input_.toStdString(), path.toStdString(), !planRead_});
    jobStarted(tr("Writing %1…").arg(QFileInfo(path).fileName()));
    updateTitleAndActions();
    return true;
}

void StudioWindow::writeFinished(const JobResult& result) {
    jobEnded();
    updateTitleAndActions();
    const QString path = QString::fromStdString(result.job.output);
    if (result.job.readsPlan && !planRead_) takePlanRead(result.plan);
    if (result.error) {
        showFailure(tr("Nothing was written"), failureMessage(*result.error));
        return;
    }
    store_->setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    // The bridged drawing's plan goes beside the drawing, so that opening it again,
    // or talvor-cli --plan auto, gives the same bridges.
    // Every save writes it: its settings, units and hand edits replay the save.
    if (result.job.kind == Job::Kind::Save && !writePlan()) return;
    if (!keptAside_.isEmpty()) {
        statusBar()->showMessage(tr("Wrote %1; the bridge plan that could not be used was kept as %2.").arg(path, keptAside_),
                                 15000);
        keptAside_.clear();
    } else {
        statusBar()->showMessage(tr("Wrote %1").arg(path), 8000);
    }
    emit fileWritten(path);
}

// Not modal: a test or a user can go on with the window behind it.
void StudioWindow::showFailure(const QString& title, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
    // Nobody waits for the box or keeps a pointer to it, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    // Emitted at once, while the box is still open.
    emit failed(message);
}

void StudioWindow::addRecent(const QString& path) {
    // The absolute path makes one file reached by different relative paths a single entry;
    // removing it before prepending moves it to the front instead of listing it twice.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList recent = store_->value(QStringLiteral("files/recent")).toStringList();
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kRecentFiles) recent.removeLast();
    store_->setValue(QStringLiteral("files/recent"), recent);
    // The menu is rebuilt from the store, so the new list has to be written first.
    rebuildRecent();
}

void StudioWindow::rebuildRecent() {
    recentMenu_->clear();
    const QStringList recent = store_->value(QStringLiteral("files/recent")).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        // The number is filled in first and the path last, so a path that itself contains %1 or %2
        // is not altered.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(recent[i]));
        // The first entry gets Alt+1, the second Alt+2, and so on.
        action->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
        // The handler runs long after the local list is gone, so it captures its own copy.
        const QString path = recent[i];
        connect(action, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void StudioWindow::updateTitleAndActions() {
    const QString name = QStringLiteral("Talvor Studio");
    setWindowTitle(input_.isEmpty() ? name : QFileInfo(input_).fileName() + QStringLiteral(" — ") + name);
    // One file is written at a time.
    const bool writable = !input_.isEmpty() && !writer_.busy();
    for (QAction* action : {saveAction_, previewAction_, reportAction_}) action->setEnabled(writable);
    // Nor the plan before the one beside the drawing is read: it would write over its edits.
    savePlanAction_->setEnabled(writable && planRead_);
}

void StudioWindow::updateTotals() {
    totals_->setText(totalsText());
    std::vector<WarningTexts::Line> warnings =
        scene_ ? WarningTexts::all(scene_->warningKinds, scene_->stats, scene_->settings, scene_->freeEnds,
                                   scene_->leftOut.empty() ? std::nullopt : std::optional(scene_->leftOut.front().point))
               : std::vector<WarningTexts::Line>{};
    if (planUnusable_) {
        warnings.insert(warnings.begin(), {tr("The bridge plan beside the drawing cannot be used: %1 It is kept aside "
                                              "(renamed .unusable) when the drawing is saved.")
                                               .arg(planProblem_),
                                           std::nullopt});
    }
    warnings_->setWarnings(warnings);
    warningsButton_->setText(warnings.size() == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings.size()));
    warningsButton_->setVisible(!warnings.empty());
}

QString StudioWindow::totalsText() const {
    if (!scene_) return input_.isEmpty() ? tr("Open a drawing: Ctrl+O, or drop it here.") : QString();
    const ConversionStats& s = scene_->stats;
    QString text = tr("%1, %2 bridged · %3 · %4 left out")
                       .arg(tr("%n entity(ies)", "", WarningTexts::pluralCount(scene_->entities)))
                       .arg(scene_->bridged)
                       .arg(tr("%n bridge(s)", "", WarningTexts::pluralCount(s.bridgesMade)))
                       .arg(s.bridgesLeftOut);
    if (!scene_->settings.bySize()) return text;
    // By part size: how many parts each class holds.
    QStringList classes;
    for (std::size_t k = 1; k <= scene_->settings.sizes.size(); ++k) {
        classes << tr("class %1: %2").arg(k).arg(s.partsByClass[k]);
    }
    classes << tr("no class: %1").arg(s.partsByClass[0]);
    return text + tr(" · parts by size: %1").arg(classes.join(tr(", ")));
}

void StudioWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dragged files counts, here and in dropEvent().
    if (!urls.isEmpty() && isDxfFile(urls.first())) event->acceptProposedAction();
}

void StudioWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !isDxfFile(urls.first())) return;
    event->acceptProposedAction();
    openFile(urls.first().toLocalFile());
}

}  // namespace talvor
