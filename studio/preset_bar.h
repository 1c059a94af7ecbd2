#pragma once

#include <QWidget>
#include <functional>

#include "presets.h"

class QComboBox;
class QToolButton;

namespace talvor {

// The presets above the settings: a list to pick one from, and a menu to save the
// settings as one, rename or delete one of the user's, export one and import one.
class PresetBar : public QWidget {
    Q_OBJECT
public:
    // `current`: the panel's texts, for Save as.
    PresetBar(QSettings& store, std::function<OptionTexts()> current, QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    PresetStore& store() { return store_; }
    // The same as the menu's items, without asking: false with failed() said.
    bool saveAs(const QString& name);
    bool renameCurrent(const QString& to);
    bool deleteCurrent();
    bool exportCurrent(const QString& path);
    bool importFrom(const QString& path);
    // Shows `name` as chosen, without choosing it again.
    void show(const QString& name);
    // The settings now: the chosen preset is shown "(changed)" where they are not its own.
    void compareWith(const OptionTexts& now);
    // The preset chosen last, kept across starts; empty where none is.
    const QString& chosenName() const { return chosen_; }

signals:
    void chosen(const QString& name, const talvor::OptionTexts& texts);
    void failed(const QString& message);

private:
    void refresh(const QString& selected);
    void pick(int index);
    void choose(const QString& name);
    QString currentName() const;

    PresetStore store_;
    std::function<OptionTexts()> current_;
    QComboBox* list_ = nullptr;
    QToolButton* menu_ = nullptr;
    QString chosen_;
};

}  // namespace talvor
