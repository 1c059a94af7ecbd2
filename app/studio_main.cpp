/*
 * Names the application, installs its translation, shows the studio window and opens a file named
 * on the command line.
 */
#include <QApplication>

#include "studio_translation.h"
#include "studio_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvor"));
    QApplication::setApplicationName(QStringLiteral("Talvor Studio"));
    talvor::installStudioTranslation(app);
    talvor::StudioWindow window;
    window.show();
    const QStringList args = QApplication::arguments();
    // Element 0 is the program itself, so one argument gives size 2.
    if (args.size() > 1) window.openFile(args.at(1));
    return app.exec();
}
