#include "warnings_panel.h"

namespace talvor {

WarningsPanel::WarningsPanel(QWidget* parent) : QListWidget(parent) {
    setWordWrap(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void WarningsPanel::setWarnings(const QStringList& warnings) {
    clear();
    addItems(warnings);
}

QStringList WarningsPanel::warnings() const {
    QStringList out;
    for (int k = 0; k < count(); ++k) out << item(k)->text();
    return out;
}

}  // namespace talvor
