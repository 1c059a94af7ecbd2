/*
 * Runs the main window, tying the settings panel, the layer list and the drawing view to two job
 * runners: planner_ for previews and writer_ for files. Opening a drawing or changing a setting
 * leads to replan(), and planFinished() hands the new scene to the view. Saving and exporting pass
 * through startWrite() and end in writeFinished(). input_ is set as soon as a file is chosen, but
 * loaded_ and scene_ only once a plan has come back, and much of the code depends on that gap. The
 * store keeps option texts, window layout and recent files between runs.
 */
#include "studio_window.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "drawing_view.h"
#include "failure_message.h"
#include "file_identity.h"
#include "layers_panel.h"
#include "number_text.h"
#include "remembered_settings.h"
#include "settings_panel.h"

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

bool isDxfFile(const QUrl& url) {
    // Goes by the name alone; whether the content can be read is found out when the file is
    // loaded.
    return url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive);
}

}  // namespace

// An empty settingsFile uses the application's usual store, any other an INI file at that path.
// The build steps depend on their order: the menus need the actions, the docks need view_, and
// restoring needs the panel, the recent menu and the named docks and toolbar to exist.
StudioWindow::StudioWindow(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      store_(settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {
    setAcceptDrops(true);
    view_ = new DrawingView(this);
    setCentralWidget(view_);
    buildActions();
    buildMenus();
    buildDocks();
    buildStatusBar();
    replanTimer_.setSingleShot(true);
    replanTimer_.setInterval(kReplanDelayMs);
    connect(&replanTimer_, &QTimer::timeout, this, &StudioWindow::replan);
    // Both runners report to the same progress bar, so while both are at work it shows whichever
    // spoke last.
    connect(&planner_, &JobRunner::progress, this, &StudioWindow::showProgress);
    connect(&writer_, &JobRunner::progress, this, &StudioWindow::showProgress);
    connect(&planner_, &JobRunner::finished, this, &StudioWindow::planFinished);
    connect(&writer_, &JobRunner::finished, this, &StudioWindow::writeFinished);
    connect(view_, &DrawingView::cursorMoved, this, [this](QPointF at) {
        cursor_->setText(QStringLiteral("X %1  Y %2").arg(coordinate(at.x()), coordinate(at.y())));
    });
    restoreRemembered();
    updateTitleAndActions();
    updateTotals();
}

StudioWindow::~StudioWindow() {
    // The texts and layout are read from the widgets, so this has to happen while they still
    // exist; child widgets are deleted only after this body has run.
    remember();
    planner_.cancel();
    writer_.cancel();
}

void StudioWindow::buildActions() {
    const auto make = [this](const QString& text, std::initializer_list<QKeySequence> keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcuts(QList<QKeySequence>(keys));
        connect(action, &QAction::triggered, this, slot);
        // Adding the action to the window itself makes its shortcut work without relying on a menu
        // or toolbar.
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
    // The standard Quit key has no binding on some platforms, so Ctrl+Q is given as well.
    quitAction_ = make(tr("&Quit"), {QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)}, &QWidget::close);
    // Ctrl+= spares the user the Shift key on layouts where plus sits above the equals sign.
    zoomInAction_ = make(tr("Zoom &in"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                         [this] { view_->zoomIn(); });
    zoomOutAction_ = make(tr("Zoom &out"), {QKeySequence::ZoomOut}, [this] { view_->zoomOut(); });
    fitAction_ = make(tr("&Fit"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { view_->fit(); });
    replanAction_ = make(tr("&Update preview"), {QKeySequence::Refresh}, &StudioWindow::settingsApplied);
    defaultsAction_ = make(tr("Restore &defaults"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                           &StudioWindow::restoreDefaults);
    // panel_ is read when the action fires, not here: buildDocks() creates it only later.
    settingsFocusAction_ = make(tr("Go to the &settings"), {QKeySequence(Qt::Key_F6)}, [this] {
        panel_->field(OptionField::Width)->setFocus(Qt::ShortcutFocusReason);
    });
    viewFocusAction_ = make(tr("Go to the &drawing"), {QKeySequence(Qt::Key_F7)},
                            [this] { view_->setFocus(Qt::ShortcutFocusReason); });
    // Nothing is open yet. updateTitleAndActions() switches on the first three, jobStarted() the
    // last.
    for (QAction* action : {saveAction_, previewAction_, reportAction_, cancelAction_}) action->setEnabled(false);
}

void StudioWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(openAction_);
    recentMenu_ = file->addMenu(tr("Open &recent"));
    recentMenu_->setObjectName(QStringLiteral("recent"));
    file->addSeparator();
    file->addAction(saveAction_);
    file->addAction(previewAction_);
    file->addAction(reportAction_);
    file->addSeparator();
    file->addAction(cancelAction_);
    file->addAction(quitAction_);
    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    for (QAction* action : {zoomInAction_, zoomOutAction_, fitAction_, replanAction_}) viewMenu->addAction(action);
    viewMenu->addSeparator();
    viewMenu->addAction(settingsFocusAction_);
    viewMenu->addAction(viewFocusAction_);
    QMenu* settings = menuBar()->addMenu(tr("&Settings"));
    settings->addAction(defaultsAction_);

    QToolBar* tools = addToolBar(tr("Tools"));
    // saveState() and restoreState() identify a toolbar by this name.
    tools->setObjectName(QStringLiteral("tools"));
    for (QAction* action : {openAction_, saveAction_, fitAction_, zoomInAction_, zoomOutAction_}) tools->addAction(action);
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
    // Created without a parent: the scroll area takes ownership of the panel, and the dock of the
    // scroll area.
    panel_ = new SettingsPanel;
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel_);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, anything wider than the area would be cut off, so the minimum
    // holds the panel, the vertical bar and 8 pixels to spare.
    scroll->setMinimumWidth(panel_->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 8);
    addPanel(tr("Settings"), QStringLiteral("settings"), scroll, Qt::LeftDockWidgetArea);
    connect(panel_, &SettingsPanel::edited, this, &StudioWindow::settingsEdited);
    connect(panel_, &SettingsPanel::applied, this, &StudioWindow::settingsApplied);

    layers_ = new LayersPanel;
    QDockWidget* layersDock = addPanel(tr("Layers"), QStringLiteral("layers"), layers_, Qt::RightDockWidgetArea);
    // Hiding a layer goes straight to the view and does not plan the bridges again.
    connect(layers_, &LayersPanel::hiddenChanged, view_, &DrawingView::setHiddenLayers);
    resizeDocks({layersDock}, {180}, Qt::Horizontal);
}

void StudioWindow::buildStatusBar() {
    totals_ = new QLabel(this);
    cursor_ = new QLabel(this);
    cursor_->setMinimumWidth(220);
    progress_ = new QProgressBar(this);
    // Matches the permille that showProgress() receives.
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(200);
    progress_->hide();
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &StudioWindow::cancel);
    statusBar()->addWidget(totals_, 1);
    // Permanent widgets stay visible while a temporary message covers the totals.
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    statusBar()->addPermanentWidget(cursor_);
}

void StudioWindow::restoreRemembered() {
    panel_->setTexts(loadOptionTexts(*store_));
    // setTexts() is silent, so stored texts that are not valid are marked by this call.
    panel_->check();
    // With no usable stored geometry, as on a first start, restoreGeometry returns false and the
    // fixed size applies.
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
    panel_->setTexts(OptionTexts{});
    // setTexts() emits nothing, so the new preview has to be asked for here.
    settingsApplied();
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

void StudioWindow::openFile(const QString& path) {
    // The old drawing's state is dropped before replan() runs: with loaded_ false, the job is
    // announced as loading and its result is treated as a first plan. If the settings are not
    // valid, replan() starts nothing, but input_ stays set, so the next valid edit starts the
    // load.
    input_ = path;
    loaded_ = false;
    scene_.reset();
    view_->setScene(nullptr, true);
    layers_->setLayers({});
    store_->setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    addRecent(path);
    updateTitleAndActions();
    updateTotals();
    replan();
}

void StudioWindow::settingsEdited() {
    const OptionCheck check = panel_->check();
    if (check.settings && !input_.isEmpty()) {
        // Starting a running timer begins its wait again: edits at 0, 200 and 350 ms lead to one
        // plan at 650 ms.
        replanTimer_.start();
    } else {
        // An earlier valid edit may still be waiting; without this it would fire while the text is
        // unusable.
        replanTimer_.stop();
    }
    updateTotals();
}

void StudioWindow::settingsApplied() {
    // Enter does not wait for the delay, so a pending run is dropped in favour of the direct one.
    replanTimer_.stop();
    const OptionCheck check = panel_->check();
    updateTotals();
    if (check.settings) replan();
}

void StudioWindow::replan() {
    // Other methods call this directly, so a pending timer is stopped to keep it from planning the
    // same thing again.
    replanTimer_.stop();
    if (input_.isEmpty()) return;
    const OptionCheck check = panel_->check();
    // Nothing is announced here, since check() has just marked the fields; the last preview stays
    // up.
    if (!check.settings) return;
    saveOptionTexts(*store_, panel_->texts());
    planner_.start(Job{Job::Kind::Plan, *check.settings, input_.toStdString(), {}});
    jobStarted(loaded_ ? tr("Planning the bridges…") : tr("Loading %1…").arg(QFileInfo(input_).fileName()));
}

// A cancelled job never gets here: Cancel drops its result (see cancel()).
void StudioWindow::planFinished(const JobResult& result) {
    jobEnded();
    if (result.error) {
        // If the drawing never loaded, it is given up and saving is switched off again. A failure
        // after a successful load keeps input_ and the previous scene.
        if (!loaded_) {
            input_.clear();
            updateTitleAndActions();
        }
        showFailure(tr("The drawing cannot be shown"), failureMessage(*result.error));
        updateTotals();
        return;
    }
    // Read before loaded_ changes, so the view is told of a first scene once per opened file and
    // not on later plans.
    const bool first = !loaded_;
    loaded_ = true;
    scene_ = result.scene;
    panel_->setUnitText(unitText(scene_->stats.units));
    view_->setUnitText(unitText(scene_->stats.units));
    layers_->setLayers(scene_->layers);
    view_->setScene(scene_, first);
    updateTotals();
    emit planShown();
}

bool StudioWindow::busy() const { return planner_.busy() || writer_.busy(); }

void StudioWindow::cancel() {
    QString said;
    // One request cancels one job, writing first: if both are running, the plan goes on and
    // another Cancel is needed to stop it.
    if (writer_.busy()) {
        writer_.cancel();
        said = tr("Writing cancelled; nothing was written.");
    } else if (planner_.busy()) {
        planner_.cancel();
        // A cancelled load leaves no drawing behind, while a cancelled replan keeps the one on
        // show.
        if (!loaded_) input_.clear();
        said = loaded_ ? tr("Cancelled.") : tr("Loading cancelled.");
    }
    jobEnded();
    updateTitleAndActions();
    updateTotals();
    // Has to follow jobEnded(), which may clear the status bar and would wipe this message.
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

void StudioWindow::chooseSave() {
    if (input_.isEmpty()) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save bridged DXF"), suggestedOutput(input_),
                                                      tr("DXF drawings (*.dxf)"));
    if (!path.isEmpty()) saveTo(path);
}

void StudioWindow::chooseExport(Job::Kind kind) {
    if (input_.isEmpty()) return;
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

// True means that the job was started, not that the file exists; fileWritten or failed tells the
// outcome later. With no drawing open or a write still running it returns false without a message,
// while the other refusals explain themselves.
bool StudioWindow::startWrite(Job::Kind kind, const QString& path) {
    if (input_.isEmpty() || writer_.busy()) return false;
    const OptionCheck check = panel_->check();
    if (!check.settings) {
        showFailure(tr("Nothing was written"), tr("The settings are not valid: see the marked fields."));
        return false;
    }
    // Keeps the input from being overwritten. The suffix is already in place by now, so saving
    // plate.dxf under the name plate is caught too.
    if (sameFile(input_.toStdString(), path.toStdString())) {
        showFailure(tr("Nothing was written"), tr("%1 is the drawing itself; choose another name.").arg(path));
        return false;
    }
    // Uses the settings as the panel shows them now, so an edit still waiting for its preview is
    // already included in the file.
    writer_.start(Job{kind, *check.settings, input_.toStdString(), path.toStdString()});
    jobStarted(tr("Writing %1…").arg(QFileInfo(path).fileName()));
    // Comes after the start, when writer_ is busy, so that saving and exporting are switched off.
    updateTitleAndActions();
    return true;
}

void StudioWindow::writeFinished(const JobResult& result) {
    jobEnded();
    // Done before the error is looked at, so the title and actions are brought up to date after a
    // failed write as well.
    updateTitleAndActions();
    const QString path = QString::fromStdString(result.job.output);
    if (result.error) {
        showFailure(tr("Nothing was written"), failureMessage(*result.error));
        return;
    }
    store_->setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    // Shown after jobEnded(), which would otherwise clear it.
    statusBar()->showMessage(tr("Wrote %1").arg(path), 8000);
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
}

void StudioWindow::updateTotals() {
    totals_->setText(totalsText());
    QStringList warnings;
    // Without a scene the list stays empty, which also clears the tooltip of the previous drawing.
    if (scene_) {
        for (const std::string& warning : scene_->warnings) warnings << QString::fromStdString(warning);
    }
    totals_->setToolTip(warnings.join(QLatin1Char('\n')));
}

QString StudioWindow::totalsText() const {
    // Without a scene there are two cases: no file chosen, which shows the hint, and a chosen file
    // with no plan yet, which shows nothing.
    if (!scene_) return input_.isEmpty() ? tr("Open a drawing: Ctrl+O, or drop it here.") : QString();
    const ConversionStats& s = scene_->stats;
    return tr("%1 entities, %2 bridged · %3 bridges · %4 left out · %5 warnings")
        .arg(scene_->entities)
        .arg(scene_->bridged)
        .arg(s.bridgesMade)
        .arg(s.bridgesLeftOut)
        .arg(scene_->warnings.size());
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
