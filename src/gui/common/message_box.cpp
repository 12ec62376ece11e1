#include "gui/common/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "gui/common/common_texts.h"

namespace plimora::gui {

namespace {

const QString kTitle = QStringLiteral("Plimora");

// A box opens centred over its parent's window; a window not shown yet (a dialog still being
// built) has no place on the screen, so the box goes to the nearest window that has one.
QWidget* shownWindow(QWidget* parent) {
  for (QWidget* w = parent; w != nullptr; w = w->parentWidget()) {
    if (w->window()->isVisible()) return w->window();
    w = w->window();
  }
  return nullptr;
}

// The texts break their lines where they mean to; the box's own wrapping would break Japanese
// words anywhere (a file name, "壊れたファイル"), so each line is shown whole.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, kTitle,
                  QStringLiteral("<p style=\"white-space: pre;\">") + text.toHtmlEscaped() +
                      QStringLiteral("</p>"),
                  buttons, shownWindow(parent));
  box.setTextFormat(Qt::RichText);
  box.setDefaultButton(defaultButton);
  // A short text would make the box narrower than its title bar needs: keep room for the title
  // and the title bar's buttons. QMessageBox sizes itself from its layout, so the room is a
  // spacer across the layout's last row.
  const int minimumWidth = box.fontMetrics().horizontalAdvance(kTitle) + 200;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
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
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

bool QtMessageBoxes::confirm(QWidget* parent, const QString& text) {
  // A change that cannot be undone: the safe answer is the default.
  return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxes::error(QWidget* parent, const plimora::Error& error) {
  const QString text = QString::fromStdString(error.message);
  switch (error.kind) {
    case plimora::ErrorKind::Refused:
      warning(parent, text);
      return;
    case plimora::ErrorKind::Internal:
      critical(parent, QString::fromUtf8(text::common::kInternalErrorFmt).arg(text));
      return;
    default:
      critical(parent, text);
  }
}

}  // namespace plimora::gui
