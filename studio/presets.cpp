#include "presets.h"

#include <QFileInfo>
#include <algorithm>

#include "failure_message.h"
#include "preset_file.h"

namespace talvor {
namespace {

const QString kGroup = QStringLiteral("presets");

}  // namespace

OptionTexts designDefaults() { return OptionTexts{}; }

OptionTexts sheetParts() {
    OptionTexts t;
    t.bridge.width = "2";
    t.bridge.thresholds = {"20", "50", "150", "400", "1000"};
    t.bridge.edge = "8";
    t.kinds = CurveKinds::all();
    t.contours = true;
    t.blocks = true;  // nesting and CAD programs often write each part as an INSERT
    t.cornerClearance = "2";
    t.unit = LengthUnit::Millimetre;
    return t;
}

// Joints by part size on a slatted table, slats 50 to 75 mm apart: a part with
// both sides under 100 mm falls between them or tips (two joints), one with a
// side under 150 mm is at risk (one), and so is one under 36 square inches
// (23,226 mm², one); larger parts rest on the slats. Thin sheet takes joints
// of half a millimetre.
OptionTexts thinSheetBySize() {
    OptionTexts t = sheetParts();
    t.bridge.width = "0.5";
    t.rule = BridgeRule::Size;
    t.sizes = "100x100:2,150x3000:1,23226:1";
    t.cornerClearance = "1";
    return t;
}

std::vector<NamedPreset> PresetStore::builtIns() const {
    return {{tr("Sheet parts"), sheetParts(), true},
            {tr("Thin sheet, by size"), thinSheetBySize(), true},
            {tr("Design defaults"), designDefaults(), true}};
}

bool PresetStore::isBuiltIn(const QString& name) const {
    const auto ones = builtIns();
    return std::any_of(ones.begin(), ones.end(), [&](const NamedPreset& p) { return p.name == name; });
}

std::vector<NamedPreset> PresetStore::all() const {
    std::vector<NamedPreset> out = builtIns();
    store_.beginGroup(kGroup);
    const QStringList names = store_.childKeys();
    store_.endGroup();
    for (const QString& name : names) {
        if (const auto preset = named(name)) out.push_back(*preset);
    }
    return out;
}

std::optional<NamedPreset> PresetStore::named(const QString& name) const {
    for (const NamedPreset& preset : builtIns()) {
        if (preset.name == name) return preset;
    }
    store_.beginGroup(kGroup);
    const QString json = store_.value(name).toString();
    store_.endGroup();
    if (json.isEmpty()) return std::nullopt;
    // Kept as the preset file's text: a file exported later is the same.
    const auto read = presetFromText(json.toStdString());
    if (!read) return std::nullopt;
    return NamedPreset{name, optionTextsOf(read->settings), false};
}

bool PresetStore::save(const QString& name, const OptionTexts& texts, QString& why) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || isBuiltIn(trimmed)) {
        why = trimmed.isEmpty() ? tr("A preset needs a name.") : tr("%1 is a built-in preset; choose another name.").arg(trimmed);
        return false;
    }
    const OptionCheck check = checkOptionTexts(texts);
    if (!check.settings) {
        why = tr("The settings are not valid: see the marked fields.");
        return false;
    }
    store_.beginGroup(kGroup);
    store_.setValue(trimmed, QString::fromStdString(presetText(Preset{trimmed.toStdString(), *check.settings, {}})));
    store_.endGroup();
    return true;
}

bool PresetStore::rename(const QString& from, const QString& to, QString& why) {
    const auto preset = named(from);
    if (!preset || preset->builtIn) {
        why = tr("Only a preset of your own can be renamed.");
        return false;
    }
    if (named(to.trimmed())) {
        why = tr("A preset named %1 is there already.").arg(to.trimmed());
        return false;
    }
    if (!save(to, preset->texts, why)) return false;
    return remove(from, why);
}

bool PresetStore::remove(const QString& name, QString& why) {
    if (isBuiltIn(name)) {
        why = tr("%1 is a built-in preset: it stays.").arg(name);
        return false;
    }
    store_.beginGroup(kGroup);
    store_.remove(name);
    store_.endGroup();
    return true;
}

bool PresetStore::exportTo(const QString& name, const QString& path, QString& why) const {
    const auto preset = named(name);
    const auto settings = preset ? checkOptionTexts(preset->texts).settings : std::nullopt;
    if (!settings) {
        why = tr("There is no preset named %1.").arg(name);
        return false;
    }
    if (const auto error = writePresetFile(path.toStdString(), Preset{name.toStdString(), *settings, {}})) {
        why = failureMessage(*error);
        return false;
    }
    return true;
}

std::optional<QString> PresetStore::importFrom(const QString& path, QString& why) {
    auto read = readPresetFile(path.toStdString());
    if (const auto* error = std::get_if<ConversionError>(&read)) {
        why = failureMessage(*error);
        return std::nullopt;
    }
    const Preset& preset = std::get<Preset>(read);
    QString name = QString::fromStdString(preset.name).trimmed();
    if (name.isEmpty() || isBuiltIn(name)) name = QFileInfo(path).completeBaseName();
    if (!save(name, optionTextsOf(preset.settings), why)) return std::nullopt;
    return name;
}

}  // namespace talvor
