/*
 * Runs each dialog modally, so a call returns only once the user has answered. The two choosers
 * share one helper and differ in accept mode; the two notices share another and differ in icon.
 */
#include "qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace talvor {
namespace {

FileChoice runFileDialog(QWidget* parent, const QString& title, const QString& filter, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, QString(), filter);
    // In save mode QFileDialog itself asks before an existing file is replaced, so no check is
    // needed here.
    dialog.setAcceptMode(mode);
    // The open dialog too takes a typed name of a file that does not exist; the run then says so.
    dialog.setFileMode(QFileDialog::AnyFile);
    // A default FileChoice has cancelled set to true, which is how dismissal reaches the caller.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    // Accepted with nothing selected gives cancelled false and an empty name.
    return FileChoice{false, files.isEmpty() ? QString() : files.front()};
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

FileChoice QtDialogs::chooseOpen(const QString& title, const QString& filter) {
    return runFileDialog(parent_, title, filter, QFileDialog::AcceptOpen);
}

FileChoice QtDialogs::chooseSave(const QString& title, const QString& filter) {
    return runFileDialog(parent_, title, filter, QFileDialog::AcceptSave);
}

void QtDialogs::warn(const QString& title, const QString& text) {
    showMessage(parent_, QMessageBox::Warning, title, text);
}

void QtDialogs::inform(const QString& title, const QString& text) {
    showMessage(parent_, QMessageBox::Information, title, text);
}

}  // namespace talvor
