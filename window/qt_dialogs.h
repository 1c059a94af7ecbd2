/*
 * Answers the UserDialogs calls with Qt dialogs that share one parent widget.
 */
#pragma once

#include <QWidget>

#include "user_dialogs.h"

namespace talvor {

// The toolkit's own file dialogs and message boxes.
class QtDialogs final : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    FileChoice chooseOpen(const QString& title, const QString& filter) override;
    FileChoice chooseSave(const QString& title, const QString& filter) override;
    void warn(const QString& title, const QString& text) override;
    void inform(const QString& title, const QString& text) override;

private:
    // Not owned. Unless null, it must still exist at every call, since each dialog is parented to
    // it.
    QWidget* parent_;
};

}  // namespace talvor
