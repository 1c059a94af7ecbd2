/*
 * Adds Qt's Japanese base translation to the running application.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvor {

bool installQtJapanese(QCoreApplication& app) {
    // Parented to app because installTranslator takes no ownership and needs the translator alive.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace talvor
