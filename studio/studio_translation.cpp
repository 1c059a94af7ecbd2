/*
 * Loads two translation files for the chosen language, the studio's from the built-in resources
 * and Qt's from its translations folder, and goes on without one that fails to load.
 */
#include "studio_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvor {
namespace {

void install(QCoreApplication& app, const QString& name, const QString& folder) {
    // installTranslator does not take ownership, so the application is made the parent and keeps
    // the translator alive.
    auto* translator = new QTranslator(&app);
    if (translator->load(name, folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

QLocale::Language installStudioTranslation(QCoreApplication& app, const QLocale& locale) {
    const bool english = locale.language() == QLocale::English;
    const QString suffix = english ? QStringLiteral("en") : QStringLiteral("ja");
    install(app, QStringLiteral("talvor-studio_") + suffix, QStringLiteral(":/i18n"));
    install(app, QStringLiteral("qtbase_") + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return english ? QLocale::English : QLocale::Japanese;
}

}  // namespace talvor
