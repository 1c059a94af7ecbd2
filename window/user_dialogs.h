#pragma once

#include <QString>

namespace talvor {

// What the user answered in a file dialog.
struct FileChoice {
    bool cancelled = true;
    QString name;
};

// The modal dialogs the window asks the user through; the tests script them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual FileChoice chooseOpen(const QString& title, const QString& filter) = 0;
    // Asks before an existing file is replaced; "no" keeps the dialog open.
    virtual FileChoice chooseSave(const QString& title, const QString& filter) = 0;
    virtual void warn(const QString& title, const QString& text) = 0;
    virtual void inform(const QString& title, const QString& text) = 0;
};

}  // namespace talvor
