#include "gui/common/file_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace plimora::gui {

QString QtFileDialogs::openFileName(QWidget* parent, const QString& directory,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), directory, filter);
}

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& suggested,
                                    const QString& filter) {
  QFileDialog dialog(parent, QString(), suggested, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // With the suffix added by the dialog itself, its overwrite question sees the real name. The
  // suffix is the filter's first pattern ("*.csv"); documents when the filter names none.
  const QRegularExpressionMatch pattern =
      QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  dialog.setDefaultSuffix(pattern.hasMatch() ? pattern.captured(1) : QStringLiteral("plm"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace plimora::gui
