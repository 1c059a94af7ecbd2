#include "layers_panel.h"

#include <QContextMenuEvent>

namespace talvor {

LayersPanel::LayersPanel(QWidget* parent) : QListWidget(parent) {
    setAccessibleName(tr("Layers"));
    setToolTip(tr("Untick a layer to hide it in the view; its menu (right-click) leaves it unbridged."));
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

QMenu* LayersPanel::menuFor(const std::string& layer) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* hide = menu->addAction(tr("&Shown in the view"));
    hide->setCheckable(true);
    hide->setChecked(!hidden_.count(layer));
    connect(hide, &QAction::toggled, this, [this, layer](bool shown) {
        const auto found = findItems(QString::fromStdString(layer), Qt::MatchExactly);
        if (!found.isEmpty()) found.front()->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    });
    QAction* bridged = menu->addAction(tr("&Bridged"));
    bridged->setCheckable(true);
    bridged->setChecked(!unbridged_.count(layer));
    connect(bridged, &QAction::toggled, this, [this, layer](bool on) { emit bridgedChanged(layer, on); });
    return menu;
}

void LayersPanel::contextMenuEvent(QContextMenuEvent* event) {
    if (QListWidgetItem* item = itemAt(event->pos())) menuFor(item->text().toStdString())->popup(event->globalPos());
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
