// Shows the window as the program does and saves a picture of it: docs/window.png.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "form1.h"
#include "qt_translation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    talvor::installQtJapanese(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvor-screenshot OUTPUT.png\n");
        return 2;
    }
    talvor::Form1 window;
    window.show();
    int status = 0;
    QTimer::singleShot(500, [&] {
        if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) status = 1;
        app.quit();
    });
    app.exec();
    return status;
}
