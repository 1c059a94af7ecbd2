#pragma once

#include <QListWidget>
#include <QMenu>
#include <set>
#include <string>
#include <vector>

namespace talvor {

// The drawing's layers, each with a check box: unchecked ones are hidden in the view.
class LayersPanel : public QListWidget {
    Q_OBJECT
public:
    explicit LayersPanel(QWidget* parent = nullptr);

    // Lists `layers`; a layer hidden before stays hidden.
    void setLayers(const std::vector<std::string>& layers);
    const std::set<std::string>& hidden() const { return hidden_; }
    // The layers the settings leave unbridged, as the menu of each shows them.
    void setUnbridged(std::set<std::string> layers) { unbridged_ = std::move(layers); }
    // A layer's menu: hide it in the view, or leave it unbridged (the Excluded
    // layers field follows).
    QMenu* menuFor(const std::string& layer);

signals:
    void hiddenChanged(const std::set<std::string>& hidden);
    void bridgedChanged(const std::string& layer, bool bridged);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void itemToggled(QListWidgetItem* item);
    std::set<std::string> unbridged_;
    std::set<std::string> hidden_;
};

}  // namespace talvor
