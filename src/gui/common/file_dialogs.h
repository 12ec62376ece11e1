#pragma once
// The document's file dialogs go through this interface, so tests can answer them without a
// modal dialog ever blocking.

#include <QString>

class QWidget;

namespace plimora::gui {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  /// The file to open, or empty when the user cancels.
  virtual QString openFileName(QWidget* parent, const QString& directory,
                               const QString& filter) = 0;
  /// The file to save to, or empty when the user cancels. `suggested` is the current file or a
  /// bare name for an untitled document.
  virtual QString saveFileName(QWidget* parent, const QString& suggested,
                               const QString& filter) = 0;
};

/// The real dialogs (QFileDialog); saving asks before overwriting, adds ".plm", and asks again
/// for a file that holds one of our files of another kind (OutputRefusal).
class QtFileDialogs : public FileDialogs {
 public:
  QString openFileName(QWidget* parent, const QString& directory, const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& suggested, const QString& filter) override;
};

}  // namespace plimora::gui
