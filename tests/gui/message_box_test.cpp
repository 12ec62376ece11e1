// The real message boxes: over the nearest shown window (also when asked from a dialog that is
// still being built), wide enough for their title, answering with the button pressed.

#include "gui/common/message_box.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using plimora::gui::MessageBoxes;
using plimora::gui::QtMessageBoxes;

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOverTheShownWindow();
  void questionAnswersTheButtonPressed();
};

namespace {

struct SeenBox {
  QWidget* parent = nullptr;
  QRect geometry;
  int titleWidth = 0;
  bool seen = false;
};

// Looks at the box once it is open, then presses `button` (the default one when NoButton).
void whenBoxOpens(SeenBox& seen, QMessageBox::StandardButton button = QMessageBox::NoButton) {
  QTimer::singleShot(0, [&seen, button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.seen = true;
    seen.parent = box->parentWidget();
    seen.geometry = box->frameGeometry();
    seen.titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
    QAbstractButton* b =
        button == QMessageBox::NoButton ? box->defaultButton() : box->button(button);
    b->click();
  });
}

}  // namespace

void MessageBoxTest::opensOverTheShownWindow() {
  QMainWindow window;
  window.setGeometry(300, 200, 600, 400);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* child = new QWidget(&window);
  window.setCentralWidget(child);
  QDialog* building = new QDialog(&window);  // not shown yet, as during its constructor
  QtMessageBoxes boxes;

  const std::vector<std::pair<const char*, QWidget*>> askers = {
      {"the window", &window}, {"a child widget", child}, {"a dialog not shown yet", building}};
  for (const auto& [what, asker] : askers) {
    SeenBox seen;
    whenBoxOpens(seen);
    boxes.information(asker, QStringLiteral("更新完了。"));
    QVERIFY2(seen.seen, what);
    QVERIFY2(seen.parent == &window, what);
    QVERIFY2(window.frameGeometry().contains(seen.geometry.center()), what);
    QVERIFY2(seen.geometry.width() >= seen.titleWidth + 200, what);
  }
}

void MessageBoxTest::questionAnswersTheButtonPressed() {
  QtMessageBoxes boxes;
  const std::vector<std::pair<QMessageBox::StandardButton, MessageBoxes::Answer>> cases = {
      {QMessageBox::Yes, MessageBoxes::Answer::Yes},
      {QMessageBox::No, MessageBoxes::Answer::No},
      {QMessageBox::Cancel, MessageBoxes::Answer::Cancel}};
  for (const auto& [button, answer] : cases) {
    SeenBox seen;
    whenBoxOpens(seen, button);
    QVERIFY(boxes.question(nullptr, QStringLiteral("保存しますか?")) == answer);
    QVERIFY(seen.seen);
  }
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
