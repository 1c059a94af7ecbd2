#include "form1.h"

#include <QGuiApplication>
#include <QScreen>
#include <variant>

#include "conversion_run.h"
#include "failure_text.h"
#include "file_identity.h"
#include "qt_dialogs.h"
#include "run_warnings.h"
#include "bridge_icon.h"

namespace talvor {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kClientWidth = 4305, kClientHeight = 2895;
constexpr int kBoxWidth = 495, kBoxHeight = 270;
// Six rows, 360 twips apart. The text3_ boxes take rows 0 to 4 and the text2_ boxes rows 1 to 5.
constexpr int kRowTops[] = {600, 960, 1320, 1680, 2040, 2400};

const QString kFilter = QStringLiteral("DXFファイル (*.dxf);;すべてのファイル (*.*)");

struct LabelPlace {
    // Serves as the position in label1_ and as the end of the object name, so each index may
    // appear only once.
    int index;
    const char* caption;
    int left, top, width, height;
};

// Row "なし" and rows 1 to 5 read: lower bound (Text2) - upper bound (Text3).
constexpr LabelPlace kLabels[] = {
    {12, "ブリッジ", 480, 120, 735, 255}, {13, "幅", 1440, 120, 255, 255}, {0, "なし", 480, 600, 375, 255},
    {1, "1", 600, 960, 135, 255},         {2, "2", 600, 1320, 135, 255},   {3, "3", 600, 1680, 135, 255},
    {4, "4", 600, 2040, 135, 255},        {5, "5", 600, 2400, 135, 255},   {6, "-", 1440, 600, 135, 255},
    {7, "-", 1440, 960, 135, 255},        {8, "-", 1440, 1320, 135, 255},  {9, "-", 1440, 1680, 135, 255},
    {10, "-", 1440, 2040, 135, 255},      {11, "-", 1440, 2400, 135, 255}, {14, "端から", 2280, 1320, 615, 255},
};

QLineEdit* makeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // The limit holds for setText() as well, which cuts longer texts, so a default must fit in six
    // characters.
    box->setMaxLength(6);
    return box;
}

// The length is passed along because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

Form1::Form1(UserDialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs) {
    // A dialogs object passed in is not owned and must outlive the form. With null the form
    // creates its own and keeps it.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    setObjectName("Form1");
    setWindowTitle("Talvor 1.04");
    setWindowIcon(bridgeIcon());
    // The order matters: the later steps use the pointers that createControls() fills in.
    createControls();
    placeControls();
    setTabOrder();

    // The defaults, as the window opens.
    const SettingsTexts defaults;
    text1_->setText(q(defaults.width));
    for (std::size_t k = 0; k < 5; ++k) text2_[k]->setText(q(defaults.thresholds[k]));
    // The upper bound of one row is the lower bound of the next, so both arrays hold the same five
    // thresholds. The first, 100, ends row "なし" and begins row 1.
    for (std::size_t k = 0; k < 5; ++k) text3_[k]->setText(text2_[k]->text());
    text4_->setText(q(defaults.edge));

    // Connected after the defaults are in place, so filling the boxes sets off no mirroring.
    for (QLineEdit* box : text2_) connect(box, &QLineEdit::textChanged, this, [this] { mirror(text2_, text3_); });
    for (QLineEdit* box : text3_) connect(box, &QLineEdit::textChanged, this, [this] { mirror(text3_, text2_); });
    connect(command1_, &QPushButton::clicked, this, &Form1::runCommand);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// Defined here, where qt_dialogs.h is included, because deleting through std::unique_ptr needs the
// complete type.
Form1::~Form1() = default;

// Adding half the divisor rounds to the nearest pixel: 270 twips at 120 dpi are 22.5 pixels and
// become 23.
int Form1::pixels(int twips) const { return (twips * logicalDpiX() + kTwipsPerInch / 2) / kTwipsPerInch; }

void Form1::createControls() {
    text1_ = makeBox(this, "Text1");
    for (std::size_t k = 0; k < 5; ++k) {
        text2_[k] = makeBox(this, QString("Text2_%1").arg(k + 1));
        text3_[k] = makeBox(this, QString("Text3_%1").arg(k + 1));
    }
    text4_ = makeBox(this, "Text4");
    for (const LabelPlace& place : kLabels) {
        auto* label = new QLabel(q(place.caption), this);
        label->setObjectName(QString("Label1_%1").arg(place.index));
        label1_[static_cast<std::size_t>(place.index)] = label;
    }
    command1_ = new QPushButton("実行", this);
    command1_->setObjectName("Command1");
    // Neither Enter nor Esc presses it: a conversion starts only by choice.
    command1_->setAutoDefault(false);
    command1_->setDefault(false);
}

void Form1::placeControls() {
    const auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    };
    setFixedSize(pixels(kClientWidth), pixels(kClientHeight));
    place(text1_, 1680, 120, kBoxWidth, kBoxHeight);
    for (std::size_t k = 0; k < 5; ++k) {
        place(text3_[k], 1680, kRowTops[k], kBoxWidth, kBoxHeight);
        place(text2_[k], 840, kRowTops[k + 1], kBoxWidth, kBoxHeight);
    }
    place(text4_, 2880, 1320, kBoxWidth, kBoxHeight);
    for (const LabelPlace& p : kLabels) {
        place(label1_[static_cast<std::size_t>(p.index)], p.left, p.top, p.width, p.height);
    }
    place(command1_, 2520, 2280, 1575, 375);
}

// The text2_ boxes come last, after the button, as they only repeat the values in text3_.
void Form1::setTabOrder() {
    std::vector<QWidget*> order{text1_};
    order.insert(order.end(), text3_.begin(), text3_.end());
    order.push_back(text4_);
    order.push_back(command1_);
    order.insert(order.end(), text2_.begin(), text2_.end());
    // The class name is needed, since this method hides the static QWidget function of the same
    // name.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// Setting a box to the text it holds raises no change, so the exchange settles at once.
void Form1::mirror(const std::array<QLineEdit*, 5>& from, const std::array<QLineEdit*, 5>& to) {
    for (std::size_t k = 0; k < 5; ++k) {
        // A change in text2_[0] sets text3_[0], whose signal calls this again with the sides
        // exchanged; it then finds equal texts and stops.
        if (to[k]->text() != from[k]->text()) to[k]->setText(from[k]->text());
    }
}

SettingsTexts Form1::settingsTexts() const {
    SettingsTexts texts;
    texts.width = text1_->text().toStdString();
    // Reading text3_ alone is enough, as mirroring keeps text2_ equal. The kerf has no box here
    // and keeps its default.
    for (std::size_t k = 0; k < 5; ++k) texts.thresholds[k] = text3_[k]->text().toStdString();
    texts.edge = text4_->text().toStdString();
    return texts;
}

std::optional<Form1::Files> Form1::chooseFiles() {
    const FileChoice open = dialogs_->chooseOpen("開く", kFilter);
    // A dialog that returns no name is taken as a cancel: there is nothing to convert.
    if (open.cancelled || open.name.isEmpty()) return std::nullopt;
    // Asks for the output again until it differs from the input, which stays chosen; a cancel or
    // an empty name ends the loop without files.
    for (;;) {
        const FileChoice save = dialogs_->chooseSave("名前を付けて保存", kFilter);
        if (save.cancelled || save.name.isEmpty()) return std::nullopt;
        // The same file under another spelling or link would be destroyed by the run too.
        if (save.name != open.name && !sameFile(save.name.toStdString(), open.name.toStdString())) {
            return Files{open.name, save.name};
        }
        dialogs_->warn("メッセージ", "上書き保存はできません。");
    }
}

std::optional<ConversionStats> Form1::convert(const BridgeSettings& settings, const Files& files) {
    ConversionRun run(settings, files.input.toStdString(), files.output.toStdString());
    if (const auto error = run.run()) {
        dialogs_->warn("変換エラー", q(conversionFailureText(*error)));
        return std::nullopt;
    }
    return run.stats();
}

void Form1::runCommand() {
    const auto checked = validateSettings(settingsTexts());
    if (const auto* fault = std::get_if<SettingsFault>(&checked)) {
        dialogs_->warn(q(fault->title), q(fault->message));
        return;
    }
    const auto files = chooseFiles();
    if (!files) return;
    const auto stats = convert(std::get<BridgeSettings>(checked), *files);
    if (!stats) return;
    QString text = QStringLiteral("ブリッジの入ったファイルが作成されました。");
    // The window bridges LINEs: other cut geometry is copied as it is, and said so.
    const std::string others = perKind(stats->leftAlone);
    if (!others.empty()) {
        text += QStringLiteral("\n\nLINE 以外の図形はブリッジを入れずにそのまま残しました: ") + q(others);
    }
    dialogs_->inform("成功", text);
    close();
}

}  // namespace talvor
