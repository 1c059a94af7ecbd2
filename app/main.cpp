/*
 * Calls installQtJapanese before building the Form1 window, then runs the event loop.
 */
#include <QApplication>

#include "form1.h"
#include "qt_translation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    talvor::installQtJapanese(app);
    talvor::Form1 window;
    window.show();
    return app.exec();
}
