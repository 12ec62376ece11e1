#include "gui/common/file_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "core/store/output_target.h"
#include "gui/common/native_path.h"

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
  const QString suffix = pattern.hasMatch() ? pattern.captured(1) : QStringLiteral("plm");
  dialog.setDefaultSuffix(suffix);
  const plimora::OutputKind kind =
      suffix == QStringLiteral("plm") ? plimora::OutputKind::Document : plimora::OutputKind::Export;
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().first();
    // Never over the store, the draw database or a document when saving something else: their
    // content says what they are. The user picks another name.
    const std::optional<std::string> refusal = plimora::OutputRefusal(nativePath(path), kind, {});
    if (!refusal) return path;
    QMessageBox::warning(parent, QString(), QString::fromStdString(*refusal));
  }
}

}  // namespace plimora::gui
