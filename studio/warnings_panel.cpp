#include "warnings_panel.h"

namespace talvor {

WarningsPanel::WarningsPanel(QWidget* parent) : QListWidget(parent) {
    setWordWrap(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    const auto choose = [this](QListWidgetItem* item) {
        const QVariant at = item->data(Qt::UserRole);
        if (at.isValid()) emit placeChosen(at.toPointF());
    };
    connect(this, &QListWidget::itemActivated, this, choose);
    connect(this, &QListWidget::itemClicked, this, choose);
}

void WarningsPanel::setWarnings(const std::vector<WarningTexts::Line>& warnings) {
    clear();
    for (const WarningTexts::Line& line : warnings) {
        auto* item = new QListWidgetItem(line.text, this);
        if (line.at) {
            item->setData(Qt::UserRole, *line.at);
            item->setToolTip(tr("Click to see where it is."));
        }
    }
}

QStringList WarningsPanel::warnings() const {
    QStringList out;
    for (int k = 0; k < count(); ++k) out << item(k)->text();
    return out;
}

}  // namespace talvor
