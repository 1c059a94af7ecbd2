#pragma once

#include <QLocale>

class QCoreApplication;

namespace talvor {

// The studio's texts and Qt's own (its dialogs' buttons) in the language of
// `locale`: English for an English locale, Japanese otherwise. Returns the
// language chosen.
QLocale::Language installStudioTranslation(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace talvor
