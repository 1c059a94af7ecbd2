#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <optional>
#include <vector>

#include "option_texts.h"

namespace talvor {

// The design's values, in the drawing's own units, as the design's window uses them.
OptionTexts designDefaults();
// Typical laser and plasma parts from 20 mm up, in mm: every kind, joined
// contours, a corner clearance of one width, holes bridged.
OptionTexts sheetParts();
// Joints by part size for thin sheet on a slatted table, in mm (see the README).
OptionTexts thinSheetBySize();

struct NamedPreset {
    QString name;
    OptionTexts texts;
    bool builtIn = false;
};

// The built-in presets and the user's, kept with the studio's settings.
class PresetStore {
    Q_DECLARE_TR_FUNCTIONS(PresetStore)
public:
    explicit PresetStore(QSettings& store) : store_(store) {}

    std::vector<NamedPreset> all() const;  // the built-in ones first
    std::optional<NamedPreset> named(const QString& name) const;
    // Each false with `why` set where the name or the settings cannot be taken.
    bool save(const QString& name, const OptionTexts& texts, QString& why);
    bool rename(const QString& from, const QString& to, QString& why);
    bool remove(const QString& name, QString& why);
    // A preset to a file of its own, or one from such a file (its name).
    bool exportTo(const QString& name, const QString& path, QString& why) const;
    std::optional<QString> importFrom(const QString& path, QString& why);
    QSettings& settings() const { return store_; }

private:
    std::vector<NamedPreset> builtIns() const;
    bool isBuiltIn(const QString& name) const;
    QSettings& store_;
};

}  // namespace talvor
