#include "studio_window.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "bridge_editor.h"
#include "bridge_edits.h"
#include "drawing_view.h"
#include "layers_panel.h"
#include "plan_file.h"
#include "plan_scene.h"
#include "preset_bar.h"
#include "presets.h"
#include "settings_panel.h"
#include "warnings_panel.h"
#include "studio_translation.h"

using talvor::OptionField;
using talvor::StudioWindow;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing two files
// proves nothing unless one is known to hold something.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A drawing of `lines` LINEs long enough for bridges: large enough to take a
// while to load when `lines` is large.
QString writeLines(const QString& path, int lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < lines; ++i) {
        // One horizontal LINE on layer CUT from (0, i) to (450, i): group codes 10 and 20 give the
        // start, 11 and 21 the end.
        text += "  0\r\nLINE\r\n  8\r\nCUT\r\n 10\r\n0\r\n 20\r\n" + QByteArray::number(i) + "\r\n 11\r\n450\r\n 21\r\n" +
                QByteArray::number(i) + "\r\n";
        // Written out whenever more than 1 MiB has gathered, so a drawing of 400000 lines never
        // sits in memory as a whole.
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    file.write(text);
    return path;
}

// Also finds boxes that are not modal, which QApplication::activeModalWidget() would miss.
bool anyMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) return true;
    }
    return false;
}

}  // namespace

class StudioTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString settingsFile() const { return dir_.filePath(QStringLiteral("studio.ini")); }
    // A fresh copy of a fixture in the test's folder: every save writes a plan
    // beside the drawing, which belongs there and not in the source tree.
    QString fixture(const char* name) const {
        const QString copy = dir_.filePath(QLatin1String(name));
        QFile::remove(copy);
        QFile::remove(QString::fromStdString(talvor::planPathFor(copy.toStdString())));
        QFile::copy(QStringLiteral(TALVOR_CURVE_FIXTURES "/") + QLatin1String(name), copy);
        return copy;
    }

    // Opens `path` and waits for its plan.
    static bool load(StudioWindow& window, const QString& path) {
        QSignalSpy shown(&window, &StudioWindow::planShown);
        window.openFile(path);
        return shown.wait(60000);
    }
    // talvor-cli --plan auto on `drawing` into `output`: its exit status.
    static int replayByCli(const QString& drawing, const QString& output) {
        QProcess cli;
        cli.start(QStringLiteral(TALVOR_CLI),
                  {QStringLiteral("--quiet"), QStringLiteral("--plan"), QStringLiteral("auto"), drawing, output});
        return cli.waitForFinished(20000) ? cli.exitCode() : -1;
    }
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // A rectangle of four LINEs on layer CUT, `header` before its ENTITIES; with
    // `handles`, the LINEs have handles 20 to 23.
    static bool writeRectangle(const QString& path, int width, int height, const QByteArray& header = {},
                               bool handles = false) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        QByteArray text = header + "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        const int corners[5][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            text += "  0\r\nLINE\r\n";
            if (handles) text += "  5\r\n" + QByteArray::number(0x20 + k, 16).toUpper() + "\r\n";
            text += "  8\r\nCUT\r\n 10\r\n" + QByteArray::number(corners[k][0]) + "\r\n 20\r\n" +
                    QByteArray::number(corners[k][1]) + "\r\n 11\r\n" + QByteArray::number(corners[k + 1][0]) +
                    "\r\n 21\r\n" + QByteArray::number(corners[k + 1][1]) + "\r\n";
        }
        return file.write(text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n") > 0;
    }

private slots:
    // Without this, a window would open with the settings that the test before it had stored.
    void init() { QFile::remove(settingsFile()); }

    // The studio's file is the command line's file, byte for byte, on the same settings.
    void savesWhatTheCommandLineWrites() {
        StudioWindow window(settingsFile());
        QVERIFY(load(window, fixture("contours.dxf")));
        QCOMPARE(window.windowTitle(), QStringLiteral("contours.dxf — Talvor Studio"));
        const QString before = window.totalsText();

        QSignalSpy shown(&window, &StudioWindow::planShown);
        talvor::OptionTexts texts = talvor::designDefaults();  // the command line's own defaults
        texts.kinds = talvor::CurveKinds::all();
        texts.contours = true;
        window.panel()->setTexts(texts);
        type(window.panel()->field(OptionField::Spacing), QStringLiteral("60"));  // planned after a pause
        QVERIFY(shown.wait(60000));
        QVERIFY(window.totalsText() != before);
        QVERIFY(!window.view()->scene()->bridges.empty());

        const QString saved = dir_.filePath(QStringLiteral("studio-bridged"));
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.saveTo(saved));
        QVERIFY(written.wait(60000));
        QCOMPARE(written.at(0).at(0).toString(), saved + QStringLiteral(".dxf"));

        const QString expected = dir_.filePath(QStringLiteral("cli.dxf"));
        QProcess cli;
        cli.start(QStringLiteral(TALVOR_CLI), {QStringLiteral("--quiet"), QStringLiteral("--entities"), QStringLiteral("all"),
                                               QStringLiteral("--contours"), QStringLiteral("--spacing"), QStringLiteral("60"),
                                               fixture("contours.dxf"), expected});
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(bytesOf(saved + QStringLiteral(".dxf")), bytesOf(expected));
        QVERIFY(!bytesOf(expected).isEmpty());
    }

    void exportsThePreviewAndTheReport() {
        StudioWindow window(settingsFile());
        QVERIFY(load(window, fixture("arcs.dxf")));
        // One spy serves both exports, since each wait() looks for a new signal. The second export
        // starts only after the first has been written.
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.exportPreviewTo(dir_.filePath(QStringLiteral("arcs.svg"))));
        QVERIFY(written.wait(60000));
        QVERIFY(window.exportReportTo(dir_.filePath(QStringLiteral("arcs.json"))));
        QVERIFY(written.wait(60000));
        // Only the nature of the content is checked: an XML declaration opens the picture, and the
        // report has an "entities" key.
        QVERIFY(bytesOf(dir_.filePath(QStringLiteral("arcs.svg"))).startsWith("<?xml"));
        QVERIFY(bytesOf(dir_.filePath(QStringLiteral("arcs.json"))).contains("\"entities\""));
    }

    void neverWritesOverTheInput() {
        const QString input = dir_.filePath(QStringLiteral("part.dxf"));
        // QFile::copy() does not replace an existing file and would fail on one left behind.
        QFile::remove(input);
        QVERIFY(QFile::copy(fixture("arcs.dxf"), input));
        StudioWindow window(settingsFile());
        QVERIFY(load(window, input));
        QSignalSpy failed(&window, &StudioWindow::failed);
        QVERIFY(!window.saveTo(dir_.filePath(QStringLiteral("part"))));  // ".dxf" added: the input
        // The refusal is immediate: the signal has been counted by the time saveTo() returns, with
        // no waiting.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(bytesOf(input), bytesOf(fixture("arcs.dxf")));
        QCOMPARE(StudioWindow::suggestedOutput(input), dir_.filePath(QStringLiteral("part-bridged.dxf")));
        // An existing suffix is recognised in either case and kept as it is. A different one is
        // not replaced but followed by ".dxf".
        QCOMPARE(StudioWindow::withDxfSuffix(QStringLiteral("a/b.DXF")), QStringLiteral("a/b.DXF"));
        QCOMPARE(StudioWindow::withDxfSuffix(QStringLiteral("a/b.dwg")), QStringLiteral("a/b.dwg.dxf"));
    }

    void aFailedLoadNamesFileAndLine() {
        const QString bad = QStringLiteral(TALVOR_FIXTURES "/bad-coordinate.dxf");
        StudioWindow window(settingsFile());
        QSignalSpy failed(&window, &StudioWindow::failed);
        window.openFile(bad);
        // wait() counts only signals that arrive after it begins, so this passes only if the
        // failure comes after openFile() has returned.
        QVERIFY(failed.wait(60000));
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(bad) && message.contains(QRegularExpression(QStringLiteral("\\d+"))),
                 qPrintable(message));
        // A failed load must leave the window as if nothing had been opened: no input and the bare
        // title.
        QVERIFY(window.input().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Talvor Studio"));
    }

    void opensADroppedFile() {
        StudioWindow window(settingsFile());
        window.show();
        QSignalSpy shown(&window, &StudioWindow::planShown);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fixture("polylines.dxf"))});
        // The events are sent by hand, so Qt does not hold back the drop when the enter is
        // refused; the test has to check the acceptance itself.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QVERIFY(shown.wait(60000));
        QCOMPARE(window.input(), fixture("polylines.dxf"));

        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(dir_.filePath(QStringLiteral("notes.txt")))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that the result depends on what the window does with the event and not
        // on the flag's starting value.
        refused.setAccepted(false);
        QApplication::sendEvent(&window, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // Cancelled, a load leaves no drawing open and a save leaves no file. The
    // drawing is large enough that neither ends before Cancel, even on a busy machine.
    void cancelsALongLoadAndALongSave() {
        // A folder of its own, so the listing at the end shows every file this test left behind.
        QTemporaryDir folder;
        const QString big = writeLines(folder.filePath(QStringLiteral("big.dxf")), 400000);
        StudioWindow window(settingsFile());
        QSignalSpy shown(&window, &StudioWindow::planShown);
        window.openFile(big);
        QVERIFY(window.busy());
        window.cancel();
        QVERIFY(!window.busy());
        QVERIFY(window.input().isEmpty());
        // Here the wait is meant to run out: a plan shown within half a second would come from the
        // cancelled load.
        QVERIFY(!shown.wait(500));

        // Saved while it loads: Cancel stops the writing first, then the loading.
        const QString out = folder.filePath(QStringLiteral("big-bridged.dxf"));
        window.openFile(big);
        // A save is accepted while the load still runs, so there are now two pieces of work to
        // cancel.
        QVERIFY(window.saveTo(out));
        window.cancel();
        // Still busy, because the first Cancel ended the save alone and the load goes on.
        QVERIFY(window.busy());
        window.cancel();
        QVERIFY(!window.busy());
        // Lets events run for a moment, so that a late write would have left its file before the
        // folder is checked.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(out));
        // Hidden files are listed too, which would reveal a temporary file left under another
        // name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.dxf")});
    }

    // A value that cannot be used is marked at its field, with no box in the way.
    void marksAnInvalidFieldWithoutAModalBox() {
        StudioWindow window(settingsFile());
        window.panel()->setTexts(talvor::designDefaults());
        window.show();
        QVERIFY(load(window, fixture("arcs.dxf")));
        QLineEdit* width = window.panel()->field(OptionField::Width);
        type(width, QStringLiteral("abc"));
        QTest::keyClick(width, Qt::Key_Return);
        QVERIFY(!width->styleSheet().isEmpty());
        QVERIFY(width->toolTip().startsWith(QStringLiteral("Not a number.")));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!anyMessageBox());

        QLineEdit* edge = window.panel()->field(OptionField::Edge);
        type(edge, QStringLiteral("1000"));  // too large, but judged once the width reads
        QVERIFY(edge->styleSheet().isEmpty());
        type(width, QStringLiteral("5"));
        QVERIFY(width->styleSheet().isEmpty());
        QVERIFY(edge->toolTip().startsWith(QStringLiteral("Too large: at most 97.5.")));
        QVERIFY(!window.saveTo(dir_.filePath(QStringLiteral("never.dxf"))));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("never.dxf"))));
    }

    // Tab walks the panel from top to bottom; Enter plans at once, with no pause.
    void tabFollowsThePanelAndEnterApplies() {
        StudioWindow window(settingsFile());
        window.panel()->setTexts(talvor::designDefaults());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(load(window, fixture("arcs.dxf")));
        const OptionField order[] = {OptionField::Width,      OptionField::Threshold1, OptionField::Threshold2,
                                     OptionField::Threshold3, OptionField::Threshold4, OptionField::Threshold5,
                                     OptionField::Edge};
        window.panel()->field(order[0])->setFocus();
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), window.panel()->field(order[i]));
        }
        QLineEdit* edge = window.panel()->field(OptionField::Edge);
        type(edge, QStringLiteral("30"));
        QVERIFY(!window.busy());  // a pause first while typing
        QTest::keyClick(edge, Qt::Key_Return);
        QVERIFY(window.busy());
        QSignalSpy shown(&window, &StudioWindow::planShown);
        QVERIFY(shown.wait(60000));
    }

    // A joined contour is drawn as held when any of its entities has a gap.
    // Bridges by hand, with the mouse: add on an edge, drag one round a corner onto
    // the next side, remove, undo and redo, select two and delete them, lock a
    // contour by count and send it back to the rule; the save holds the gaps
    // where they were put, the plan beside the drawing replays to the same bytes.
    void editsBridgesByHand() {
        const QString drawing = dir_.filePath(QStringLiteral("plate.dxf"));
        QVERIFY(writeRectangle(drawing, 200, 100, {}, true));
        StudioWindow window(settingsFile());
        talvor::OptionTexts texts;
        texts.contours = true;
        window.panel()->setTexts(texts);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(window, drawing));
        talvor::DrawingView* view = window.view();
        const auto pixel = [&](double x, double y) { return view->toPixel(QPointF(x, y)).toPoint(); };
        const auto bridges = [&] {
            const talvor::PlanScene* scene = view->scene();
            const talvor::LockedContour* locked = window.edits()->find(scene->contours.identity(0));
            return locked ? locked->bridges : std::vector<double>{};
        };
        const auto has = [&](double at) {
            const auto list = bridges();
            return std::any_of(list.begin(), list.end(), [&](double b) { return std::abs(b - at) < 1.0; });
        };
        const auto replanned = [&](auto act) {
            QSignalSpy shown(&window, &StudioWindow::planShown);
            act();
            return shown.wait(60000);
        };
        const std::size_t rule = view->scene()->bridges.size();  // 600 long: 4 bridges
        QCOMPARE(rule, std::size_t{4});

        // Add: a click near the bottom edge, 50 along it.
        QTest::keyClick(view, Qt::Key_A);
        QVERIFY(replanned([&] { QTest::mouseClick(view, Qt::LeftButton, {}, pixel(50, 0) + QPoint(0, 2)); }));
        QVERIFY(has(50));
        QCOMPARE(view->scene()->bridges.size(), rule + 1);
        QVERIFY(view->scene()->bridges.back().byHand || view->scene()->bridges.front().byHand);

        // Move: dragged from 50 along the bottom round the corner, 30 up the right side.
        QTest::keyClick(view, Qt::Key_M);
        QVERIFY(replanned([&] {
            QTest::mousePress(view, Qt::LeftButton, {}, pixel(50, 0));
            for (const QPoint p : {pixel(120, 0), pixel(199, 0), pixel(200, 10), pixel(200, 30)}) QTest::mouseMove(view, p);
            QTest::mouseRelease(view, Qt::LeftButton, {}, pixel(200, 30));
        }));
        QVERIFY(!has(50));
        QVERIFY(has(230));

        // Remove it; undo brings it back, redo takes it again.
        QTest::keyClick(view, Qt::Key_R);
        QVERIFY(replanned([&] { QTest::mouseClick(view, Qt::LeftButton, {}, pixel(200, 30)); }));
        QVERIFY(!has(230));
        QVERIFY(replanned([&] { QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier); }));
        QVERIFY(has(230));
        QVERIFY(replanned([&] { QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }));
        QVERIFY(!has(230));

        // Select two and delete them.
        const std::size_t before = bridges().size();
        QTest::keyClick(view, Qt::Key_S);
        const talvor::SceneMark first = view->scene()->bridges[0], second = view->scene()->bridges[1];
        QTest::mouseClick(view, Qt::LeftButton, {}, pixel(first.point.x, first.point.y));
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, pixel(second.point.x, second.point.y));
        QCOMPARE(view->selection().size(), std::size_t{2});
        QVERIFY(replanned([&] { QTest::keyClick(view, Qt::Key_Delete); }));
        QCOMPARE(bridges().size(), before - 2);

        // Locked by count, then back to the rule.
        QVERIFY(replanned([&] { window.editor()->lockWithCount(0, 3); }));
        QCOMPARE(bridges().size(), std::size_t{3});
        QCOMPARE(view->scene()->bridges.size(), std::size_t{3});
        QTest::mouseClick(view, Qt::LeftButton, {}, pixel(view->scene()->bridges[0].point.x, view->scene()->bridges[0].point.y));
        QVERIFY(replanned([&] { window.editor()->backToRuleAction()->trigger(); }));
        QVERIFY(bridges().empty());
        QCOMPARE(view->scene()->bridges.size(), rule);

        // One bridge, placed at 50 along the bottom: the saved gap is centred there.
        QVERIFY(replanned([&] { window.editor()->lockWithCount(0, 1); }));
        const talvor::SceneMark only = view->scene()->bridges.at(0);
        QTest::keyClick(view, Qt::Key_R);
        QVERIFY(replanned([&] { QTest::mouseClick(view, Qt::LeftButton, {}, pixel(only.point.x, only.point.y)); }));
        QVERIFY(bridges().empty());
        QCOMPARE(view->scene()->bridges.size(), std::size_t{0});  // locked with none: the part falls free
        QTest::keyClick(view, Qt::Key_A);
        QVERIFY(replanned([&] { QTest::mouseClick(view, Qt::LeftButton, {}, pixel(50, 0)); }));
        QCOMPARE(bridges().size(), std::size_t{1});
        const QString saved = dir_.filePath(QStringLiteral("plate-bridged.dxf"));
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.saveTo(saved));
        QVERIFY(written.wait(60000));
        const QString plan = dir_.filePath(QStringLiteral("plate.bridges.json"));
        QVERIFY(QFile::exists(plan));
        const QList<QByteArray> lines = bytesOf(saved).split('\n');
        std::vector<double> xs;  // the bottom edge's pieces' ends
        for (int k = 0; k + 1 < lines.size(); ++k) {
            if (lines[k].trimmed() == "10" || lines[k].trimmed() == "11") xs.push_back(lines[k + 1].trimmed().toDouble());
        }
        // The click's pixel, back in the drawing, projected onto the bottom edge.
        const double clicked = view->toDrawing(QPointF(pixel(50, 0))).x();
        bool centred = false;
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            centred = centred || (std::abs((xs[k] + xs[k + 1]) / 2 - clicked) < 1e-6 && std::abs(xs[k + 1] - xs[k] - 5) < 1e-9);
        }
        QVERIFY2(centred, "no gap of 5 centred where the click fell on the bottom edge");
        const QString replayed = dir_.filePath(QStringLiteral("cli-plate.dxf"));
        QCOMPARE(replayByCli(drawing, replayed), 0);
        QCOMPARE(bytesOf(replayed), bytesOf(saved));

        // Opened again, the plan beside it gives the same bridges.
        StudioWindow again(settingsFile());
        QVERIFY(load(again, drawing));
        QCOMPARE(again.edits()->edits()->locked.size(), std::size_t{1});
    }

    // A contour as the view edits it: the place a point means, the point a place
    // is, its corners and its identity, whichever way its entities run.
    void mapsAContourForEditing() {
        talvor::ContourMap map;
        const talvor::Vec2 corners[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
        double offset = 0;
        for (int k = 0; k < 4; ++k) {
            talvor::EntityReport report;
            const std::string handle = std::to_string(20 + k);
            report.handle = handle;
            report.layer = "CUT";
            report.contour = 0;
            report.contourClosed = true;
            report.contourOffset = offset;
            report.reversed = k == 2;  // drawn the other way, from its end
            const talvor::Vec2 a = corners[k], b = corners[(k + 1) % 4];
            report.outline = report.reversed ? std::vector<talvor::Vec2>{b, a} : std::vector<talvor::Vec2>{a, b};
            report.length = talvor::distance(a, b);
            offset += report.length;
            map.add(report);
        }
        QCOMPARE(map.length(0), 600.0);
        const auto hit = map.nearest({150, 99}, 5);
        QVERIFY(hit);
        QVERIFY(std::abs(hit->at - 350) < 1e-9);  // 200 + 100 + 50 along, on the side drawn backwards
        const talvor::Vec2 p = map.pointAt(0, 350);
        QVERIFY(std::abs(p.x - 150) < 1e-9 && std::abs(p.y - 100) < 1e-9);
        QVERIFY(!map.nearest({100, 50}, 5));
        const std::vector<double> turns = map.corners(0, 30);
        QVERIFY(std::any_of(turns.begin(), turns.end(), [](double at) { return std::abs(at - 300) < 1e-9; }));
        QCOMPARE(turns.size() >= 4, true);
        const talvor::ContourIdentity id = map.identity(0);
        QCOMPARE(id.handles, (std::vector<std::string>{"20", "21", "22", "23"}));
        QVERIFY(id.forward);
        QCOMPARE(id.length, 600.0);
    }

    // The day's small things: window keys work from a field, a failed open keeps
    // the drawing that was open, the legend stays clear of a fitted drawing that
    // refits with the window, the cursor names its unit and goes with the mouse,
    // and an invalid field says so before any file is asked for.
    void keepsTheSmallThingsRight() {
        StudioWindow window(settingsFile());
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(window, fixture("contours.dxf")));
        talvor::DrawingView* view = window.view();

        const talvor::PlanScene* scene = view->scene();
        const QRectF drawn = QRectF(view->toPixel(QPointF(scene->minX, scene->maxY)),
                                    view->toPixel(QPointF(scene->maxX, scene->minY))).normalized();
        QVERIFY(!drawn.intersects(view->legendRect()));
        const double before = view->unitsPerPixel();
        window.resize(700, 500);
        QTRY_VERIFY(view->unitsPerPixel() != before);
        QVERIFY(view->fitted());
        view->zoomIn();
        const double zoomed = view->unitsPerPixel();
        window.resize(900, 600);
        QTest::qWait(50);
        QCOMPARE(view->unitsPerPixel(), zoomed);

        auto* cursor = window.findChild<QLabel*>(QStringLiteral("cursor"));
        QTest::mouseMove(view, QPoint(200, 200));
        const QString unitWord = cursor->text().section(QLatin1Char(' '), -1);
        QVERIFY2(!unitWord.isEmpty() && unitWord.at(0).isLetter(), qPrintable(cursor->text()));  // "m": $INSUNITS 6
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        QVERIFY(cursor->text().isEmpty());

        // A drawing that fails to load leaves the one open, and the recent list, as they were.
        const QString broken = dir_.filePath(QStringLiteral("broken.dxf"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1,5\r\n");
        }
        QSignalSpy failed(&window, &StudioWindow::failed);
        window.openFile(broken);
        QVERIFY(failed.wait(60000));
        QCOMPARE(window.input(), fixture("contours.dxf"));
        QCOMPARE(view->scene(), scene);
        const QList<QAction*> recent = window.findChild<QMenu*>(QStringLiteral("recent"))->actions();
        QCOMPARE(recent.size(), 1);
        for (QWidget* box : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(box)) box->close();
        }
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // An invalid field: the view says it is out of date, and Save says why before asking for a name.
        type(window.panel()->field(OptionField::Width), QStringLiteral("x"));
        QVERIFY(view->outOfDate());
        failed.clear();
        QTest::keyClick(window.panel()->field(OptionField::Width), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(failed.size(), 1);
        type(window.panel()->field(OptionField::Width), QStringLiteral("5"));

        // Ctrl+E from a field opens the export; Ctrl+Q from a field quits.
        bool asked = false;
        QTimer::singleShot(200, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        QTest::keyClick(window.panel()->field(OptionField::Width), Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(asked);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.panel()->field(OptionField::Width), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
    }

    // The view draws the pieces as they are written: each gap a gap of its length,
    // also one over a closed entity's start.
    void drawsThePiecesWithTheirGaps() {
        talvor::SceneBuilder builder;
        talvor::EntityReport line;
        line.layer = "CUT";
        line.fate = talvor::EntityFate::Bridged;
        line.length = 300;
        line.outline = {{0, 0}, {300, 0}};
        line.gaps = {{37.5, 42.5, {37.5, 0}, {42.5, 0}}, {257.5, 262.5, {257.5, 0}, {262.5, 0}}};
        builder.entity(line);
        talvor::EntityReport square;  // a closed polyline of 400, a gap over its start
        square.layer = "CUT";
        square.fate = talvor::EntityFate::Bridged;
        square.closed = true;
        square.length = 400;
        square.outline = {{0, 10}, {100, 10}, {100, 110}, {0, 110}, {0, 10}};
        square.gaps = {{197.5, 202.5, {}, {}}, {397.5, 402.5, {}, {}}};
        builder.entity(square);
        const talvor::PlanScene scene = builder.finish({}, {});
        const auto end = [&](const talvor::ScenePath& p, bool last) {
            const talvor::ScenePoint q = scene.points[p.first + (last ? p.count - 1 : 0)];
            return QPointF(q.x + scene.origin.x, q.y + scene.origin.y);
        };
        QCOMPARE(scene.paths.size(), std::size_t{3 + 2});
        QCOMPARE(end(scene.paths[0], true), QPointF(37.5, 0));
        QCOMPARE(end(scene.paths[1], false), QPointF(42.5, 0));
        QCOMPARE(end(scene.paths[2], false), QPointF(262.5, 0));
        QCOMPARE(end(scene.paths[3], false), QPointF(2.5, 10));    // after the gap over the start
        QCOMPARE(end(scene.paths[3], true), QPointF(100, 107.5));  // 197.5 along: 2.5 before the corner at 200
        QCOMPARE(end(scene.paths[4], false), QPointF(97.5, 110));
        QCOMPARE(end(scene.paths[4], true), QPointF(0, 12.5));     // 2.5 before the start again
        QCOMPARE(scene.entities, std::uint64_t{2});
    }

    void drawsAHeldContourAsBridged() {
        talvor::SceneBuilder builder;
        const auto tell = [&](talvor::EntityFate fate, std::optional<std::uint32_t> contour, std::string_view block,
                              double x) {
            talvor::EntityReport report;
            report.layer = "CUT";
            report.block = block;
            report.fate = fate;
            report.contour = contour;
            report.outline = {{x, 0}, {x + 1, 2}};
            builder.entity(report);
        };
        tell(talvor::EntityFate::NoBridge, 0, {}, 0);
        tell(talvor::EntityFate::Bridged, 0, {}, 1);
        tell(talvor::EntityFate::NoBridge, 1, {}, 2);
        tell(talvor::EntityFate::NoBridge, std::nullopt, {}, 3);
        tell(talvor::EntityFate::Bridged, 2, "PART", 50);  // a block definition: drawn where inserted
        const talvor::PlanScene scene = builder.finish({}, {});
        QCOMPARE(scene.paths.size(), std::size_t{4});
        QCOMPARE(scene.paths[0].fate, talvor::EntityFate::Bridged);
        QCOMPARE(scene.paths[2].fate, talvor::EntityFate::NoBridge);
        QCOMPARE(scene.paths[3].fate, talvor::EntityFate::NoBridge);
        // The block's entity counts once a placed part (once here), as the run counts its bridges.
        QCOMPARE(scene.entities, std::uint64_t{5});
        QCOMPARE(scene.bridged, std::uint64_t{2});
        QCOMPARE(scene.maxX, 4.0);
        QCOMPARE(scene.maxY, 2.0);
    }

    void remembersTheSettingsUntilRestoredToDefaults() {
        {
            // Each window sits in a block of its own, so that it is destroyed, and its settings
            // are stored, before the next one reads the file.
            StudioWindow window(settingsFile());
            talvor::OptionTexts texts;
            texts.bridge.width = "3";
            texts.kinds = talvor::CurveKinds::all();
            texts.skipHoles = true;
            texts.layers = "CUT*";
            window.panel()->setTexts(texts);
            window.resize(900, 700);
        }
        {
            StudioWindow window(settingsFile());
            const talvor::OptionTexts texts = window.panel()->texts();
            QCOMPARE(QString::fromStdString(texts.bridge.width), QStringLiteral("3"));
            QVERIFY(texts.kinds == talvor::CurveKinds::all());
            QVERIFY(texts.skipHoles);
            QCOMPARE(QString::fromStdString(texts.layers), QStringLiteral("CUT*"));
            QCOMPARE(window.size(), QSize(900, 700));
            // The defaults have to reach the file too, since the next window is expected to open
            // with them.
            window.restoreDefaults();
        }
        {
            StudioWindow window(settingsFile());
            QCOMPARE(QString::fromStdString(window.panel()->texts().bridge.width), QStringLiteral("5"));
            QVERIFY(window.panel()->texts().kinds == talvor::CurveKinds::lineOnly());
            // Loaded for the sake of the last window, which must find this file in its list of
            // recent ones.
            QVERIFY(load(window, fixture("arcs.dxf")));
        }
        StudioWindow window(settingsFile());
        const QList<QAction*> recent = window.findChild<QMenu*>(QStringLiteral("recent"))->actions();
        // Exactly one entry, because init() removed the settings file and this test has loaded a
        // single drawing.
        QCOMPARE(recent.size(), 1);
        QVERIFY(recent.at(0)->text().endsWith(fixture("arcs.dxf")));
    }

    void hidesALayerAndZoomsAtTheCursor() {
        StudioWindow window(settingsFile());
        window.show();
        QVERIFY(load(window, fixture("contours.dxf")));
        QVERIFY(window.layers()->count() >= 2);
        talvor::DrawingView* view = window.view();
        // A point away from the centre, where a zoom that ignored the cursor would be noticed; at
        // the centre it would pass.
        const QPointF at(view->width() / 4.0, view->height() / 3.0);
        const QPointF under = view->toDrawing(at);
        const double scale = view->unitsPerPixel();
        view->zoomBy(2, at);
        QCOMPARE(view->unitsPerPixel(), scale / 2);
        // The point of the drawing under the cursor must stay there. The tolerance grows with the
        // coordinate, as rounding errors do.
        QVERIFY(std::abs(view->toDrawing(at).x() - under.x()) < 1e-9 * (1 + std::abs(under.x())));
        view->fit();
        // The view was fitted when the drawing appeared, so fitting again must restore the first
        // scale exactly.
        QCOMPARE(view->unitsPerPixel(), scale);
        window.layers()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(window.layers()->hidden().size(), std::size_t{1});
    }

    // Drawn on the worker thread, a picture follows the view it was asked for.
    void drawsALargeSceneInTheBackground() {
        StudioWindow window(settingsFile());
        window.show();
        QVERIFY(load(window, fixture("contours.dxf")));
        talvor::DrawingView* view = window.view();
        // With the limit at 0 even this small drawing is handed to the worker thread, so no large
        // one is needed.
        view->setBackgroundFrom(0);
        QSignalSpy ready(view, &talvor::DrawingView::pictureReady);
        view->zoomIn();
        // Unlike update(), repaint() paints before it returns. The picture for the new zoom is
        // only asked for at that point and cannot be current yet.
        view->repaint();
        QVERIFY(!view->pictureCurrent());
        QVERIFY(ready.wait(20000));
        view->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(view->pictureCurrent(), 20000);
        QVERIFY(!view->grab().toImage().isNull());
    }

    // The warnings panel words every warning in the window's language, naming its
    // controls and never an option of the command line; the status bar counts them.
    void listsTheWarningsInTheWindowsLanguage() {
        for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese, QLocale::Japan)}) {
            talvor::installStudioTranslation(*QCoreApplication::instance(), locale);
            {
                StudioWindow window(settingsFile());
                talvor::OptionTexts texts;
                texts.contours = true;  // LINEs only: the drawing's arcs are a kind not chosen
                window.panel()->setTexts(texts);
                QVERIFY(load(window, fixture("contours.dxf")));
                const QStringList warnings = window.warningsPanel()->warnings();
                QVERIFY(!warnings.isEmpty());
                const bool japanese = locale.language() == QLocale::Japanese;
                QVERIFY2(std::any_of(warnings.begin(), warnings.end(),
                                     [&](const QString& w) { return w.contains(japanese ? QStringLiteral("「種類」") : QStringLiteral("under Kinds")); }),
                         qPrintable(warnings.join(QLatin1Char('\n'))));
                for (const QString& w : warnings) QVERIFY2(!w.contains(QStringLiteral("--")), qPrintable(w));
                // The free ends' warning points at one: a click there centres the view on it.
                talvor::WarningsPanel* panel = window.warningsPanel();
                const auto* end = window.view()->scene()->freeEnds.empty() ? nullptr : &window.view()->scene()->freeEnds.front();
                for (int k = 0; end && k < panel->count(); ++k) {
                    if (!panel->item(k)->data(Qt::UserRole).isValid()) continue;
                    emit panel->itemClicked(panel->item(k));
                    QVERIFY(std::abs(window.view()->centre().x() - end->x) < 1e-6);
                }
                const auto* button = window.findChild<QToolButton*>(QStringLiteral("warnings"));
                QVERIFY(button && button->isVisibleTo(&window));
                QVERIFY(button->text().contains(QString::number(warnings.size())));
            }
            for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    }

    // One of a thing is one, in English; the drawing's units are words, in both languages.
    void countsInTheRightNumber() {
        talvor::installStudioTranslation(*QCoreApplication::instance(), QLocale(QLocale::English, QLocale::UnitedStates));
        talvor::ConversionStats stats;
        stats.bridgesLeftOut = 1;
        stats.handBridgesMerged = 2;
        stats.units = 1;
        stats.longestCut = 3;
        talvor::BridgeSettings settings;
        settings.cornerClearance = 2;
        using talvor::WarningKind;
        using talvor::WarningTexts;
        QCOMPARE(WarningTexts::text(WarningKind::AtCorners, stats, settings),
                 QStringLiteral("1 bridge left out: no place on its stretch keeps the Corner clearance (2)."));
        QCOMPARE(WarningTexts::text(WarningKind::HandMerged, stats, settings),
                 QStringLiteral("2 bridges placed by hand overlap others: each is cut as one gap with them."));
        QVERIFY2(WarningTexts::text(WarningKind::BelowThreshold, stats, settings).contains(QStringLiteral("(inches)")),
                 qPrintable(WarningTexts::text(WarningKind::BelowThreshold, stats, settings)));
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

    // Lengths in the chosen unit: a preset in mm on an inch drawing cuts gaps of its
    // width in mm; a drawing without units is taken as mm, with a notice. Presets
    // saved, picked, exported, imported; the built-in ones stay.
    void keepsPresetsInTheirUnit() {
        const auto rectangle = [&](const QString& name, const QByteArray& header) {  // 10 by 5 inches
            const QString path = dir_.filePath(name);
            return writeRectangle(path, 10, 5, header) ? path : QString();
        };
        const QString inches = rectangle(QStringLiteral("inches.dxf"),
                                         "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$INSUNITS\r\n 70\r\n1\r\n  0\r\nENDSEC\r\n");
        StudioWindow window(settingsFile());
        QCOMPARE(window.presets()->list()->currentText(), QStringLiteral("Sheet parts"));  // the first start's
        QVERIFY(window.panel()->texts().unit == talvor::LengthUnit::Millimetre);
        QVERIFY(load(window, inches));
        const QString saved = dir_.filePath(QStringLiteral("inches-bridged.dxf"));
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.saveTo(saved));
        QVERIFY(written.wait(60000));
        const QList<QByteArray> lines = bytesOf(saved).split('\n');
        std::vector<double> xs;  // the bottom edge's pieces' x, in order
        for (int k = 0; k + 1 < lines.size(); ++k) {
            if ((lines[k].trimmed() == "10" || lines[k].trimmed() == "11") && k + 3 < lines.size() &&
                lines[k + 3].trimmed().toDouble() == 0) {
                xs.push_back(lines[k + 1].trimmed().toDouble());
            }
        }
        bool gap = false;
        for (std::size_t k = 1; k + 1 < xs.size(); k += 2) gap = gap || std::abs(xs[k + 1] - xs[k] - 2 / 25.4) < 1e-9;
        QVERIFY2(gap, "no gap of 2 mm (2 / 25.4 inches) on the bottom edge");

        const QString plain = rectangle(QStringLiteral("plain.dxf"), {});
        QVERIFY(load(window, plain));
        const QStringList warnings = window.warningsPanel()->warnings();
        QVERIFY2(std::any_of(warnings.begin(), warnings.end(),
                             [](const QString& w) { return w.contains(QStringLiteral("taken as millimetres")); }),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
        // Said otherwise for this drawing: inches, kept for it.
        QComboBox* units = window.drawingUnits();
        QVERIFY(units->isEnabled());
        {
            QSignalSpy replanned(&window, &StudioWindow::planShown);
            units->setCurrentIndex(units->findData(1));
            emit units->activated(units->currentIndex());
            QVERIFY(replanned.wait(60000));
        }
        const QStringList inInches = window.warningsPanel()->warnings();
        QVERIFY2(std::any_of(inInches.begin(), inInches.end(), [](const QString& w) { return w.contains(QStringLiteral("taken as inches")); }),
                 qPrintable(inInches.join(QLatin1Char('\n'))));
        QVERIFY(load(window, inches));
        QVERIFY(!window.drawingUnits()->isEnabled());  // it names its own

        talvor::PresetBar* presets = window.presets();
        type(window.panel()->field(OptionField::Width), QStringLiteral("3"));
        QVERIFY(presets->saveAs(QStringLiteral("steel 3 mm")));
        QCOMPARE(presets->list()->currentText(), QStringLiteral("steel 3 mm"));
        const QString exported = dir_.filePath(QStringLiteral("steel.json"));
        QVERIFY(presets->exportCurrent(exported));
        QVERIFY(presets->renameCurrent(QStringLiteral("steel 3")));
        QVERIFY(presets->list()->findText(QStringLiteral("steel 3 mm")) < 0);
        QVERIFY(presets->deleteCurrent());
        QVERIFY(presets->list()->findText(QStringLiteral("steel 3")) < 0);
        window.presets()->list()->setCurrentIndex(window.presets()->list()->findText(QStringLiteral("Design defaults")));
        QVERIFY(!presets->deleteCurrent());  // a built-in one stays
        QSignalSpy shown(&window, &StudioWindow::planShown);
        QVERIFY(presets->importFrom(exported));  // picked at once
        QCOMPARE(presets->list()->currentText(), QStringLiteral("steel 3 mm"));
        QCOMPARE(QString::fromStdString(window.panel()->texts().bridge.width), QStringLiteral("3"));
        QVERIFY(shown.wait(60000));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);  // a preset picked is an undo step
        QCOMPARE(QString::fromStdString(window.panel()->texts().bridge.width), QStringLiteral("3"));
    }

    // The Unit box keeps what the lengths measure (an undo step); texts that are
    // no number are left as typed; "drawing units" converts where the drawing names its own.
    void convertsTheLengthsWithTheUnit() {
        const QString inches = dir_.filePath(QStringLiteral("in-units.dxf"));
        QVERIFY(writeRectangle(inches, 10, 5,
                               "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$INSUNITS\r\n 70\r\n1\r\n  0\r\nENDSEC\r\n"));
        StudioWindow window(settingsFile());
        talvor::SettingsPanel* panel = window.panel();
        QVERIFY(load(window, inches));
        type(panel->field(OptionField::Width), QStringLiteral("2"));
        type(panel->field(OptionField::Kerf), QStringLiteral("x"));
        const auto texts = [&] {
            const talvor::OptionTexts t = panel->texts();
            return QStringList{QString::fromStdString(t.bridge.width), QString::fromStdString(t.bridge.thresholds[0]),
                               QString::fromStdString(t.bridge.kerf), QString::fromStdString(t.cornerAngle)};
        };
        const QStringList typed = texts();
        QCOMPARE(typed, (QStringList{"2", "20", "x", "30"}));  // the first start's preset: Sheet parts
        panel->unit()->setCurrentIndex(1);
        QCOMPARE(texts(), (QStringList{"0.0787401574803", "0.787401574803", "x", "30"}));
        panel->unit()->setCurrentIndex(0);
        QCOMPARE(texts(), typed);  // back without a trace of rounding
        panel->unit()->setCurrentIndex(2);  // the drawing's inches
        QCOMPARE(texts().first(), QStringLiteral("0.0787401574803"));
        window.edits()->stack()->undo();
        QCOMPARE(texts(), typed);
        QCOMPARE(panel->unit()->currentIndex(), 0);
        window.edits()->stack()->undo();
        QCOMPARE(panel->unit()->currentIndex(), 1);
        QCOMPARE(texts().first(), QStringLiteral("0.0787401574803"));
    }

    // The Rule box and the size classes' table: each change an undo step, the
    // classes in the unit chosen, the thresholds out of use by part size.
    void choosesTheRuleAndItsClasses() {
        const QString drawing = dir_.filePath(QStringLiteral("sized.dxf"));
        QVERIFY(writeRectangle(drawing, 50, 40));
        StudioWindow window(settingsFile());
        talvor::SettingsPanel* panel = window.panel();
        QVERIFY(load(window, drawing));
        const int steps = window.edits()->stack()->count();
        panel->rule()->setCurrentIndex(1);
        QCOMPARE(panel->texts().rule, talvor::BridgeRule::Size);
        QVERIFY(!panel->field(OptionField::Threshold1)->isEnabled());
        auto* add = panel->findChild<QPushButton*>(QStringLiteral("sizesAdd"));
        QVERIFY(add);
        add->click();
        QCOMPARE(panel->texts().sizes, std::string("100x100:1"));
        panel->sizes()->item(0, 1)->setText(QStringLiteral("2"));
        panel->sizes()->item(0, 2)->setText(QStringLiteral("1.5"));
        QCOMPARE(panel->texts().sizes, std::string("100x100:2@1.5"));
        QCOMPARE(window.edits()->stack()->count(), steps + 4);
        QVERIFY(panel->check().settings.has_value());
        panel->unit()->setCurrentIndex(1);  // mm to inches: the box and the width in inches, the area squared
        QCOMPARE(QString::fromStdString(panel->texts().sizes), QStringLiteral("3.937007874016x3.937007874016:2@0.0590551181102"));
        window.edits()->stack()->undo();
        QCOMPARE(panel->texts().sizes, std::string("100x100:2@1.5"));
        panel->sizes()->item(0, 1)->setText(QStringLiteral("7"));
        QVERIFY(!panel->check().settings.has_value());  // no class of seven bridges
        for (int k = 0; k < 5; ++k) window.edits()->stack()->undo();
        QCOMPARE(panel->texts().rule, talvor::BridgeRule::Length);
        QCOMPARE(panel->texts().sizes, std::string());
    }

    // A plan edit of a contour the drawing no longer has: named by its place in
    // the Warnings panel, which centres the view there; the rest is bridged by the rule.
    void namesAnEditThatMatchesNothing() {
        const QString drawing = dir_.filePath(QStringLiteral("changed.dxf"));
        QVERIFY(writeRectangle(drawing, 300, 200));
        {
            QFile plan(QString::fromStdString(talvor::planPathFor(drawing.toStdString())));
            QVERIFY(plan.open(QIODevice::WriteOnly));
            plan.write(R"({"format":"talvor bridge plan","version":1,"settings":{"contours":true},"contours":[)"
                       R"({"bridges":[40.0],"forward":true,"handles":null,"kind":"LINE","layer":"CUT",)"
                       R"("length":450.0,"start":[1000.0,500.0]}]})");
        }
        StudioWindow window(settingsFile());
        window.panel()->setTexts([] {
            talvor::OptionTexts t;
            t.contours = true;
            return t;
        }());
        QVERIFY(load(window, drawing));
        talvor::WarningsPanel* panel = window.warningsPanel();
        int named = -1;
        for (int k = 0; k < panel->count(); ++k) {
            if (panel->item(k)->text().contains(QStringLiteral("on layer CUT at (1000, 500), 450 long"))) named = k;
        }
        QVERIFY2(named >= 0, qPrintable(panel->warnings().join(QLatin1Char('\n'))));
        QSignalSpy chosen(panel, &talvor::WarningsPanel::placeChosen);
        emit panel->itemClicked(panel->item(named));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toPointF(), QPointF(1000, 500));
        QVERIFY(window.panel()->texts().contours);
        QVERIFY(window.totalsText().contains(QStringLiteral("4 bridged")));
        QCOMPARE(window.view()->unitText(), QStringLiteral("mm"));  // as chosen for a drawing that names none
    }

    // The preset box says when the settings are no longer the preset's, and keeps
    // its choice for the next start.
    void saysWhenThePresetChanged() {
        {
            StudioWindow window(settingsFile());
            QComboBox* list = window.presets()->list();
            QCOMPARE(list->currentText(), QStringLiteral("Sheet parts"));
            type(window.panel()->field(OptionField::Width), QStringLiteral("3"));
            QCOMPARE(list->currentText(), QStringLiteral("Sheet parts (changed)"));
            type(window.panel()->field(OptionField::Width), QStringLiteral("2"));
            QCOMPARE(list->currentText(), QStringLiteral("Sheet parts"));
            list->setCurrentIndex(list->findData(QStringLiteral("Design defaults")));
            emit list->activated(list->currentIndex());
            QCOMPARE(list->currentText(), QStringLiteral("Design defaults"));
            type(window.panel()->field(OptionField::Kerf), QStringLiteral("0.2"));
            QCOMPARE(list->currentText(), QStringLiteral("Design defaults (changed)"));
            QVERIFY(window.close());
        }
        StudioWindow again(settingsFile());
        QCOMPARE(again.presets()->list()->currentText(), QStringLiteral("Design defaults (changed)"));
        QCOMPARE(again.presets()->chosenName(), QStringLiteral("Design defaults"));
    }

    // A drawing without units, said to be in inches, with an unusable plan beside
    // it: the plan is kept aside, and the save's own plan replays in inches.
    void keepsAnUnusablePlanAsideAndSavesTheUnitsChosen() {
        const QString drawing = dir_.filePath(QStringLiteral("unitless.dxf"));
        QVERIFY(writeRectangle(drawing, 10, 5));
        const QString plan = dir_.filePath(QStringLiteral("unitless.bridges.json"));
        QFile::remove(plan);
        QFile::remove(plan + QStringLiteral(".unusable"));
        {
            QFile file(plan);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"format\": 1}");
        }
        StudioWindow window(settingsFile());
        QVERIFY(load(window, drawing));
        QVERIFY(window.warningsPanel()->warnings().first().startsWith(
            QStringLiteral("The bridge plan beside the drawing cannot be used:")));
        QComboBox* units = window.drawingUnits();
        {
            QSignalSpy replanned(&window, &StudioWindow::planShown);
            units->setCurrentIndex(units->findData(1));
            emit units->activated(units->currentIndex());
            QVERIFY(replanned.wait(60000));
        }
        const QString saved = dir_.filePath(QStringLiteral("unitless-bridged.dxf"));
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.saveTo(saved));
        QVERIFY(written.wait(60000));
        QCOMPARE(bytesOf(plan + QStringLiteral(".unusable")), QByteArray("{\"format\": 1}"));
        QVERIFY(bytesOf(plan).contains("\"drawingUnits\":\"in\""));
        const QString replayed = dir_.filePath(QStringLiteral("unitless-cli.dxf"));
        QCOMPARE(replayByCli(drawing, replayed), 0);
        QCOMPARE(bytesOf(replayed), bytesOf(saved));
    }

    // A hand bridge over another is one gap, and one that takes the whole contour
    // leaves it whole: the status bar says so as it happens.
    void saysWhenHandBridgesOverlap() {
        StudioWindow window(settingsFile());
        const QString drawing = dir_.filePath(QStringLiteral("overlaps.dxf"));  // in mm: 2 mm bridges
        QVERIFY(writeRectangle(drawing, 300, 200));
        QVERIFY(load(window, drawing));
        {
            QSignalSpy shown(&window, &StudioWindow::planShown);
            window.editor()->lockWithCount(0, 2);
            QVERIFY(shown.wait(60000));
        }
        // Its menu tells the count it has now.
        QCOMPARE(window.editor()->menuFor(0)->actions().at(1)->menu()->title(), QStringLiteral("Bridges: 2"));
        talvor::LockedContour locked = window.edits()->edits()->locked.front();
        const auto place = [&](std::vector<double> bridges) {
            locked.bridges = std::move(bridges);
            QSignalSpy shown(&window, &StudioWindow::planShown);
            window.edits()->setBridges(QStringLiteral("test"), {locked});
            return shown.wait(60000);
        };
        const double at = locked.bridges.front();
        QVERIFY(place({at, at + 1}));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("cut as one gap")),
                 qPrintable(window.statusBar()->currentMessage()));
        std::vector<double> everywhere;
        for (double x = 0; x <= locked.identity.length; x += 1) everywhere.push_back(x);
        QVERIFY(place(everywhere));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("left whole")),
                 qPrintable(window.statusBar()->currentMessage()));
    }

    // Hand edits not in a plan yet are never thrown away without a question:
    // on Open, on quit (Ctrl+Q closes the window too).
    void asksBeforeHandEditsAreLost() {
        StudioWindow window(settingsFile());
        const QString drawing = fixture("contours.dxf");
        QVERIFY(load(window, drawing));
        {
            QSignalSpy shown(&window, &StudioWindow::planShown);
            window.editor()->lockWithCount(0, 2);
            QVERIFY(shown.wait(60000));
        }
        QVERIFY(window.handEditsUnsaved());
        int asked = 0;
        auto answer = StudioWindow::UnsavedChoice::Cancel;
        window.setUnsavedQuestion([&] {
            ++asked;
            return answer;
        });
        window.openFile(fixture("arcs.dxf"));
        QCOMPARE(window.input(), drawing);  // cancelled: the drawing and its edits stay
        QVERIFY(!window.close());
        QCOMPARE(asked, 2);
        answer = StudioWindow::UnsavedChoice::SavePlan;
        QVERIFY(window.close());
        QCOMPARE(asked, 3);
        QVERIFY(!window.handEditsUnsaved());
        QVERIFY(bytesOf(QString::fromStdString(talvor::planPathFor(drawing.toStdString()))).contains("\"bridges\""));
    }

    // Inserts drawn in place, turned, scaled and mirrored, a block's bridges once a
    // part as the counts say; a block left as it is drawn grey, where it is inserted.
    void drawsInsertsInPlace() {
        StudioWindow window(settingsFile());
        talvor::OptionTexts texts = talvor::designDefaults();
        texts.blocks = true;
        window.panel()->setTexts(texts);
        QVERIFY(load(window, QStringLiteral(TALVOR_CURVE_FIXTURES "/../../fixtures/scaled-blocks.dxf")));
        const talvor::PlanScene* scene = window.view()->scene();
        QCOMPARE(scene->bridges.size(), static_cast<std::size_t>(scene->stats.bridgesMade));  // 3 parts of 10, and 2
        QCOMPARE(scene->stats.bridgesMade, std::uint64_t{32});
        // The part mirrored at 1000 spans 600 to 1000; the one turned at (0, 1000) runs up to 1400.
        QVERIFY(std::abs(scene->minX - -200) < 1e-6);  // turned 90 degrees, 100 high: x from -200
        QVERIFY(std::abs(scene->maxX - 1000) < 1e-6);
        QVERIFY(scene->maxY >= 3000);
        const auto grey = std::count_if(scene->paths.begin(), scene->paths.end(), [](const talvor::ScenePath& p) {
            return p.fate == talvor::EntityFate::BlockNotBridged;
        });
        QCOMPARE(grey, 2);  // MIXED, inserted twice, left as it is
        bool atMirrored = false;
        for (const talvor::SceneMark& m : scene->bridges) atMirrored = atMirrored || (m.point.x > 600 && m.point.x < 1000);
        QVERIFY(atMirrored);
    }

    // A block left as it is is drawn as the drawing holds it: its POLYLINEs, open
    // and closed, where they are inserted (their headers' points are no vertex),
    // and named in the Warnings panel with the control that bridges it.
    void drawsBlocksLeftAsTheyAre() {
        const QString drawing = dir_.filePath(QStringLiteral("polyline-block.dxf"));
        {
            QFile file(drawing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray text = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nP\r\n 10\r\n0\r\n 20\r\n0\r\n";
            const auto polyline = [&](int flags, std::vector<std::pair<int, int>> points) {
                text += "  0\r\nPOLYLINE\r\n  8\r\nCUT\r\n 66\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 70\r\n" +
                        QByteArray::number(flags) + "\r\n";
                for (const auto& [x, y] : points) {
                    text += "  0\r\nVERTEX\r\n  8\r\nCUT\r\n 10\r\n" + QByteArray::number(x) + "\r\n 20\r\n" +
                            QByteArray::number(y) + "\r\n";
                }
                text += "  0\r\nSEQEND\r\n";
            };
            polyline(0, {{10, 10}, {50, 10}, {50, 40}});
            polyline(1, {{1, 1}, {5, 1}, {5, 5}, {1, 5}});
            text += "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nINSERT\r\n"
                    "  2\r\nP\r\n 10\r\n100\r\n 20\r\n100\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
            QVERIFY(file.write(text) > 0);
        }
        StudioWindow window(settingsFile());
        talvor::OptionTexts texts = talvor::designDefaults();
        texts.kinds = talvor::CurveKinds::all();
        window.panel()->setTexts(texts);
        QVERIFY(load(window, drawing));
        const talvor::PlanScene* scene = window.view()->scene();
        QCOMPARE(scene->paths.size(), std::size_t{2});
        std::vector<std::vector<QPointF>> drawn;
        for (const talvor::ScenePath& path : scene->paths) {
            QCOMPARE(path.fate, talvor::EntityFate::BlockNotBridged);
            std::vector<QPointF> points;
            for (std::uint32_t k = path.first; k < path.first + path.count; ++k) {
                points.emplace_back(scene->origin.x + scene->points[k].x, scene->origin.y + scene->points[k].y);
            }
            drawn.push_back(points);
        }
        QCOMPARE(drawn[0], (std::vector<QPointF>{{110, 110}, {150, 110}, {150, 140}}));
        QCOMPARE(drawn[1], (std::vector<QPointF>{{101, 101}, {105, 101}, {105, 105}, {101, 105}, {101, 101}}));
        // Drawn in the colour the legend gives them.
        window.resize(800, 600);
        const QImage picture = window.view()->grab().toImage();
        bool amber = false;
        for (int y = 0; y < picture.height() && !amber; ++y) {
            for (int x = 0; x < picture.width() && !amber; ++x) amber = picture.pixelColor(x, y) == QColor(0xc0, 0x70, 0x00);
        }
        QVERIFY(amber);
        QCOMPARE(window.layers()->count(), 1);
        QVERIFY2(window.warningsPanel()->warnings().contains(
                     QStringLiteral("Inserted block P holds cut geometry that is not bridged: tick Bridge blocks.")),
                 qPrintable(window.warningsPanel()->warnings().join(QLatin1Char('\n'))));
        // Add bridge says why a click adds none: without Join contours, in a block, or on nothing.
        window.editor()->tools()->actions().at(1)->setChecked(true);
        const auto click = [&](QPointF at) {
            emit window.view()->clicked(at, Qt::NoModifier);
            return window.statusBar()->currentMessage();
        };
        QVERIFY(click({130, 110}).contains(QStringLiteral("Join contours")));
        texts.contours = true;
        window.panel()->setTexts(texts);
        {
            QSignalSpy shown(&window, &StudioWindow::planShown);
            window.replan();
            QVERIFY(shown.wait(60000));
        }
        QVERIFY2(click({130, 110}).contains(QStringLiteral("block that is not bridged")), qPrintable(click({130, 110})));
        QVERIFY(click({400, 400}).contains(QStringLiteral("No contour here")));
    }

    // A bridge the corner clearance leaves out is marked where the rule wanted
    // it, and its warning shows the place.
    void marksBridgesLeftOut() {
        const QString drawing = dir_.filePath(QStringLiteral("left-out.dxf"));
        QVERIFY(writeRectangle(drawing, 300, 200));
        StudioWindow window(settingsFile());
        talvor::OptionTexts texts = window.panel()->texts();
        texts.cornerClearance = "120";
        window.panel()->setTexts(texts);
        QVERIFY(load(window, drawing));
        const talvor::PlanScene* scene = window.view()->scene();
        QVERIFY(scene->stats.bridgesLeftOut > 0);
        QCOMPARE(scene->leftOut.size(), static_cast<std::size_t>(scene->stats.bridgesLeftOut));
        for (const talvor::SceneMark& mark : scene->leftOut) {  // on the rectangle, near a corner
            const bool onEdge = std::abs(mark.point.x) < 1e-9 || std::abs(mark.point.x - 300) < 1e-9 ||
                                std::abs(mark.point.y) < 1e-9 || std::abs(mark.point.y - 200) < 1e-9;
            QVERIFY(onEdge);
        }
        talvor::WarningsPanel* panel = window.warningsPanel();
        bool placed = false;
        for (int k = 0; k < panel->count(); ++k) {
            if (panel->item(k)->text().contains(QStringLiteral("Corner clearance"))) {
                placed = panel->item(k)->data(Qt::UserRole).toPointF() ==
                         QPointF(scene->leftOut.front().point.x, scene->leftOut.front().point.y);
            }
        }
        QVERIFY2(placed, qPrintable(panel->warnings().join(QLatin1Char('\n'))));
    }

    // SPLINEs of fit points alone are drawn through their points and bridged.
    void drawsSplinesOfFitPoints() {
        StudioWindow window(settingsFile());
        QVERIFY(load(window, fixture("fit-splines.dxf")));
        const talvor::PlanScene* scene = window.view()->scene();
        QCOMPARE(scene->entities, std::uint64_t{5});
        QCOMPARE(scene->bridged, std::uint64_t{5});
        // The first passes through its fit point (150, 300), drawn within a hair of it.
        double nearest = 1e9;
        for (const talvor::ScenePoint& p : scene->points) {
            nearest = std::min(nearest, std::hypot(scene->origin.x + p.x - 150, scene->origin.y + p.y - 300));
        }
        QVERIFY2(nearest < 0.5, qPrintable(QString::number(nearest)));
    }

    // With Bridge blocks, a bridge added on any insert of a block goes on the
    // block's definition: every insert shows it, and the plan replays it.
    void placesHandBridgesOnABlocksDefinition() {
        const QString drawing = dir_.filePath(QStringLiteral("block-part.dxf"));
        {
            QFile file(drawing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray text = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  5\r\n10\r\n  2\r\nP\r\n 10\r\n0\r\n"
                              " 20\r\n0\r\n";
            const int corners[5][2] = {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}};
            for (int k = 0; k < 4; ++k) {
                text += "  0\r\nLINE\r\n  5\r\n" + QByteArray::number(0x20 + k, 16).toUpper() + "\r\n  8\r\nCUT\r\n 10\r\n" +
                        QByteArray::number(corners[k][0]) + "\r\n 20\r\n" + QByteArray::number(corners[k][1]) +
                        "\r\n 11\r\n" + QByteArray::number(corners[k + 1][0]) + "\r\n 21\r\n" +
                        QByteArray::number(corners[k + 1][1]) + "\r\n";
            }
            text += "  0\r\nENDBLK\r\n  5\r\n30\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                    "  0\r\nINSERT\r\n  5\r\n40\r\n  2\r\nP\r\n 10\r\n1000\r\n 20\r\n0\r\n"
                    "  0\r\nINSERT\r\n  5\r\n41\r\n  2\r\nP\r\n 10\r\n0\r\n 20\r\n1000\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
            QVERIFY(file.write(text) > 0);
        }
        StudioWindow window(settingsFile());  // Sheet parts: contours joined, blocks bridged
        QVERIFY(load(window, drawing));
        const std::uint64_t before = window.view()->scene()->stats.bridgesMade;
        window.editor()->tools()->actions().at(1)->setChecked(true);
        {
            QSignalSpy shown(&window, &StudioWindow::planShown);
            emit window.view()->clicked(QPointF(150, 1000), Qt::NoModifier);  // the second insert's bottom edge
            QVERIFY(shown.wait(60000));
        }
        QCOMPARE(window.edits()->edits()->locked.size(), std::size_t{1});
        QCOMPARE(window.edits()->edits()->locked.front().identity.layer, std::string("\x01P\x01") + "CUT");
        QCOMPARE(window.view()->scene()->stats.bridgesMade, before + 2);  // one more at each insert
        const QString saved = dir_.filePath(QStringLiteral("block-part-bridged.dxf"));
        QSignalSpy written(&window, &StudioWindow::fileWritten);
        QVERIFY(window.saveTo(saved));
        QVERIFY(written.wait(60000));
        const QString replayed = dir_.filePath(QStringLiteral("block-part-cli.dxf"));
        QCOMPARE(replayByCli(drawing, replayed), 0);
        QCOMPARE(bytesOf(replayed), bytesOf(saved));
    }

    // A part too small for a bridge is drawn in the colour of parts that would
    // fall free, and its warning shows where it is.
    void showsPartsThatWouldFall() {
        const QString drawing = dir_.filePath(QStringLiteral("small-part.dxf"));
        QVERIFY(writeRectangle(drawing, 5, 3));  // 16 around: below Sheet parts' threshold 1 (20)
        StudioWindow window(settingsFile());
        QVERIFY(load(window, drawing));
        const talvor::PlanScene* scene = window.view()->scene();
        QCOMPARE(scene->stats.falls.total(), std::uint64_t{1});
        QVERIFY(std::all_of(scene->paths.begin(), scene->paths.end(), [](const talvor::ScenePath& p) { return p.falls; }));
        talvor::WarningsPanel* panel = window.warningsPanel();
        bool placed = false;
        for (int k = 0; k < panel->count(); ++k) {
            if (panel->item(k)->text().contains(QStringLiteral("would fall free"))) {
                placed = panel->item(k)->data(Qt::UserRole).toPointF() == QPointF(0, 0);
            }
        }
        QVERIFY2(placed, qPrintable(panel->warnings().join(QLatin1Char('\n'))));
        window.resize(800, 600);
        const QImage picture = window.view()->grab().toImage();
        bool crimson = false;
        for (int y = 0; y < picture.height() && !crimson; ++y) {
            for (int x = 0; x < picture.width() && !crimson; ++x) crimson = picture.pixelColor(x, y) == QColor(0xd0, 0x00, 0x6f);
        }
        QVERIFY(crimson);
    }

    // A layer's menu leaves it unbridged: the Excluded layers field follows, and
    // undo takes it back.
    void leavesALayerUnbridgedFromItsMenu() {
        StudioWindow window(settingsFile());
        window.panel()->setTexts(talvor::designDefaults());
        QVERIFY(load(window, fixture("contours.dxf")));
        const std::string layer = window.layers()->item(0)->text().toStdString();
        QMenu* menu = window.layers()->menuFor(layer);
        QAction* bridged = menu->actions().at(1);
        QVERIFY(bridged->isChecked());
        QSignalSpy shown(&window, &StudioWindow::planShown);
        bridged->setChecked(false);
        QCOMPARE(window.panel()->texts().excludedLayers, layer);
        QVERIFY(shown.wait(60000));
        QVERIFY(!window.layers()->menuFor(layer)->actions().at(1)->isChecked());
        window.edits()->stack()->undo();
        QVERIFY(window.panel()->texts().excludedLayers.empty());
        delete menu;
        // Left out from this drawing's menu, the layer is this drawing's alone.
        emit window.layers()->bridgedChanged(layer, false);
        QCOMPARE(window.panel()->texts().excludedLayers, layer);
        const QString other = dir_.filePath(QStringLiteral("other.dxf"));
        QVERIFY(writeRectangle(other, 300, 200));
        const QString first = window.input();
        QVERIFY(load(window, other));
        QVERIFY(window.panel()->texts().excludedLayers.empty());
        QVERIFY(load(window, first));
        QCOMPARE(window.panel()->texts().excludedLayers, layer);
    }

    void speaksTheLocalesLanguage() {
        // French stands for a language with no translation of its own here, and falls back to
        // Japanese.
        const struct {
            QLocale locale;
            QLocale::Language chosen;
            const char* file;
        } cases[] = {
            {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::English, "&File"},
            {QLocale(QLocale::Japanese, QLocale::Japan), QLocale::Japanese, "ファイル(&F)"},
            {QLocale(QLocale::French, QLocale::France), QLocale::Japanese, "ファイル(&F)"},
        };
        for (const auto& c : cases) {
            QCOMPARE(talvor::installStudioTranslation(*QCoreApplication::instance(), c.locale), c.chosen);
            QCOMPARE(StudioWindow::tr("&File"), QString::fromUtf8(c.file));
            // Translators stay installed until removed, so without this the next case could be
            // answered by the one before.
            for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    }
};

// Supplies main() with an application object, which widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StudioTest)
#include "studio_test.moc"
