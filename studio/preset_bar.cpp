#include "preset_bar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace talvor {

PresetBar::PresetBar(QSettings& store, std::function<OptionTexts()> current, QWidget* parent)
    : QWidget(parent), store_(store), current_(std::move(current)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 0);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("presets"));
    list_->setToolTip(tr("A named set of every setting; choosing one sets them all."));
    list_->setAccessibleName(tr("Preset"));
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu_ = new QToolButton(this);
    menu_->setText(tr("Preset…"));
    menu_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menu_);
    connect(menu->addAction(tr("&Save settings as preset…")), &QAction::triggered, this, [this] {
        const QString name = QInputDialog::getText(this, tr("Save as preset"), tr("Name of the preset (a material and thickness, say):"));
        if (!name.isEmpty()) saveAs(name);
    });
    connect(menu->addAction(tr("&Rename preset…")), &QAction::triggered, this, [this] {
        const QString name = QInputDialog::getText(this, tr("Rename preset"), tr("New name:"), QLineEdit::Normal, list_->currentText());
        if (!name.isEmpty()) renameCurrent(name);
    });
    connect(menu->addAction(tr("&Delete preset")), &QAction::triggered, this, [this] { deleteCurrent(); });
    menu->addSeparator();
    connect(menu->addAction(tr("&Export preset…")), &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("Export preset"), list_->currentText() + QStringLiteral(".json"),
                                                          tr("Presets (*.json)"));
        if (!path.isEmpty()) exportCurrent(path);
    });
    connect(menu->addAction(tr("&Import preset…")), &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Import preset"), {}, tr("Presets (*.json)"));
        if (!path.isEmpty()) importFrom(path);
    });
    menu_->setMenu(menu);
    row->addWidget(list_, 1);
    row->addWidget(menu_);
    connect(list_, &QComboBox::activated, this, &PresetBar::pick);
    refresh({});
}

void PresetBar::refresh(const QString& selected) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const NamedPreset& preset : store_.all()) list_->addItem(preset.name);
    const int at = list_->findText(selected);
    list_->setCurrentIndex(at >= 0 ? at : -1);
}

void PresetBar::show(const QString& name) {
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(list_->findText(name));
}

void PresetBar::pick(int index) {
    if (const auto preset = store_.named(list_->itemText(index))) emit chosen(preset->name, preset->texts);
}

bool PresetBar::saveAs(const QString& name) {
    QString why;
    if (!store_.save(name, current_(), why)) {
        emit failed(why);
        return false;
    }
    refresh(name.trimmed());
    return true;
}

bool PresetBar::renameCurrent(const QString& to) {
    QString why;
    if (!store_.rename(list_->currentText(), to, why)) {
        emit failed(why);
        return false;
    }
    refresh(to.trimmed());
    return true;
}

bool PresetBar::deleteCurrent() {
    QString why;
    if (!store_.remove(list_->currentText(), why)) {
        emit failed(why);
        return false;
    }
    refresh({});
    return true;
}

bool PresetBar::exportCurrent(const QString& path) {
    QString why;
    if (!store_.exportTo(list_->currentText(), path, why)) {
        emit failed(why);
        return false;
    }
    return true;
}

bool PresetBar::importFrom(const QString& path) {
    QString why;
    const auto name = store_.importFrom(path, why);
    if (!name) {
        emit failed(why);
        return false;
    }
    refresh(*name);
    pick(list_->currentIndex());
    return true;
}

}  // namespace talvor
