/*
 * Lists layer names in sorted order and keeps the hidden ones by name, sending the whole set after
 * each change of a check box. The names outlive the list, so a refill can restore the boxes.
 */
#include "layers_panel.h"

namespace talvor {

LayersPanel::LayersPanel(QWidget* parent) : QListWidget(parent) {
    setAccessibleName(tr("Layers"));
    connect(this, &QListWidget::itemChanged, this, &LayersPanel::itemToggled);
}

void LayersPanel::setLayers(const std::vector<std::string>& layers) {
    // Setting the boxes would otherwise fire itemChanged, and hiddenChanged with it, for each row.
    const QSignalBlocker quiet(this);
    clear();
    std::vector<std::string> sorted = layers;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), this);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(hidden_.count(name) ? Qt::Unchecked : Qt::Checked);
    }
}

void LayersPanel::itemToggled(QListWidgetItem* item) {
    const std::string name = item->text().toStdString();
    if (item->checkState() == Qt::Checked) {
        hidden_.erase(name);
    } else {
        hidden_.insert(name);
    }
    emit hiddenChanged(hidden_);
}

}  // namespace talvor
