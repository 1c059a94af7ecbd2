#pragma once

class QCoreApplication;

namespace talvor {

// Loads Qt's own Japanese texts (the file dialogs' and message boxes' buttons and
// labels), so the window speaks one language. False when the system has none.
bool installQtJapanese(QCoreApplication& app);

}  // namespace talvor
