/*
 * Shows modal QMessageBox dialogs for the interface's four kinds of message. The public methods
 * differ in icon and buttons and hand the rest to one helper, which builds the box, blocks in its
 * event loop and returns the button pressed.
 */
#include "gui/app/message_box.h"

#include <QMessageBox>

namespace plimora::gui {

namespace {
const QString kTitle = QStringLiteral("Plimora");

// The texts break their lines where they mean to; the box's own wrapping would break Japanese
// words anywhere (a file name, "壊れたファイル"), so each line is shown whole.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
  // Rich text is what makes the pre style work, so the message is escaped first: a "<" or "&" in a
  // file name appears as typed instead of being read as markup.
  QMessageBox box(icon, kTitle,
                  QStringLiteral("<p style=\"white-space: pre;\">") + text.toHtmlEscaped() +
                      QStringLiteral("</p>"),
                  buttons, parent);
  box.setTextFormat(Qt::RichText);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

void QtMessageBoxes::warning(QWidget* parent, const QString& text) {
  show(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::information(QWidget* parent, const QString& text) {
  show(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::critical(QWidget* parent, const QString& text) {
  show(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

MessageBoxes::Answer QtMessageBoxes::question(QWidget* parent, const QString& text) {
  const auto b = show(parent, QMessageBox::Question, text,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  // Anything other than Yes or No counts as Cancel, including closing the box with Escape, so
  // dismissing a question never agrees to it.
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

}  // namespace plimora::gui
