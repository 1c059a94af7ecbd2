#pragma once

#include <QMainWindow>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

#include "job_runner.h"
#include "option_texts.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace talvor {

class BridgeEditor;
class BridgeEdits;
class DrawingView;
class LayersPanel;
class PresetBar;
class SettingsPanel;
class WarningsPanel;

// The studio: open a drawing, see every bridge the settings give it, adjust
// them, and save the bridged DXF, the preview or the report. All work on a
// drawing runs on a worker thread, with progress and Cancel.
class StudioWindow : public QMainWindow {
    Q_OBJECT
public:
    // `settingsFile`: where to remember the settings, folders and geometry; empty:
    // the user's own place for them.
    explicit StudioWindow(const QString& settingsFile = {}, QWidget* parent = nullptr);
    ~StudioWindow() override;

    // Starts loading a drawing; the view shows it once planned.
    void openFile(const QString& path);
    // Start writing the bridged DXF, the SVG preview or the JSON report; false
    // (with a message) when there is nothing to write or the settings are not valid.
    bool saveTo(const QString& path);
    bool exportPreviewTo(const QString& path);
    bool exportReportTo(const QString& path);
    // Writes the bridge plan (the settings and the hand edits) beside the drawing.
    bool savePlan();

    const QString& input() const { return input_; }
    bool busy() const;
    QString totalsText() const;
    DrawingView* view() const { return view_; }
    QComboBox* drawingUnits() const { return drawingUnits_; }
    SettingsPanel* panel() const { return panel_; }
    LayersPanel* layers() const { return layers_; }
    WarningsPanel* warningsPanel() const { return warnings_; }
    PresetBar* presets() const { return presets_; }
    BridgeEdits* edits() const { return edits_; }
    BridgeEditor* editor() const { return editor_; }

    // What to do with hand edits not yet saved in a plan, before they would be lost.
    enum class UnsavedChoice { SavePlan, Discard, Cancel };
    // Asks the user by default; a test answers in its place.
    void setUnsavedQuestion(std::function<UnsavedChoice()> ask) { askUnsaved_ = std::move(ask); }
    bool handEditsUnsaved() const;

    // "<input>-bridged.dxf" beside the input.
    static QString suggestedOutput(const QString& input, const QString& ending = QStringLiteral("-bridged.dxf"));
    // `path` with ".dxf" added when it has another ending or none.
    static QString withDxfSuffix(const QString& path);

public slots:
    void cancel();
    void restoreDefaults();
    void replan();

signals:
    void planShown();
    void fileWritten(const QString& path);
    void failed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildDocks();
    QDockWidget* addPanel(const QString& title, const QString& name, QWidget* panel, Qt::DockWidgetArea area);
    void buildStatusBar();
    void restoreRemembered();
    void remember();
    void settingsEdited();
    void settingsApplied();
    void planFinished(const JobResult& result);
    void writeFinished(const JobResult& result);
    void showProgress(int permille);
    void jobStarted(const QString& what);
    void jobEnded();
    bool startWrite(Job::Kind kind, const QString& path);
    void showFailure(const QString& title, const QString& message);
    void addRecent(const QString& path);
    void rebuildRecent();
    void updateTitleAndActions();
    void updateTotals();
    void chooseOpen();
    void chooseSave();
    void chooseExport(Job::Kind kind);
    QString startFolder() const;
    // The panel's settings with the hand edits, as every job of the drawing takes them.
    std::optional<BridgeSettings> jobSettings();
    void takePlanRead(const PlanRead& read);
    void backToPrevious();
    void tellHandOverlaps(const PlanScene& before, const PlanScene& now);
    bool settingsWritable();
    void showDrawingUnits();
    int drawingUnitsShown() const;
    void setLayerBridged(const std::string& layer, bool bridged);
    static QString layersKey(const QString& drawing);
    void takeDrawingsLayers(const QString& from, const QString& to);

    std::unique_ptr<QSettings> store_;
    DrawingView* view_ = nullptr;
    SettingsPanel* panel_ = nullptr;
    LayersPanel* layers_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* cursor_ = nullptr;
    QToolButton* warningsButton_ = nullptr;
    QComboBox* drawingUnits_ = nullptr;  // what a drawing without units is in
    WarningsPanel* warnings_ = nullptr;
    PresetBar* presets_ = nullptr;
    QDockWidget* warningsDock_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* previewAction_ = nullptr;
    QAction* reportAction_ = nullptr;
    QAction* cancelAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    QAction* fitAction_ = nullptr;
    QAction* replanAction_ = nullptr;
    QAction* defaultsAction_ = nullptr;
    QAction* settingsFocusAction_ = nullptr;
    QAction* viewFocusAction_ = nullptr;
    QAction* savePlanAction_ = nullptr;
    QAction* marksAction_ = nullptr;
    QAction* legendAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    BridgeEdits* edits_ = nullptr;
    BridgeEditor* editor_ = nullptr;

    JobRunner planner_;  // plans for the view
    JobRunner writer_;   // files written
    QTimer replanTimer_;
    QString input_;
    bool loaded_ = false;  // the input's first plan is shown
    // The plan beside the drawing could not be used: it is kept aside before a new one is written.
    bool planUnusable_ = false;
    QString planProblem_;   // why, in words
    bool planRead_ = false;  // the plan beside the input was read by a plan of it
    QString keptAside_;  // where it was kept, to tell once the save is done
    // The hand edits as the plan beside the drawing holds them.
    std::vector<LockedContour> savedEdits_;
    std::function<UnsavedChoice()> askUnsaved_;
    UnsavedChoice askAboutUnsaved();
    // False where the user keeps the drawing open to go on with its edits.
    bool settleUnsavedEdits();
    bool keepUnusablePlan(const QString& path);
    // The plan beside the drawing written, without a word on success.
    bool writePlan();
    std::shared_ptr<const PlanScene> scene_;
    // The drawing shown while another loads, to go back to if it fails.
    struct Previous {
        QString input;
        std::shared_ptr<const PlanScene> scene;
        HandEdits edits;
        std::vector<LockedContour> savedEdits;
        bool planUnusable;
        QString planProblem;
    };
    std::optional<Previous> previous_;
};

}  // namespace talvor
