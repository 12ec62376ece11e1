#include "gui/app/message_box.h"

#include <QMessageBox>

namespace plimora::gui {

namespace {
const QString kTitle = QStringLiteral("Plimora");
}

void QtMessageBoxes::warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, kTitle, text);
}

void QtMessageBoxes::information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, kTitle, text);
}

void QtMessageBoxes::critical(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, kTitle, text);
}

MessageBoxes::Answer QtMessageBoxes::question(QWidget* parent, const QString& text) {
  const auto b = QMessageBox::question(parent, kTitle, text,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QMessageBox::Yes);
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

}  // namespace plimora::gui
