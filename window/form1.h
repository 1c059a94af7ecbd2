#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>

#include "conversion_stats.h"
#include "settings_texts.h"
#include "user_dialogs.h"

namespace talvor {

// The program's one window: the bridge settings as a small table of length
// ranges, and the run button. Everything worth testing without a display lives
// in the core and in validateSettings; this class holds controls and wiring.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // `dialogs` outlives the window; null means the toolkit's own.
    explicit Form1(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // Twips (1440 an inch) to pixels at the screen's logical resolution.
    int pixels(int twips) const;

    // The texts the settings are read from.
    SettingsTexts settingsTexts() const;

public slots:
    void runCommand();

private:
    struct Files {
        QString input;
        QString output;
    };

    void createControls();
    void placeControls();
    void setTabOrder();
    void mirror(const std::array<QLineEdit*, 5>& from, const std::array<QLineEdit*, 5>& to);
    // The input and output names, or nothing when the run must not go on.
    std::optional<Files> chooseFiles();
    std::optional<ConversionStats> convert(const BridgeSettings& settings, const Files& files);

    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_;
    QLineEdit* text1_ = nullptr;
    std::array<QLineEdit*, 5> text2_{};
    std::array<QLineEdit*, 5> text3_{};
    QLineEdit* text4_ = nullptr;
    std::array<QLabel*, 15> label1_{};
    QPushButton* command1_ = nullptr;
};

}  // namespace talvor
