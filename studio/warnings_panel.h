#pragma once

#include <QListWidget>

#include "warning_texts.h"

namespace talvor {

// The last plan's warnings, one a line, in the window's language.
class WarningsPanel : public QListWidget {
    Q_OBJECT
public:
    explicit WarningsPanel(QWidget* parent = nullptr);
    void setWarnings(const std::vector<WarningTexts::Line>& warnings);
    QStringList warnings() const;

signals:
    // A warning that points at a place of the drawing was chosen.
    void placeChosen(QPointF at);
};

}  // namespace talvor
