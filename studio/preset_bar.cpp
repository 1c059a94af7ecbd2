#include "preset_bar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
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
        const QString name = QInputDialog::getText(this, tr("Rename preset"), tr("New name:"), QLineEdit::Normal, currentName());
        if (!name.isEmpty()) renameCurrent(name);
    });
    connect(menu->addAction(tr("&Delete preset")), &QAction::triggered, this, [this] {
        const QString name = currentName();
        if (name.isEmpty()) return;
        const auto answer = QMessageBox::question(this, tr("Delete preset"), tr("Delete the preset %1?").arg(name),
                                                  QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) deleteCurrent();
    });
    menu->addSeparator();
    connect(menu->addAction(tr("&Export preset…")), &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("Export preset"), currentName() + QStringLiteral(".json"),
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
    chosen_ = store.value(QStringLiteral("presets/chosen")).toString();
    refresh(chosen_);
}

// Each item holds its preset's name: the text of the chosen one may say it changed.
void PresetBar::refresh(const QString& selected) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const NamedPreset& preset : store_.all()) list_->addItem(preset.name, preset.name);
    const int at = list_->findData(selected);
    list_->setCurrentIndex(at);
    if (at < 0) chosen_.clear();
}

QString PresetBar::currentName() const { return list_->currentData().toString(); }

void PresetBar::choose(const QString& name) {
    chosen_ = name;
    store_.settings().setValue(QStringLiteral("presets/chosen"), name);
}

void PresetBar::show(const QString& name) {
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(list_->findData(name));
    choose(list_->currentIndex() >= 0 ? name : QString());
}

void PresetBar::compareWith(const OptionTexts& now) {
    for (int k = 0; k < list_->count(); ++k) list_->setItemText(k, list_->itemData(k).toString());
    const int at = list_->findData(chosen_);
    if (at < 0) return;
    const auto preset = store_.named(chosen_);
    if (!preset || preset->texts != now) list_->setItemText(at, tr("%1 (changed)").arg(chosen_));
}

void PresetBar::pick(int index) {
    if (const auto preset = store_.named(list_->itemData(index).toString())) {
        choose(preset->name);
        emit chosen(preset->name, preset->texts);
    }
}

bool PresetBar::saveAs(const QString& name) {
    QString why;
    if (!store_.save(name, current_(), why)) {
        emit failed(why);
        return false;
    }
    choose(name.trimmed());
    refresh(name.trimmed());
    return true;
}

bool PresetBar::renameCurrent(const QString& to) {
    QString why;
    if (!store_.rename(currentName(), to, why)) {
        emit failed(why);
        return false;
    }
    if (chosen_ == currentName()) choose(to.trimmed());
    refresh(to.trimmed());
    return true;
}

bool PresetBar::deleteCurrent() {
    QString why;
    if (!store_.remove(currentName(), why)) {
        emit failed(why);
        return false;
    }
    refresh({});
    return true;
}

bool PresetBar::exportCurrent(const QString& path) {
    QString why;
    if (!store_.exportTo(currentName(), path, why)) {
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
