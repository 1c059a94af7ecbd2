#include "form1.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <fstream>
#include <sstream>

#include "conversion_run.h"
#include "qt_translation.h"

using talvor::FileChoice;
using talvor::Form1;

namespace {

// Plays the user's answers in order and records every message box.
class ScriptedDialogs final : public talvor::UserDialogs {
public:
    struct Message {
        QString icon;  // "warning" or "information"
        QString title;
        QString text;
    };

    // Answers are used up from the front, one for each dialog. The queues must be filled before
    // the run starts, as the form asks for them during the call.
    std::deque<FileChoice> opens;
    std::deque<FileChoice> saves;
    std::vector<Message> messages;
    // Every request counts, including one for which no answer is queued.
    int openCount = 0;
    int saveCount = 0;
    // Each dialog adds two entries, its title and then its filter, so the second dialog's title is
    // at index 2.
    QStringList titles;

    FileChoice chooseOpen(const QString& title, const QString& filter) override {
        ++openCount;
        titles << title << filter;
        return next(opens);
    }
    FileChoice chooseSave(const QString& title, const QString& filter) override {
        ++saveCount;
        titles << title << filter;
        return next(saves);
    }
    void warn(const QString& title, const QString& text) override { messages.push_back({"warning", title, text}); }
    void inform(const QString& title, const QString& text) override {
        messages.push_back({"information", title, text});
    }

private:
    static FileChoice next(std::deque<FileChoice>& answers) {
        // A default FileChoice stands for a cancelled dialog. Running out of answers therefore
        // ends the run instead of asking for ever.
        if (answers.empty()) return {};
        FileChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The false flag marks a dialog that was not cancelled. The name may still be empty, which is a
// case of its own below.
FileChoice pick(const QString& name) { return FileChoice{false, name}; }

// The user picks `input` in the open dialog and `output` in the save dialog.
void choose(ScriptedDialogs& dialogs, const QString& input, const QString& output) {
    dialogs.opens.push_back(pick(input));
    dialogs.saves.push_back(pick(output));
}

// Exactly one message box was shown, with this icon, title and text.
void expectOneMessage(const ScriptedDialogs& dialogs, const QString& icon, const QString& title, const QString& text) {
    // The count comes first, because the checks after it index the first message. A failed
    // QCOMPARE returns from this helper and not from the test that called it, so the test goes on
    // to its next line.
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].icon, icon);
    QCOMPARE(dialogs.messages[0].title, title);
    QCOMPARE(dialogs.messages[0].text, text);
}

// Binary mode keeps CR LF as it is, so two results can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    QLineEdit* box(Form1& form, const QString& name) {
        auto* b = form.findChild<QLineEdit*>(name);
        // Stops the whole program with the name of the box, since a null pointer would otherwise
        // crash the test without saying which box was wanted.
        if (!b) qFatal("no box %s", qPrintable(name));
        return b;
    }
    // The folder is a string literal set by the build, so it joins with the slash next to it at
    // compile time.
    QString fixture(const QString& name) const { return QStringLiteral(TALVOR_FIXTURES "/") + name; }

    // One folder serves all the tests of this object and is removed with it. Files stay in it from
    // one test to the next, which is why the tests use different names or remove what they find.
    QTemporaryDir dir_;

private slots:
    void opensWithDefaultsAndCaption() {
        Form1 form;
        QCOMPARE(form.windowTitle(), QString("Talvor 1.04"));
        QCOMPARE(box(form, "Text1")->text(), QString("5"));
        const QStringList thresholds{"100", "200", "400", "600", "800"};
        // The names count from 1 and the list from 0, so Text2_1 goes with the first threshold,
        // 100. Both columns start with the same values.
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(box(form, QString("Text2_%1").arg(k))->text(), thresholds[k - 1]);
            QCOMPARE(box(form, QString("Text3_%1").arg(k))->text(), thresholds[k - 1]);
        }
        QCOMPARE(box(form, "Text4")->text(), QString("40"));
        QVERIFY(!form.windowIcon().isNull());
        // value(0) gives an invalid size when the list is empty, so an icon without sizes fails
        // the comparison instead of reading past the end.
        QCOMPARE(form.windowIcon().availableSizes().value(0), QSize(32, 32));
        const auto* run = form.findChild<QPushButton*>("Command1");
        QCOMPARE(run->text(), QString("実行"));
        // Both properties are checked because either can let Enter in a text box press the button.
        QVERIFY(!run->isDefault());
        QVERIFY(!run->autoDefault());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void labelsCarryTheirCaptions() {
        Form1 form;
        const QStringList captions{"なし", "1", "2", "3", "4", "5", "-", "-", "-", "-", "-", "-", "ブリッジ", "幅", "端から"};
        // The labels are numbered from 0 to 14 in the order of the captions. Six of them are plain
        // dashes, so only the number in the name tells those apart.
        for (int i = 0; i < 15; ++i) {
            const auto* label = form.findChild<QLabel*>(QString("Label1_%1").arg(i));
            QVERIFY2(label, qPrintable(QString::number(i)));
            QCOMPARE(label->text(), captions[i]);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    void geometryInTwips() {
        Form1 form;
        // Positions are given in twips, 1440 to the inch, and go through the form's own
        // conversion, so the test holds on screens of other densities. At 96 dots an inch, 4305
        // twips make 287 pixels.
        const auto px = [&](int twips) { return form.pixels(twips); };
        QCOMPARE(form.size(), QSize(px(4305), px(2895)));
        // Equal smallest and largest sizes are what keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(box(form, "Text1")->geometry(), QRect(px(1680), px(120), px(495), px(270)));
        QCOMPARE(box(form, "Text3_5")->geometry(), QRect(px(1680), px(2040), px(495), px(270)));
        QCOMPARE(box(form, "Text2_1")->geometry(), QRect(px(840), px(960), px(495), px(270)));
        QCOMPARE(box(form, "Text4")->geometry(), QRect(px(2880), px(1320), px(495), px(270)));
        QCOMPARE(form.findChild<QPushButton*>("Command1")->geometry(), QRect(px(2520), px(2280), px(1575), px(375)));
        QCOMPARE(form.findChild<QLabel*>("Label1_14")->geometry(), QRect(px(2280), px(1320), px(615), px(255)));
        // At 96 dots an inch a pixel is 15 twips.
        QCOMPARE((4305 * 96 + 720) / 1440, 287);
    }

    void boxesAreRightAlignedAndTakeSixCharacters() {
        Form1 form;
        for (QLineEdit* b : form.findChildren<QLineEdit*>()) {
            QCOMPARE(b->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            // The default text has to go first, or it would take up some of the six places. The
            // seventh key is then dropped, which leaves 123456.
            b->clear();
            QTest::keyClicks(b, "1234567");
            QCOMPARE(b->text(), QString("123456"));
        }
    }

    void columnsMirrorBothWays() {
        Form1 form;
        QLineEdit* lower = box(form, "Text2_1");
        QLineEdit* upper = box(form, "Text3_1");
        // The spies start before the box is cleared, so that change counts as well: from 100 to
        // empty, then 1, 15 and 150, four in all. Each box sets the other, and this ends because
        // setting a text that is already there reports no change. A higher count would mean that
        // the boxes keep answering each other.
        QSignalSpy lowerChanges(lower, &QLineEdit::textChanged);
        QSignalSpy upperChanges(upper, &QLineEdit::textChanged);
        lower->clear();
        QTest::keyClicks(lower, "150");
        QCOMPARE(upper->text(), QString("150"));
        // Each keystroke changes each box once: the copying settles after one exchange.
        QCOMPARE(lowerChanges.count(), 4);
        QCOMPARE(upperChanges.count(), 4);
        upper->setText("120");
        QCOMPARE(lower->text(), QString("120"));
        box(form, "Text3_4")->setText("650");
        QCOMPARE(box(form, "Text2_4")->text(), QString("650"));
        // The texts handed to the conversion count from 0, so entry 3 belongs to Text2_4 and
        // Text3_4. This shows that an edit on either side arrives there.
        QCOMPARE(form.settingsTexts().thresholds[3], std::string("650"));
    }

    void focusOrder() {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList order{"Text1",   "Text3_1", "Text3_2", "Text3_3", "Text3_4", "Text3_5", "Text4",
                                "Command1", "Text2_1", "Text2_2", "Text2_3", "Text2_4", "Text2_5"};
        QWidget* w = form.findChild<QWidget*>("Text1");
        for (const QString& name : order) {
            QCOMPARE(w->objectName(), name);
            // The focus chain is a ring that also holds the labels and the form itself, so those
            // are skipped. The button comes before the Text2 column, which is therefore reached
            // last.
            do w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || w == &form);
        }
    }

    void settingsFaultsAreShownAndTheWindowStays_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("width") << "Text1" << "0" << "ブリッジ幅エラー" << "ブリッジ幅が0以下です。";
        QTest::newRow("threshold") << "Text3_3" << "x" << "ブリッジ条件エラー" << "ブリッジ条件の値に誤りがあります。";
        QTest::newRow("edge") << "Text4" << "-1" << "端からの条件エラー" << "端からの値が負です。";
        // 98 is neither malformed nor negative, yet it is refused as too large a distance. The
        // message comes under the title that threshold faults have, although the edge box was
        // changed.
        QTest::newRow("edge too large") << "Text4" << "98" << "ブリッジ条件エラー" << "端からの距離が大きすぎます。";
    }
    void settingsFaultsAreShownAndTheWindowStays() {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.show();
        box(form, boxName)->setText(text);
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        expectOneMessage(dialogs, "warning", title, message);
        // The settings are checked before a file is asked for, so the user does not choose files
        // in vain.
        QCOMPARE(dialogs.openCount, 0);
        QVERIFY(form.isVisible());
        QCOMPARE(box(form, boxName)->text(), text);
    }

    void cancelInEitherDialogKeepsTheWindowOpen_data() {
        QTest::addColumn<bool>("cancelOpen");
        QTest::addColumn<bool>("emptyOpenName");
        QTest::newRow("open cancelled") << true << false;
        QTest::newRow("open without a name") << false << true;
        QTest::newRow("save cancelled") << false << false;
    }
    void cancelInEitherDialogKeepsTheWindowOpen() {
        QFETCH(bool, cancelOpen);
        QFETCH(bool, emptyOpenName);
        ScriptedDialogs dialogs;
        // With no answer queued the open dialog counts as cancelled. In the second row it is
        // accepted with an empty name, and the form has to treat that the same way. No save answer
        // is ever queued, so in the third row the save dialog is the one cancelled.
        if (!cancelOpen) dialogs.opens.push_back(pick(emptyOpenName ? QString() : fixture("full.dxf")));
        Form1 form(&dialogs);
        form.show();
        box(form, "Text1")->setText("4");
        form.runCommand();
        QVERIFY(form.isVisible());
        QVERIFY(dialogs.messages.empty());
        // The save dialog may only appear once there is an input name, so it is asked for in the
        // last row alone.
        QCOMPARE(dialogs.saveCount, cancelOpen || emptyOpenName ? 0 : 1);
        QCOMPARE(box(form, "Text1")->text(), QString("4"));
        QCOMPARE(dialogs.titles.value(0), QString("開く"));
        QCOMPARE(dialogs.titles.value(1), QString("DXFファイル (*.dxf);;すべてのファイル (*.*)"));
    }

    void theInputCannotBeTheOutputUnderAnyName() {
        const QString input = dir_.filePath("in.dxf");
        // QFile::copy does not replace an existing file, so a leftover from an earlier test has to
        // go first.
        QFile::remove(input);
        QVERIFY(QFile::copy(fixture("full.dxf"), input));
        const QString link = dir_.filePath("link.dxf");
        QFile::remove(link);
        QVERIFY(QFile::link(input, link));
        ScriptedDialogs dialogs;
        dialogs.opens.push_back(pick(input));
        // The first three answers all lead to the input file: by its own name, through a link and
        // through a path with an extra dot. A comparison of the names alone would miss the last
        // two. The form warns and asks again after each, so the empty fourth answer is needed to
        // end the loop.
        dialogs.saves = {pick(input), pick(link), pick(dir_.path() + "/./in.dxf"), {}};
        Form1 form(&dialogs);
        form.show();
        form.runCommand();
        QCOMPARE(dialogs.saveCount, 4);
        QCOMPARE(dialogs.messages.size(), std::size_t{3});
        for (const auto& m : dialogs.messages) {
            QCOMPARE(m.icon, QString("warning"));
            QCOMPARE(m.title, QString("メッセージ"));
            QCOMPARE(m.text, QString("上書き保存はできません。"));
        }
        QCOMPARE(dialogs.titles.value(2), QString("名前を付けて保存"));
        QVERIFY(form.isVisible());
        // The input is read again at the end, since a refusal that came after the file had been
        // opened for writing would already have emptied it.
        QCOMPARE(readFile(input), readFile(fixture("full.dxf")));
    }

    void successIsReportedOnceAndTheWindowCloses() {
        const QString output = dir_.filePath("out.dxf");
        ScriptedDialogs dialogs;
        choose(dialogs, fixture("full.dxf"), output);
        Form1 form(&dialogs);
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // It says what it left whole: the window bridges LINEs only.
        expectOneMessage(dialogs, "information", "成功",
                         "ブリッジの入ったファイルが作成されました。\n\nLINE 以外の図形はブリッジを入れずにそのまま残しました: 1 CIRCLE");
        QVERIFY(!form.isVisible());
        // The same bytes as the command line gives with the same settings.
        QCOMPARE(readFile(output), readFile(fixture("full.expected.dxf")));
    }

    void theWindowsSettingsReachTheConversion() {
        const QString output = dir_.filePath("custom.dxf");
        ScriptedDialogs dialogs;
        choose(dialogs, fixture("full.dxf"), output);
        Form1 form(&dialogs);
        // This is a full-width digit, which must be read as 2 like the plain one. The first
        // threshold is typed in the Text2 column and the others in Text3, so both ways of entering
        // them are covered.
        box(form, "Text1")->setText("２");
        box(form, "Text2_1")->setText("10");
        box(form, "Text3_2")->setText("20");
        box(form, "Text3_3")->setText("30");
        box(form, "Text3_4")->setText("40");
        box(form, "Text3_5")->setText("50");
        box(form, "Text4")->setText("3");
        form.runCommand();
        const QString expected = dir_.filePath("expected.dxf");
        talvor::BridgeSettings settings;
        settings.bridgeWidth = 2;
        settings.thresholds = {10, 20, 30, 40, 50};
        settings.edgeDistance = 3;
        // The expected file comes from a direct run with the same numbers, so the comparison shows
        // that the form passes its boxes on correctly. run() gives back an error or nothing, hence
        // the negation.
        QVERIFY(!talvor::ConversionRun(settings, fixture("full.dxf").toStdString(), expected.toStdString()).run());
        QCOMPARE(readFile(output), readFile(expected));
    }

    void qtsOwnTextsAreJapanese() {
        // This must come before the lookups, because translate returns the English source text
        // when no translation is installed.
        QVERIFY(talvor::installQtJapanese(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("キャンセル"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("ファイル名(&N):"));
        // The window's own texts stay as they are, byte for byte.
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        box(form, "Text1")->setText("0");
        form.runCommand();
        expectOneMessage(dialogs, "warning", "ブリッジ幅エラー", "ブリッジ幅が0以下です。");
        // The bytes are spelled out so that the check does not depend on how the literals of this
        // source file are read. The 0 has a literal of its own, because a hexadecimal escape would
        // otherwise take it in as a further digit.
        QCOMPARE(dialogs.messages[0].text.toUtf8(), QByteArray("\xE3\x83\x96\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xB8"
                                                               "\xE5\xB9\x85\xE3\x81\x8C" "0"
                                                               "\xE4\xBB\xA5\xE4\xB8\x8B\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82"));
    }

    void aFailedRunIsShownAndTheWindowStays() {
        const QString output = dir_.filePath("kept.dxf");
        {
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before the form gets to see it.
            std::ofstream(output.toStdString()) << "old";
        }
        ScriptedDialogs dialogs;
        choose(dialogs, fixture("bad-coordinate.dxf"), output);
        Form1 form(&dialogs);
        form.show();
        form.runCommand();
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QCOMPARE(dialogs.messages[0].icon, QString("warning"));
        QCOMPARE(dialogs.messages[0].title, QString("変換エラー"));
        // The text is checked in parts, because it also names the file, whose path differs from
        // one machine to another. On a failure the whole text is printed.
        const QString& text = dialogs.messages[0].text;
        QVERIFY2(text.startsWith("ファイルを変換できませんでした。"), qPrintable(text));
        QVERIFY2(text.contains("bad-coordinate.dxf") && text.contains("行: 102"), qPrintable(text));
        QVERIFY2(text.contains("LINEの座標が数値ではありません。"), qPrintable(text));
        QVERIFY(form.isVisible());
        // An output file that was there before must survive a failed run with its old contents.
        QCOMPARE(readFile(output), std::string("old"));
    }
};

// Creates the application object that widgets need and runs the slots. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
