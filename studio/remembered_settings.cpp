#include "remembered_settings.h"

#include <QStringList>

namespace talvor {
namespace {

void load(QSettings& store, const char* key, std::string& text) {
    // The text passed in doubles as the fallback, so a missing key leaves it as it was.
    text = store.value(QLatin1String(key), QString::fromStdString(text)).toString().toStdString();
}

void load(QSettings& store, const char* key, bool& value) {
    value = store.value(QLatin1String(key), value).toBool();
}

void save(QSettings& store, const char* key, const std::string& text) {
    store.setValue(QLatin1String(key), QString::fromStdString(text));
}

}  // namespace

OptionTexts loadOptionTexts(QSettings& store, const OptionTexts& defaults) {
    OptionTexts t = defaults;
    store.beginGroup(QStringLiteral("settings"));
    if (store.childKeys().isEmpty()) {
        store.endGroup();
        return t;
    }
    load(store, "width", t.bridge.width);
    for (std::size_t k = 0; k < 5; ++k) {
        load(store, ("threshold" + std::to_string(k + 1)).c_str(), t.bridge.thresholds[k]);
    }
    load(store, "edge", t.bridge.edge);
    load(store, "kerf", t.bridge.kerf);
    std::string kinds;
    load(store, "kinds", kinds);
    if (const auto read = parseCurveKinds(kinds)) t.kinds = *read;
    load(store, "contours", t.contours);
    load(store, "joinTolerance", t.joinTolerance);
    load(store, "spacing", t.spacing);
    load(store, "minLength", t.minLength);
    load(store, "cornerClearance", t.cornerClearance);
    load(store, "cornerAngle", t.cornerAngle);
    load(store, "skipHoles", t.skipHoles);
    load(store, "layers", t.layers);
    load(store, "excludedLayers", t.excludedLayers);
    load(store, "blocks", t.blocks);
    std::string unit = t.unit ? std::string(unitName(*t.unit)) : "drawing";
    load(store, "unit", unit);
    t.unit = unitNamed(unit);
    std::string rule = t.rule == BridgeRule::Size ? "size" : "length";
    load(store, "rule", rule);
    t.rule = rule == "size" ? BridgeRule::Size : BridgeRule::Length;
    load(store, "sizes", t.sizes);
    load(store, "holeSizes", t.holeSizes);
    store.endGroup();
    return t;
}

void saveOptionTexts(QSettings& store, const OptionTexts& t) {
    store.beginGroup(QStringLiteral("settings"));
    save(store, "width", t.bridge.width);
    for (std::size_t k = 0; k < 5; ++k) save(store, ("threshold" + std::to_string(k + 1)).c_str(), t.bridge.thresholds[k]);
    save(store, "edge", t.bridge.edge);
    save(store, "kerf", t.bridge.kerf);
    std::string kinds;
    for (const std::string& name : curveKindOptions(t.kinds)) kinds += (kinds.empty() ? "" : ",") + name;
    save(store, "kinds", kinds);
    store.setValue(QStringLiteral("contours"), t.contours);
    save(store, "joinTolerance", t.joinTolerance);
    save(store, "spacing", t.spacing);
    save(store, "minLength", t.minLength);
    save(store, "cornerClearance", t.cornerClearance);
    save(store, "cornerAngle", t.cornerAngle);
    store.setValue(QStringLiteral("skipHoles"), t.skipHoles);
    save(store, "layers", t.layers);
    save(store, "excludedLayers", t.excludedLayers);
    store.setValue(QStringLiteral("blocks"), t.blocks);
    save(store, "unit", t.unit ? std::string(unitName(*t.unit)) : "drawing");
    save(store, "rule", t.rule == BridgeRule::Size ? "size" : "length");
    save(store, "sizes", t.sizes);
    save(store, "holeSizes", t.holeSizes);
    store.endGroup();
}

}  // namespace talvor
