#pragma once

#include <QListWidget>

namespace talvor {

// The last plan's warnings, one a line, in the window's language.
class WarningsPanel : public QListWidget {
    Q_OBJECT
public:
    explicit WarningsPanel(QWidget* parent = nullptr);
    void setWarnings(const QStringList& warnings);
    QStringList warnings() const;
};

}  // namespace talvor
