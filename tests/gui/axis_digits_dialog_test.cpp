// The axis-digit dialog: caption and texts, pre-filled edits that take digits only, and the two
// buttons' answers.

#include "gui/workbench/axis_digits_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using plimora::gui::AxisDigitsDialog;

// Builds the dialog from three strings, works its child widgets and reads the outcome from texts()
// or the finished signal. Widgets are looked up by object name, so those names are part of what
// the tests rely on: findChild() returns null for a renamed one. Each case, and each button, gets
// a fresh dialog.
class AxisDigitsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void showsItsTextsAndPrefills();
  void editsTakeDigitsOnly();
  void buttonsAnswer();
};

void AxisDigitsDialogTest::showsItsTextsAndPrefills() {
  AxisDigitsDialog dialog({QStringLiteral("1"), QString(), QStringLiteral("9")});
  QCOMPARE(dialog.windowTitle(), QStringLiteral("軸数字設定"));
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  QVERIFY(labels.contains(QStringLiteral("軸数字を入力してください。")));
  QVERIFY(labels.contains(QStringLiteral("それぞれの桁ごとに1個ずつ指定してください。")));
  QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("axisStartButton"))->text(),
           QStringLiteral("抽出開始"));
  QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("axisCancelButton"))->text(),
           QStringLiteral("キャンセル"));
  const std::array<QString, 3> texts = dialog.texts();
  QCOMPARE(texts[0], QStringLiteral("1"));
  QCOMPARE(texts[1], QString());
  QCOMPARE(texts[2], QStringLiteral("9"));
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 153));
}

void AxisDigitsDialogTest::editsTakeDigitsOnly() {
  AxisDigitsDialog dialog({QString(), QString(), QString()});
  auto* tens = dialog.findChild<QLineEdit*>(QStringLiteral("axisTensEdit"));
  // Typed key by key, so the edit filters each character: a, the hyphen and the space are dropped,
  // while 1 and 2 stay.
  QTest::keyClicks(tens, QStringLiteral("a1-2 "));
  QCOMPARE(dialog.texts()[1], QStringLiteral("12"));  // the form refuses "12", not the dialog
}

void AxisDigitsDialogTest::buttonsAnswer() {
  for (const char* button : {"axisStartButton", "axisCancelButton"}) {
    AxisDigitsDialog dialog({QString(), QString(), QString()});
    QSignalSpy finished(&dialog, &QDialog::finished);
    // open() returns at once, unlike exec(), so the click can follow here.
    dialog.open();
    dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    QCOMPARE(finished.size(), 1);
    const int expected =
        QByteArray(button) == "axisStartButton" ? QDialog::Accepted : QDialog::Rejected;
    // The signal carries the dialog's result code, which tells the two buttons apart.
    QCOMPARE(finished.first().first().toInt(), expected);
  }
}

QTEST_MAIN(AxisDigitsDialogTest)
#include "axis_digits_dialog_test.moc"
