#pragma once

#include <QWidget>
#include <map>
#include <optional>

#include "option_texts.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace talvor {

// Every setting of a run, each with its unit and a tooltip. A field whose value
// cannot be used is marked where it is, with the reason beneath it; nothing
// interrupts the typing.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    OptionTexts texts() const;
    void setTexts(const OptionTexts& texts);
    // Marks the fields at fault and clears the others; the check of the current texts.
    OptionCheck check();
    // The drawing's units, as the length fields show them.
    void setUnitText(const QString& unit);
    // How many millimetres the drawing's unit is, so that a change of the Unit
    // box can convert the lengths; none: the drawing's unit is not known.
    void setDrawingMillimetres(std::optional<double> millimetres) { drawingMillimetres_ = millimetres; }
    QLineEdit* field(OptionField which) const { return fields_.at(which).edit; }
    QComboBox* unit() const { return unit_; }
    QComboBox* rule() const { return rule_; }
    QTableWidget* sizes() const { return sizes_; }
    QTableWidget* holeSizes() const { return holeSizes_; }

signals:
    // A value was typed or a switch set.
    void edited();
    // Enter in a field: use the settings now.
    void applied();
    // The Unit box changed: the texts as they were, and with the lengths in the new unit.
    void unitChanged(const talvor::OptionTexts& before, const talvor::OptionTexts& after);
    // The Rule box or a size class changed (an undo step each): what it was and is, and what changed.
    void ruleChanged(const talvor::OptionTexts& before, const talvor::OptionTexts& after, const QString& what);

private:
    struct Field {
        QLineEdit* edit = nullptr;
        QLabel* unit = nullptr;
        QLabel* problem = nullptr;
        QString tip;
    };
    void addField(QFormLayout* form, OptionField which, const QString& label, const QString& tip, bool length);
    void addKinds(QFormLayout* form);
    QCheckBox* addSwitch(QFormLayout* form, const QString& label, const QString& tip);
    void mark(OptionField which, const QString& problem);
    void showUnit();
    std::optional<double> millimetresPer(int unitIndex) const;
    void unitChosen(int index);
    QTableWidget* addClasses(QFormLayout* form, const QString& label, const QString& tip, OptionField which);
    void classesEdited(const QString& what);
    void showRule();
    static std::string classesText(const QTableWidget* table);
    static void setClasses(QTableWidget* table, const std::string& text);

    std::map<OptionField, Field> fields_;
    std::map<CurveKind, QCheckBox*> kinds_;
    QCheckBox* contours_ = nullptr;
    QComboBox* holes_ = nullptr;
    QCheckBox* blocks_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* rule_ = nullptr;
    QTableWidget* sizes_ = nullptr;
    QTableWidget* holeSizes_ = nullptr;
    std::map<OptionField, QLabel*> classProblems_;
    OptionTexts shown_;  // the texts as last set or changed, the before of the next rule change
    QString drawingUnit_;
    std::optional<double> drawingMillimetres_;
    int unitIndex_ = 0;  // the Unit box's choice the fields hold their lengths in
};

// Why a field's value cannot be used, in the user's language.
QString problemText(const FieldFault& fault);

}  // namespace talvor
