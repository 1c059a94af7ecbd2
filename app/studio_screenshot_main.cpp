// Shows the studio on a drawing with the Sheet parts preset, and saves a
// picture of it: docs/studio.png; given a second picture's name, it then locks
// the longest contour at three bridges by hand, with the Move tool chosen, and
// saves that too (docs/studio-hand.png); given a third, it looks closely at a
// bridge so that its gap's width shows (docs/studio-gap.png). Its settings live
// in a temporary file, so the user's own are neither read nor changed.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <string_view>

#include "bridge_editor.h"
#include "drawing_view.h"
#include "option_texts.h"
#include "settings_panel.h"
#include "studio_translation.h"
#include "studio_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // --blocks first: Bridge blocks on, for a drawing of inserts.
    const bool blocks = argc > 1 && std::string_view(argv[1]) == "--blocks";
    if (blocks) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: talvor-studio-screenshot DRAWING.dxf OUTPUT.png [HAND.png [GAP.png]]\n");
        return 2;
    }
    talvor::installStudioTranslation(app);
    QTemporaryDir settings;
    talvor::StudioWindow window(settings.filePath(QStringLiteral("studio.ini")));
    // The first start's preset: Sheet parts.
    if (blocks) {
        talvor::OptionTexts texts = window.panel()->texts();
        texts.blocks = true;
        window.panel()->setTexts(texts);
    }
    window.view()->setBackgroundFrom(std::numeric_limits<std::size_t>::max());  // drawn before the picture is taken
    // The hand edits made for a picture are not the user's to keep.
    window.setUnsavedQuestion([] { return talvor::StudioWindow::UnsavedChoice::Discard; });
    window.resize(1280, 800);
    window.show();
    int status = 1, shots = 0;
    QObject::connect(&window, &talvor::StudioWindow::planShown, [&] {
        QTimer::singleShot(300, [&] {
            const bool hand = shots++ > 0;
            status = window.grab().save(QString::fromLocal8Bit(argv[hand ? 3 : 2])) ? 0 : 1;
            if (hand && argc == 5 && status == 0) {
                // A rule's bridge, a gap's width (2) about 60 pixels across.
                const talvor::PlanScene* shown = window.view()->scene();
                for (const talvor::SceneMark& mark : shown->bridges) {
                    if (mark.byHand) continue;
                    window.view()->lookAt(QPointF(mark.point.x, mark.point.y), 2.0 / 60);
                    break;
                }
                QTimer::singleShot(300, [&] {
                    status = window.grab().save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
                    app.quit();
                });
                return;
            }
            if (hand || argc == 3 || status != 0) {
                app.quit();
                return;
            }
            const talvor::PlanScene* scene = window.view()->scene();
            std::uint32_t longest = 0;
            for (std::uint32_t c = 0; c < scene->contours.size(); ++c) {
                if (scene->contours.has(c) && scene->contours.length(c) > scene->contours.length(longest)) longest = c;
            }
            window.editor()->tools()->actions().at(2)->setChecked(true);
            window.editor()->lockWithCount(longest, 3);
        });
    });
    QObject::connect(&window, &talvor::StudioWindow::failed, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        app.quit();
    });
    window.openFile(QString::fromLocal8Bit(argv[1]));
    app.exec();
    return status;
}
