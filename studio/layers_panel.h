#pragma once

#include <QListWidget>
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

signals:
    void hiddenChanged(const std::set<std::string>& hidden);

private:
    void itemToggled(QListWidgetItem* item);
    std::set<std::string> hidden_;
};

}  // namespace talvor
