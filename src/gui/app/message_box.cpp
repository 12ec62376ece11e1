#include "gui/app/message_box.h"

#include <QMessageBox>

namespace plimora::gui {

namespace {
const QString kTitle = QStringLiteral("Plimora");
}

void QtMessageBoxes::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, kTitle, text);
}

void QtMessageBoxes::Information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, kTitle, text);
}

void QtMessageBoxes::Critical(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, kTitle, text);
}

MessageBoxes::Answer QtMessageBoxes::Question(QWidget* parent, const QString& text) {
  const auto b = QMessageBox::question(parent, kTitle, text,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QMessageBox::Yes);
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

}  // namespace plimora::gui
